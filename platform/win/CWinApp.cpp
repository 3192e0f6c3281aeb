#include "platform/win/CWinApp.h"

#include "platform/gdi/GdiInternal.h"
#include "platform/win/HostChoice.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Profile.h"
#include "platform/win/WindowManager.h"

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace {

CWinApp* g_app = nullptr;

// What the heap keeps beyond its top when it grows and when memory is freed.
constexpr int kHeapTopPad = 8 * 1024 * 1024;

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
    if (appName) m_appName = appName;
    m_pszAppName = m_appName.GetString();
    m_cmdLine = u"";
    m_lpCmdLine = m_cmdLine.GetBuffer();
    g_app = this;
}

void CWinApp::SetExecutableName(const CString& name) {
    m_exeName = name;
    m_pszExeName = m_exeName.GetString();
    if (m_appName.IsEmpty()) {
        m_appName = name;
        m_pszAppName = m_appName.GetString();
    }
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetCommandLine(const CString& line) {
    m_cmdLine = line;
    m_lpCmdLine = m_cmdLine.GetBuffer();
}

namespace {

CString ProfilePath(const CWinApp& app) {
    if (app.m_pszProfileName && *app.m_pszProfileName) return CString(app.m_pszProfileName);
    char16_t module[1024] = {};
    GetModuleFileNameW(nullptr, module, 1024);
    CString dir(module);
    int slash = std::max(dir.ReverseFind(u'/'), dir.ReverseFind(u'\\'));
    dir = slash >= 0 ? dir.Left(slash + 1) : CString();
    CString name = app.m_pszAppName && *app.m_pszAppName ? CString(app.m_pszAppName) : CString(u"APP");
    return dir + name + u".INI";
}

}  // namespace

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
    if (!section || !entry) return CString();
    CString file = ProfilePath(*this);
    std::vector<char16_t> buffer(32768, u'\0');
    GetPrivateProfileStringW(section, entry, defaultValue ? defaultValue : u"", buffer.data(),
                             static_cast<DWORD>(buffer.size()), file.GetString());
    return CString(buffer.data());
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    CString file = ProfilePath(*this);
    return WritePrivateProfileStringW(section, entry, value, file.GetString());
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, msg);
}

BOOL CWinApp::PumpMessage() {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
        m_nExitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    } else {
        qv::WindowManager::Get().FreePayloadAfterDispatch(&msg);
    }
    return TRUE;
}

int CWinApp::Run() {
    LONG idle = 0;
    for (;;) {
        MSG msg;
        while (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
        }
        idle = 0;
        if (!PumpMessage()) break;
    }
    return ExitInstance();
}

BOOL AfxPumpMessage() {
    if (g_app) return g_app->PumpMessage();
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
    if (!qv::PreTranslateInput(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    } else {
        qv::WindowManager::Get().FreePayloadAfterDispatch(&msg);
    }
    return TRUE;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
LPCTSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : u""; }
HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    // Windows' pictures are made and dropped by the megabyte as they paint: the heap keeps what
    // it has in hand instead of handing it back at every free and faulting it in again page by
    // page (on a virtual machine each fault and each flush of the handed-back pages is costly).
    ::mallopt(M_TOP_PAD, kHeapTopPad);
    qv::ChooseHost();
    // Without a title of its own the program is called by its executable's name, as Windows
    // names it (message boxes carry it as their title).
    if (argc > 0 && argv[0]) {
        CString exe = CString::FromUtf8(argv[0]);
        exe = exe.Mid(exe.ReverseFind(u'/') + 1);
        if (exe.Right(4).CompareNoCase(u".exe") == 0) exe = exe.Left(exe.GetLength() - 4);
        app->SetExecutableName(exe);
    }
    CString line;
    for (int i = 1; i < argc; ++i) {
        CString arg = CString::FromUtf8(argv[i]);
        if (!line.IsEmpty()) line += u' ';
        if (arg.Find(u' ') >= 0) line += u'"' + arg + u'"';
        else line += arg;
    }
    app->SetCommandLine(line);
    if (!app->InitInstance()) {
        // A dialog-based program returns FALSE once its main dialog has closed.
        return app->ExitInstance();
    }
    return app->Run();
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    HWND owner = ::GetActiveWindow();
    if (!owner)
        if (CWnd* main = AfxGetMainWnd()) owner = main->m_hWnd;
    return ::MessageBox(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT) {
    CString text;
    text.LoadString(promptId);
    return AfxMessageBox(text, type, 0);
}
