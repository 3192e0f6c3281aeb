// The "tooltips_class32" class: tools by window or by rectangle, fed the mouse by RelayEvent. The
// tip shows once the mouse has stayed on a tool for the initial delay (platform clock), asks the
// tool's window for its text when the tool has none of its own (TTN_NEEDTEXT), and goes after the
// auto-pop delay, on a click, or when the mouse leaves the tool. Without TTS_ALWAYSTIP a tip shows
// only while the tool's top-level window is active.
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/win/ToolTipDefs.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// Timer identifiers on the tip window. HandleTimer tells them apart by wParam and kills any other
// id that fires.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kOwnerTimer = 3;   // while shown: the tip goes when its tool's window does
// Milliseconds between owner checks while a tip shows.
constexpr UINT kOwnerCheck = 100;
// Pixels of space between the tip's edge and its text on each side, used when Show sizes the
// window.
constexpr int kPadding = 3;

// One registered tool, identified by its window and id together, as Find matches them.
struct Tool {
    UINT flags = 0;
    // The window that owns the tool: rect is in its client coordinates, and TTN_NEEDTEXT is sent
    // to it.
    HWND hwnd = nullptr;
    // With TTF_IDISHWND the id is itself a window handle, and the tool then covers that window's
    // whole client area.
    UINT_PTR id = 0;
    CRect rect;
    // Set when the tool was added with LPSTR_TEXTCALLBACKW. Its text is asked for each time the
    // tip shows, and text stays empty.
    bool callback = false;
    CString text;
    // Passed back to the owner in TTN_NEEDTEXT and returned by TTM_GETTOOLINFOW.
    LPARAM lParam = 0;
};

class ToolTip : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleWindowQuery(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleTimer(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleActivate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDelayTime(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleAddTool(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDelTool(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleUpdateTipText(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleToolInfo(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleLook(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    Tool* Find(const TOOLINFOW* info);
    Tool* ToolAt(HWND hwnd, CPoint client);
    void Relay(HWND h, const MSG* msg);
    void Show(HWND h);
    void Hide(HWND h);
    // The tool's window went away under the tip (a page hidden for the next one).
    void HideWithoutOwner(HWND h);
    CString TextOf(HWND h, const Tool& tool);
    void Paint(HWND h);

    // Tools in the order they were added. m_current indexes this vector, so every erase must
    // adjust it.
    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_initial = 500;    // ms the mouse must rest on a tool
    int m_autoPop = 5000;   // ms a tip stays
    int m_reshow = 100;     // ms from one tool to the next while a tip shows
    // A positive value wraps the text at that width; zero or less keeps each line whole.
    int m_maxWidth = -1;
    // CLR_DEFAULT stands for the system's info colours, which are looked up at paint and query
    // time.
    COLORREF m_back = CLR_DEFAULT;
    COLORREF m_fore = CLR_DEFAULT;
    // Kept as WM_SETFONT gives it and only selected into DCs; nothing here deletes it.
    HFONT m_font = nullptr;
    int m_current = -1;     // the tool under the mouse
    bool m_shown = false;
    bool m_clicked = false; // a click on the current tool keeps its tip away until the mouse leaves it
    // The delay ran out while the current tool had no text: the tip shows once it is given some.
    bool m_waiting = false;
    // The text of the tip being shown, fetched by Show and drawn by Paint. For a callback tool it
    // is the last answer to TTN_NEEDTEXT.
    CString m_text;
};

// Finds the tool with the same window and id as info; a null info finds nothing. The pointer is
// only good until m_tools next grows or shrinks.
Tool* ToolTip::Find(const TOOLINFOW* info) {
    if (!info) return nullptr;
    for (Tool& t : m_tools)
        if (t.hwnd == info->hwnd && t.id == info->uId) return &t;
    return nullptr;
}

// Returns the first tool, in the order added, that contains the point given in hwnd's client
// coordinates, or null if none does.
Tool* ToolTip::ToolAt(HWND hwnd, CPoint client) {
    for (Tool& t : m_tools) {
        if (t.flags & TTF_IDISHWND) {
            HWND toolWindow = reinterpret_cast<HWND>(t.id);
            // A window tool answers only mouse messages that come from its own window.
            if (toolWindow != hwnd) continue;
            RECT rc;
            GetClientRect(hwnd, &rc);
            if (PtInRect(&rc, client)) return &t;
        } else if (t.hwnd == hwnd && t.rect.PtInRect(client)) {
            return &t;
        }
    }
    return nullptr;
}

// A tool with its own text returns that text. Otherwise the owner is asked with TTN_NEEDTEXTW and
// answers either by pointing lpszText at a string or by filling szText.
CString ToolTip::TextOf(HWND h, const Tool& tool) {
    if (!tool.callback) return tool.text;
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = h;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_NEEDTEXTW;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    HWND target = tool.hwnd;
    // A callback tool with no owner window has no one to ask, so its text is empty.
    if (!target) return CString();
    SendMessage(target, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // If lpszText still holds LPSTR_TEXTCALLBACKW, the answer is in szText.
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW) return CString(info.lpszText);
    return CString(info.szText);
}

// Runs when the show timer fires or when a waited-for text arrives. Nothing shows while the
// control is inactive, when there is no current tool, or when the tool's window is hidden. Without
// TTS_ALWAYSTIP, nothing shows unless the tool's top-level window is the active one. An empty text
// only sets m_waiting.
void ToolTip::Show(HWND h) {
    // Timers repeat, so the show timer is stopped to keep it from firing again after the same
    // delay.
    KillTimer(h, kShowTimer);
    if (!m_active || m_current < 0 || m_current >= static_cast<int>(m_tools.size())) return;
    // A copy, so its values stay usable even if the owner adds or deletes tools while answering
    // TTN_NEEDTEXT.
    const Tool tool = m_tools[static_cast<size_t>(m_current)];
    HWND toolWindow = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
    if (!(StyleOf(h) & TTS_ALWAYSTIP) && GetAncestor(toolWindow, GA_ROOT) != GetActiveWindow()) return;
    if (!IsWindowVisible(toolWindow)) return;
    m_text = TextOf(h, tool);
    if (m_text.IsEmpty()) {
        m_waiting = true;
        return;
    }
    m_waiting = false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(m_font));
    CString shown = m_text;
    // Only this measured copy has its tabs turned into four spaces; m_text keeps its tabs.
    shown.Replace(u"\t", u"    ");
    // Without a maximum width the text is measured in a 4000-pixel-wide rectangle with no word
    // breaks, so each line keeps its full length.
    RECT r{0, 0, m_maxWidth > 0 ? m_maxWidth : 4000, 0};
    DrawText(dc, shown.GetString(), shown.GetLength(), &r,
             DT_CALCRECT | DT_NOPREFIX | (m_maxWidth > 0 ? DT_WORDBREAK : 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    POINT cursor;
    GetCursorPos(&cursor);
    // Text size plus padding on both sides, and two more pixels of width: a text 100 by 13 pixels
    // gives a window 108 by 19.
    int cx = (r.right - r.left) + 2 * kPadding + 2, cy = (r.bottom - r.top) + 2 * kPadding;
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The left edge starts at the cursor and moves left so the tip ends inside the work area, but
    // never past its left edge. With work.right 1920, cx 108 and the cursor at 1900, x becomes
    // 1812.
    int x = std::clamp<int>(cursor.x, work.left, std::max<int>(work.left, work.right - cx));
    // The tip goes 20 pixels below the cursor, or above it with a 2-pixel gap if it would pass the
    // bottom of the work area.
    int y = cursor.y + 20;
    if (y + cy > work.bottom) y = cursor.y - cy - 2;
    // Painted before it is shown: a desktop shows a new window at once, and an unpainted one black.
    SetWindowPos(h, HWND_TOPMOST, x, y, cx, cy, SWP_NOACTIVATE);
    InvalidateRect(h, nullptr, TRUE);
    m_shown = true;
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(h);
    // The auto-pop timer hides the tip. The owner timer checks every kOwnerCheck milliseconds
    // whether the tool's window is still visible.
    SetTimer(h, kPopTimer, static_cast<UINT>(m_autoPop), nullptr);
    SetTimer(h, kOwnerTimer, kOwnerCheck, nullptr);
}

// Stops all three timers and clears m_waiting, but keeps m_current and m_clicked. Callers that
// leave the tool reset m_current themselves.
void ToolTip::Hide(HWND h) {
    m_waiting = false;
    KillTimer(h, kShowTimer);
    KillTimer(h, kPopTimer);
    KillTimer(h, kOwnerTimer);
    if (m_shown) ShowWindow(h, SW_HIDE);
    m_shown = false;
}

// Called by the owner timer. Once the current tool's window is hidden, the tip hides and the tool
// is forgotten, so the next move over it waits out the full initial delay again.
void ToolTip::HideWithoutOwner(HWND h) {
    if (!m_shown || m_current < 0 || m_current >= static_cast<int>(m_tools.size())) return;
    const Tool& tool = m_tools[static_cast<size_t>(m_current)];
    HWND toolWindow = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
    if (!IsWindowVisible(toolWindow)) {
        Hide(h);
        m_current = -1;
    }
}

// Takes the owner's mouse messages from TTM_RELAYEVENT and ignores them while inactive. Only a
// move onto a different tool, or off every tool, restarts the show delay.
void ToolTip::Relay(HWND h, const MSG* msg) {
    if (!msg || !m_active) return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        CPoint p(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        Tool* tool = ToolAt(msg->hwnd, p);
        // Index found by pointer distance into m_tools; -1 when the mouse is on no tool.
        int index = tool ? static_cast<int>(tool - m_tools.data()) : -1;
        // Moving within the same tool leaves both the pending timer and a shown tip as they are.
        if (index == m_current) return;
        bool wasShown = m_shown;
        Hide(h);
        m_current = index;
        m_clicked = false;
        // Moving from a shown tip to another tool uses the shorter reshow delay: 100 ms instead of
        // 500 with the defaults.
        if (index >= 0) SetTimer(h, kShowTimer, static_cast<UINT>(wasShown ? m_reshow : m_initial), nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // A click hides the tip, and m_clicked stops the show timer from bringing it back on this
        // tool.
        Hide(h);
        m_clicked = true;
        return;
    // Leaving forgets the tool, so coming back starts over with the initial delay.
    case WM_MOUSELEAVE:
        Hide(h);
        m_current = -1;
        return;
    default: return;
    }
}

LRESULT ToolTip::HandleWindowQuery(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The tip lets the mouse through to the windows beneath it and is never activated by a click.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ToolTip::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The handle in wParam is stored; the redraw flag in lParam is not read.
    case WM_SETFONT: m_font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ToolTip::HandleTimer(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A show timer that fires after a click falls through to the last branch and is killed. The
    // tip then stays away until the mouse reaches another tool.
    if (wParam == kShowTimer && !m_clicked) Show(h);
    else if (wParam == kPopTimer) Hide(h);
    else if (wParam == kOwnerTimer) HideWithoutOwner(h);
    else KillTimer(h, wParam);
    return 0;
}

LRESULT ToolTip::HandleActivate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_ACTIVATE:
        // Deactivating hides any tip; Relay and Show both refuse to act until the control is
        // activated again.
        m_active = wParam != 0;
        if (!m_active) Hide(h);
        return 0;
    case TTM_POP: Hide(h); return 0;
    case TTM_RELAYEVENT: Relay(h, reinterpret_cast<const MSG*>(lParam)); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ToolTip::HandleDelayTime(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_SETDELAYTIME: {
        // The delay is the signed low word of lParam, so -1 (0xFFFF) restores that delay's
        // default.
        int ms = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        switch (wParam) {
        // One value sets all three delays: 300 gives an initial delay of 300, an auto-pop of 3000
        // and a reshow of 60.
        case TTDT_AUTOMATIC:
            if (ms < 0) ms = 500;
            m_initial = ms;
            m_autoPop = ms * 10;
            m_reshow = ms / 5;
            break;
        case TTDT_INITIAL: m_initial = ms < 0 ? 500 : ms; break;
        case TTDT_AUTOPOP: m_autoPop = ms < 0 ? 5000 : ms; break;
        case TTDT_RESHOW: m_reshow = ms < 0 ? 100 : ms; break;
        default: break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_AUTOPOP: return m_autoPop;
        case TTDT_RESHOW: return m_reshow;
        // TTDT_INITIAL and any unknown code both report the initial delay.
        default: return m_initial;
        }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ToolTip::HandleAddTool(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Adding a tool that already exists (same window and id) replaces it in place, so indices and
    // m_current stay valid.
    auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    if (!info) return FALSE;
    Tool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    // The text is copied, so the caller's buffer need not outlive the message.
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
    if (!tool.callback && info->lpszText) tool.text = info->lpszText;
    tool.lParam = info->lParam;
    if (Tool* existing = Find(info)) *existing = tool;
    else m_tools.push_back(tool);
    return TRUE;
}

LRESULT ToolTip::HandleDelTool(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_DELTOOLW: {
        Tool* tool = Find(reinterpret_cast<const TOOLINFOW*>(lParam));
        if (!tool) return 0;
        int index = static_cast<int>(tool - m_tools.data());
        // Deleting the current tool hides its tip. Deleting one before it moves m_current down by
        // one so it still names the same tool: deleting index 2 while m_current is 5 makes it 4.
        if (index == m_current) {
            Hide(h);
            m_current = -1;
        } else if (index < m_current) {
            --m_current;
        }
        m_tools.erase(m_tools.begin() + index);
        return 0;
    }
    // Only the rectangle changes; a shown tip stays where it is.
    case TTM_NEWTOOLRECTW: {
        auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (Tool* tool = Find(info)) tool->rect = info->rect;
        return 0;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// An unknown tool is ignored. For the current tool there are three cases: an empty text hides a
// shown tip and waits, a shown tip takes the new text, and a tip that was waiting for text shows
// now unless a click dismissed it.
LRESULT ToolTip::HandleUpdateTipText(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    Tool* tool = Find(info);
    if (!tool) return 0;
    tool->callback = info->lpszText == LPSTR_TEXTCALLBACKW;
    tool->text = (!tool->callback && info->lpszText) ? CString(info->lpszText) : CString();
    bool current = tool - m_tools.data() == m_current;
    if (current && m_shown && !tool->callback && tool->text.IsEmpty()) {
        // A tip never goes on showing a text its tool no longer has.
        Hide(h);
        m_waiting = true;
    } else if (m_shown && current) {
        // A callback tool keeps the text it last fetched, since no TTN_NEEDTEXT is sent here.
        m_text = tool->callback ? m_text : tool->text;
        InvalidateRect(h, nullptr, TRUE);
    } else if (current && m_waiting && !m_clicked && (tool->callback || !tool->text.IsEmpty())) {
        Show(h);
    }
    return 0;
}

LRESULT ToolTip::HandleToolInfo(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_GETTEXTW: {
        auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
        Tool* tool = Find(info);
        if (!tool || !info->lpszText) return 0;
        // Copies at most wParam-1 units plus a terminator, or the whole text when wParam is zero,
        // and returns the count copied. A callback tool's stored text is empty, so it gives 0.
        int n = std::min<int>(tool->text.GetLength(), wParam ? static_cast<int>(wParam) - 1 : tool->text.GetLength());
        std::copy(tool->text.GetString(), tool->text.GetString() + n, info->lpszText);
        info->lpszText[n] = 0;
        return n;
    }
    // Only flags, rect and lParam are written back; the text field is left alone.
    case TTM_GETTOOLINFOW: {
        auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
        Tool* tool = Find(info);
        if (!tool) return FALSE;
        info->uFlags = tool->flags;
        info->rect = tool->rect;
        info->lParam = tool->lParam;
        return TRUE;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(m_tools.size());
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ToolTip::HandleLook(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_SETMAXTIPWIDTH: {
        // Returns the previous width; zero or -1 removes the limit.
        int old = m_maxWidth;
        m_maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return m_maxWidth;
    case TTM_SETTIPBKCOLOR: m_back = static_cast<COLORREF>(wParam); return 0;
    case TTM_SETTIPTEXTCOLOR: m_fore = static_cast<COLORREF>(wParam); return 0;
    // CLR_DEFAULT is reported as the current system colour, not as CLR_DEFAULT.
    case TTM_GETTIPBKCOLOR: return m_back == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_back;
    case TTM_GETTIPTEXTCOLOR: return m_fore == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_fore;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ToolTip::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Reports the background as erased and leaves all drawing to Paint.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// Sends each message to its handler; any message not listed goes to DefWindowProc.
LRESULT ToolTip::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
    case WM_MOUSEACTIVATE: return HandleWindowQuery(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_TIMER: return HandleTimer(h, message, wParam, lParam);
    case TTM_ACTIVATE:
    case TTM_POP:
    case TTM_RELAYEVENT: return HandleActivate(h, message, wParam, lParam);
    case TTM_SETDELAYTIME:
    case TTM_GETDELAYTIME: return HandleDelayTime(h, message, wParam, lParam);
    case TTM_ADDTOOLW: return HandleAddTool(h, message, wParam, lParam);
    case TTM_DELTOOLW:
    case TTM_NEWTOOLRECTW: return HandleDelTool(h, message, wParam, lParam);
    case TTM_UPDATETIPTEXTW: return HandleUpdateTipText(h, message, wParam, lParam);
    case TTM_GETTEXTW:
    case TTM_GETTOOLINFOW:
    case TTM_GETTOOLCOUNT: return HandleToolInfo(h, message, wParam, lParam);
    case TTM_SETMAXTIPWIDTH:
    case TTM_GETMAXTIPWIDTH:
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
    case TTM_GETTIPBKCOLOR:
    case TTM_GETTIPTEXTCOLOR: return HandleLook(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// Draws the current text over the whole client area with the set font and colours, wrapping only
// when a maximum width is set. The DC belongs to BeginPaint and EndPaint, so it is detached from
// the CDC afterwards.
void ToolTip::Paint(HWND h) {
    PAINTSTRUCT ps;
    CDC dc;
    dc.Attach(BeginPaint(h, &ps));
    CRect rc;
    GetClientRect(h, &rc);
    HGDIOBJ oldFont = SelectObject(dc.GetSafeHdc(), ControlFont(m_font));
    StylePainter::PaintToolTip(dc, rc, m_text, m_back == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_back,
                               m_fore == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_fore, m_maxWidth > 0);
    SelectObject(dc.GetSafeHdc(), oldFont);
    EndPaint(h, &ps);
    dc.Detach();
}

}  // namespace

// CS_SAVEBITS has the system keep the screen beneath the tip, so hiding it needs no repaint of the
// windows under it.
void RegisterToolTipClass() { RegisterControlClass<ToolTip>(TOOLTIPS_CLASS, CS_SAVEBITS); }

}  // namespace qv
