/*
 * Implements the shared fixture and the recording window class. RecorderProc looks up each
 * message's name and logs it as "<window text>:<name>" into the one process-wide MessageLog, then
 * hands the message to default handling. WinTest::SetUp installs resources, registers the class,
 * resets the host and the log, and pumps pending messages. TearDown destroys the remaining
 * top-level windows, pumps, and resets the host again.
 */
#include "WinTestSupport.h"

#include "res/Resources.h"

#include <map>

namespace qvtest {

// Separates entries with single spaces, with none leading or trailing; an empty log gives an empty
// string.
std::string MessageLog::Joined() const {
    std::string s;
    for (const auto& e : entries) {
        if (!s.empty()) s += ' ';
        s += e;
    }
    return s;
}

MessageLog& Log() {
    static MessageLog log;
    return log;
}

// A message missing from this table maps to an empty string, which RecorderProc takes as "do not
// log".
std::string MessageName(UINT m) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "CREATE"}, {WM_DESTROY, "DESTROY"}, {WM_NCCREATE, "NCCREATE"}, {WM_NCDESTROY, "NCDESTROY"},
        {WM_NCCALCSIZE, "NCCALCSIZE"}, {WM_GETMINMAXINFO, "GETMINMAXINFO"}, {WM_SIZE, "SIZE"}, {WM_MOVE, "MOVE"},
        {WM_SHOWWINDOW, "SHOWWINDOW"}, {WM_SETFOCUS, "SETFOCUS"}, {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_ACTIVATE, "ACTIVATE"}, {WM_PAINT, "PAINT"}, {WM_ERASEBKGND, "ERASEBKGND"}, {WM_NCPAINT, "NCPAINT"},
        {WM_MOUSEMOVE, "MOUSEMOVE"}, {WM_LBUTTONDOWN, "LBUTTONDOWN"}, {WM_LBUTTONUP, "LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "RBUTTONDOWN"}, {WM_RBUTTONUP, "RBUTTONUP"},
        {WM_MOUSEHOVER, "MOUSEHOVER"}, {WM_MOUSELEAVE, "MOUSELEAVE"}, {WM_SETCURSOR, "SETCURSOR"},
        {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_KEYDOWN, "KEYDOWN"}, {WM_KEYUP, "KEYUP"}, {WM_CHAR, "CHAR"},
        {WM_TIMER, "TIMER"}, {WM_ENABLE, "ENABLE"}, {WM_COMMAND, "COMMAND"}, {WM_NOTIFY, "NOTIFY"},
        {WM_CONTEXTMENU, "CONTEXTMENU"}, {WM_MOUSEWHEEL, "MOUSEWHEEL"},
    };
    auto it = names.find(m);
    return it == names.end() ? "" : it->second;
}

namespace {

LRESULT RecorderProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    std::string name = MessageName(m);
    if (!name.empty()) {
        // Reads the text by calling DefWindowProc directly, so fetching it sends nothing through
        // this procedure; the 64-character buffer bounds the logged name.
        TCHAR text[64] = {};
        ::DefWindowProc(h, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        Log().entries.push_back(CString(text).ToUtf8() + ":" + name);
    }
    return ::DefWindowProc(h, m, wp, lp);
}

}  // namespace

void RegisterRecorderClass() {
    WNDCLASS wc;
    // CS_DBLCLKS is what lets recorder windows receive LBUTTONDBLCLK at all.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &RecorderProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"QvRecorder";
    ::RegisterClass(&wc);
}

HWND CreateRecorder(LPCTSTR name, DWORD style, const RECT& r, HWND parent, UINT id, DWORD exStyle) {
    return ::CreateWindowEx(exStyle, u"QvRecorder", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

void WinTest::SetUp() {
    InstallResources();
    RegisterRecorderClass();
    Host().Reset();
    Log().Clear();
    // Handles whatever setup left queued before the test body starts.
    qv::PumpMessages();
}

void WinTest::TearDown() {
    // Whatever a test left on the screen goes, so the next test starts from an empty desktop.
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetTopWindow(nullptr)) ::DestroyWindow(h);
    qv::PumpMessages();
    Host().Reset();
}

}  // namespace qvtest
