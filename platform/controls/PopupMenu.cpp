// Popup menus: the "#32768" window that shows a menu's items, and the loop of TrackPopupMenu.
// While a menu is open the keys go to it (arrows, Enter, Esc, Right and Left for cascades); a
// click outside every open menu closes them all and is not passed on.
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MenuData.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/Host.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <vector>

namespace qv {

// Declared ahead because the window class opens cascades through it; TrackPopupMenu calls it as
// qv::OpenPopupMenu.
HWND OpenPopupMenu(HMENU menu, int x, int y, HWND owner, bool first);

namespace {

constexpr int kSeparatorHeight = 9;
constexpr int kCheckWidth = 20;    // the left column: check marks
constexpr int kArrowWidth = 16;    // the right column: cascade arrows
// Inset on every side that leaves room for the raised edge Paint draws; the first item starts
// kBorder down.
constexpr int kBorder = 3;

// The state of the single TrackPopupMenu in progress. It lives on TrackPopupMenu's stack, and
// g_tracking points to it only while the loop runs, so menu windows check for null first.
struct Tracking {
    // back() is the innermost menu, the one that gets keys.
    std::vector<HWND> open;        // the menu windows, the first one's cascades after it
    // The command id of the chosen item; 0 when nothing was chosen.
    UINT chosen = 0;
    // Ends the loop: set by a choice, by Esc on the first menu, or by a press outside every menu.
    bool done = false;
};
Tracking* g_tracking = nullptr;

// The window procedure of each "#32768" window; menu comes from the create parameters, and hot is
// the highlighted index, or -1 for none.
class PopupMenu : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

    HMENU menu = nullptr;
    int hot = -1;

private:
    MenuData* Data() const { return MenuOf(menu); }
    int ItemHeight() const;
    int ItemAt(HWND h, CPoint p) const;
    CRect ItemRect(HWND h, int index) const;
    void SetHot(HWND h, int index);
    void Activate(HWND h, int index);
    void OpenCascade(HWND h, int index);
    void CloseCascadesAfter(HWND h);
    void Key(HWND h, UINT vk);
    void Paint(HWND h);
};

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Font height plus 6, at least 18; measured again on every call, and ItemRect calls it once per
// lookup.
int PopupMenu::ItemHeight() const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return std::max<int>(tm.tmHeight + 6, 18);
}

// Walks from the top, adding 9 for each separator and ItemHeight for other items. With height 20,
// item 2 after a separator at index 1 starts at 3+20+9 = 32. An index out of range gives an empty
// rectangle.
CRect PopupMenu::ItemRect(HWND h, int index) const {
    MenuData* data = Data();
    RECT rc;
    GetClientRect(h, &rc);
    int y = kBorder;
    int height = ItemHeight();
    for (int i = 0; data && i < static_cast<int>(data->items.size()); ++i) {
        int ih = (data->items[static_cast<size_t>(i)].flags & MF_SEPARATOR) ? kSeparatorHeight : height;
        if (i == index) return CRect(kBorder, y, rc.right - kBorder, y + ih);
        y += ih;
    }
    return CRect();
}

// Linear hit test; separators can be hit, so hovering one makes it hot, though Activate ignores
// it.
int PopupMenu::ItemAt(HWND h, CPoint p) const {
    MenuData* data = Data();
    for (int i = 0; data && i < static_cast<int>(data->items.size()); ++i)
        if (ItemRect(h, i).PtInRect(p)) return i;
    return -1;
}

// Destroys every menu nested below h, innermost first, then trims the list; a window that is not
// in the list changes nothing.
void PopupMenu::CloseCascadesAfter(HWND h) {
    if (!g_tracking) return;
    auto it = std::find(g_tracking->open.begin(), g_tracking->open.end(), h);
    if (it == g_tracking->open.end()) return;
    for (auto k = g_tracking->open.end(); k != it + 1;) {
        --k;
        DestroyWindow(*k);
    }
    g_tracking->open.erase(it + 1, g_tracking->open.end());
}

// Closes any sibling cascade first, so one chain stays open. The child's corner goes at the item's
// right edge, kBorder higher, so the child's first item lines up with this item.
void PopupMenu::OpenCascade(HWND h, int index) {
    MenuData* data = Data();
    if (!data || index < 0 || !g_tracking) return;
    const MenuItem& item = data->items[static_cast<size_t>(index)];
    if (!(item.flags & MF_POPUP) || (item.flags & (MF_GRAYED | MF_DISABLED))) return;
    CloseCascadesAfter(h);
    CRect r = ItemRect(h, index);
    POINT corner{r.right, r.top - kBorder};
    ClientToScreen(h, &corner);
    // Cascades share this menu's owner, which is the window that receives WM_INITMENUPOPUP for
    // them.
    HWND owner = GetWindow(h, GW_OWNER);
    OpenPopupMenu(item.popup, corner.x, corner.y, owner, false);
}

void PopupMenu::SetHot(HWND h, int index) {
    if (index == hot) return;
    hot = index;
    InvalidateRect(h, nullptr, FALSE);
}

// Separators and disabled items do nothing; a popup item opens its cascade; any other item records
// its id and ends tracking.
void PopupMenu::Activate(HWND h, int index) {
    MenuData* data = Data();
    if (!data || index < 0 || index >= static_cast<int>(data->items.size()) || !g_tracking) return;
    const MenuItem& item = data->items[static_cast<size_t>(index)];
    if (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return;
    if (item.flags & MF_POPUP) {
        OpenCascade(h, index);
        return;
    }
    g_tracking->chosen = item.id;
    g_tracking->done = true;
}

void PopupMenu::Key(HWND h, UINT vk) {
    MenuData* data = Data();
    if (!data || data->items.empty() || !g_tracking) return;
    int n = static_cast<int>(data->items.size());
    auto selectable = [&](int i) { return !(data->items[static_cast<size_t>(i)].flags & MF_SEPARATOR); };
    switch (vk) {
    case VK_UP:
    case VK_DOWN: {
        int step = vk == VK_DOWN ? 1 : -1;
        int i = hot;
        for (int k = 0; k < n; ++k) {
            // Wraps around and skips separators. With nothing hot, Down starts at 0 and Up at n-1.
            // With n = 4, item 1 a separator and hot 0, Down skips 1 and lands on 2.
            i = ((i < 0 ? (step > 0 ? -1 : n) : i) + step + n) % n;
            if (selectable(i)) break;
        }
        SetHot(h, i);
        break;
    }
    case VK_RETURN: Activate(h, hot); break;
    case VK_RIGHT:
        if (hot >= 0 && (data->items[static_cast<size_t>(hot)].flags & MF_POPUP)) {
            OpenCascade(h, hot);
            // If a cascade opened, it now sits at the back and gets a Down so its first selectable
            // item is hot; if the item was disabled, back() is still h and nothing is sent.
            HWND child = g_tracking->open.back();
            if (child != h) SendMessage(child, WM_KEYDOWN, VK_DOWN, 0);
        }
        break;
    case VK_LEFT:
    case VK_ESCAPE:
        // Left and Esc close one cascade level per press; only Esc on the first menu ends
        // tracking, and Left there does nothing.
        if (g_tracking->open.size() > 1) {
            HWND parentMenu = g_tracking->open[g_tracking->open.size() - 2];
            CloseCascadesAfter(parentMenu);
        } else if (vk == VK_ESCAPE) {
            g_tracking->done = true;
        }
        break;
    default: break;
    }
}

LRESULT PopupMenu::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The menu handle arrives as the last argument of CreateWindowEx.
    case WM_CREATE: menu = static_cast<HMENU>(reinterpret_cast<LPCREATESTRUCT>(lParam)->lpCreateParams); return 0;
    // Clicking a menu never activates it; keys reach it through PopupMenuTakesInput.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        int i = ItemAt(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        // Acts only when the item changes: a popup item opens its cascade, any other item closes
        // the cascades below; a gap or the border changes nothing.
        if (i >= 0 && i != hot) {
            SetHot(h, i);
            MenuData* data = Data();
            if (data && (data->items[static_cast<size_t>(i)].flags & MF_POPUP)) OpenCascade(h, i);
            else CloseCascadesAfter(h);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        int i = ItemAt(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (i >= 0) Activate(h, i);
        return 0;
    }
    // Presses are swallowed; choosing happens on release.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return 0;
    case WM_KEYDOWN: Key(h, static_cast<UINT>(wParam)); return 0;
    // Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// Fills the menu colour, draws a raised edge around the client area, then draws each item in its
// ItemRect with its separator, hot, enabled, checked and popup states.
void PopupMenu::Paint(HWND h) {
    PAINTSTRUCT ps;
    CDC dc;
    dc.Attach(BeginPaint(h, &ps));
    CRect rc;
    GetClientRect(h, &rc);
    HGDIOBJ oldFont = SelectObject(dc.GetSafeHdc(), MenuFont());
    dc.FillSolidRect(&rc, GetSysColor(COLOR_MENU));
    CRect edge = rc;
    dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    MenuData* data = Data();
    for (int i = 0; data && i < static_cast<int>(data->items.size()); ++i) {
        const MenuItem& item = data->items[static_cast<size_t>(i)];
        StylePainter::PaintMenuItem(dc, ItemRect(h, i), item.text, (item.flags & MF_SEPARATOR) != 0, i == hot,
                                    !(item.flags & (MF_GRAYED | MF_DISABLED)), (item.flags & MF_CHECKED) != 0,
                                    (item.flags & MF_POPUP) != 0);
    }
    SelectObject(dc.GetSafeHdc(), oldFont);
    EndPaint(h, &ps);
    dc.Detach();
}

// Width is the widest text with '&' removed and tabs widened to six spaces, at least 60, plus the
// columns, borders and 8; height sums the rows. A widest text of 100 gives 100+20+16+6+8 = 150.
CSize MeasureMenu(HMENU menu, int itemHeight) {
    MenuData* data = MenuOf(menu);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int width = 60, height = 0;
    for (const MenuItem& item : data->items) {
        if (item.flags & MF_SEPARATOR) {
            height += kSeparatorHeight;
            continue;
        }
        height += itemHeight;
        CString text = item.text;
        text.Remove(u'&');
        text.Replace(u"\t", u"      ");
        SIZE ext{};
        GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &ext);
        width = std::max<int>(width, ext.cx);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return CSize(width + kCheckWidth + kArrowWidth + 2 * kBorder + 8, height + 2 * kBorder);
}

}  // namespace

// Registers the class on first use, sizes the menu, keeps it inside the work area, creates it
// without activating it and appends it to the open list.
HWND OpenPopupMenu(HMENU menu, int x, int y, HWND owner, bool first) {
    static bool registered = false;
    if (!registered) {
        RegisterControlClass<PopupMenu>(u"#32768", CS_SAVEBITS | CS_DBLCLKS);
        registered = true;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    int itemHeight = std::max<int>(tm.tmHeight + 6, 18);
    CSize size = MeasureMenu(menu, itemHeight);
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Too far right: it ends at x instead of starting there, no further left than the work area.
    // Too low: it is raised to end at the bottom.
    if (x + size.cx > work.right) x = std::max<int>(work.left, x - size.cx);
    if (y + size.cy > work.bottom) y = std::max<int>(work.top, work.bottom - size.cy);
    HWND h = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"#32768", nullptr, WS_POPUP, x, y, size.cx,
                            size.cy, owner, nullptr, nullptr, menu);
    if (!h) return nullptr;
    // first is true only for the menu TrackPopupMenu opens, which already sent WM_INITMENUPOPUP;
    // cascades send it here.
    if (!first && owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (g_tracking) g_tracking->open.push_back(h);
    return h;
}

HWND TopPopupMenuWindow() { return g_tracking && !g_tracking->open.empty() ? g_tracking->open.back() : nullptr; }

BOOL PopupMenuTakesInput(MSG* msg) {
    if (!g_tracking || g_tracking->open.empty() || !msg) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // All key downs, system ones included, reach the innermost menu as WM_KEYDOWN; key ups and
        // characters are eaten, so no window under the menu sees them.
        SendMessage(g_tracking->open.back(), WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
        // A press outside every open menu closes them and goes no further.
        auto& open = g_tracking->open;
        // A press on one of the open menus reaches that window's procedure.
        if (std::find(open.begin(), open.end(), msg->hwnd) != open.end()) return FALSE;
        g_tracking->done = true;
        g_tracking->chosen = 0;
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace qv

// params is ignored.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void*) {
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    // Only one tracking at a time: a call made while g_tracking is set returns FALSE.
    if (!qv::MenuOf(menu) || qv::g_tracking) return FALSE;
    if (owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    // The owner may change or destroy the menu in WM_INITMENUPOPUP, so the handle and its items
    // are checked again.
    if (!qv::MenuOf(menu) || qv::MenuOf(menu)->items.empty()) return FALSE;
    qv::Tracking tracking;
    qv::g_tracking = &tracking;
    // Where the menu goes relative to the point.
    CSize size = qv::MeasureMenu(menu, 18);
    // TPM_RIGHTALIGN with a 150-wide menu at x = 400 puts the left edge at 250; vertical alignment
    // assumes 18-pixel items.
    if (flags & TPM_RIGHTALIGN) x -= size.cx;
    else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) y -= size.cy;
    else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
    HWND first = qv::OpenPopupMenu(menu, x, y, owner, true);
    if (!first) {
        qv::g_tracking = nullptr;
        return FALSE;
    }
    auto& wm = qv::WindowManager::Get();
    while (!tracking.done) {
        MSG msg;
        if (wm.Peek(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is posted again for the outer loop and ends tracking with done false, so
            // nothing is chosen.
            if (msg.message == WM_QUIT) {
                wm.PostThreadQuit(static_cast<int>(msg.wParam));
                break;
            }
            // Keys belong to the innermost open menu.
            if (qv::PopupMenuTakesInput(&msg)) {
                wm.FreePayloadAfterDispatch(&msg);
                continue;
            }
            // The right button chooses only when the menu tracks it.
            if (msg.message == WM_RBUTTONUP && !(flags & TPM_RIGHTBUTTON)) {
                wm.FreePayloadAfterDispatch(&msg);
                continue;
            }
            ::TranslateMessage(&msg);
            wm.Dispatch(&msg);
            continue;
        }
        // An empty queue waits for input or the next timer; a failed wait ends tracking with no
        // choice.
        if (!wm.HostRef().WaitForInput(wm.NextTimerDue())) break;
    }
    // Menus close innermost first, and g_tracking is cleared before the result is delivered, so
    // the caller can start tracking again at once.
    for (auto it = tracking.open.rbegin(); it != tracking.open.rend(); ++it) DestroyWindow(*it);
    qv::g_tracking = nullptr;
    UINT chosen = tracking.done ? tracking.chosen : 0;
    // TPM_RETURNCMD returns the id and posts nothing; otherwise a choice is posted as WM_COMMAND
    // with code 0, and the result is TRUE or FALSE.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}
