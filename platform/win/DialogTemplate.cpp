/*
 * Turns a dialog template from the installed loader into a live "#32770" window. It picks the
 * template's font, measures dialog base units for it, converts dialog-unit rectangles to pixels
 * and creates the dialog and its controls, then sends WM_INITDIALOG and shows it. The font and
 * base-unit caches are function-local statics that every dialog shares. MapDialogRect and
 * GetDialogBaseUnits apply the same conversion to existing windows.
 */
#include "platform/win/DialogTemplate.h"

#include "platform/gdi/GdiApi.h"
#include "platform/win/Host.h"
#include "platform/win/CWnd.h"
#include "platform/win/WindowManager.h"

#include <map>
#include <tuple>

namespace qv {

namespace {

// Null until SetDialogTemplateLoader runs; until then FindDialogTemplate returns null for every
// id.
DialogTemplateLoader g_loader = nullptr;

}  // namespace

void SetDialogTemplateLoader(DialogTemplateLoader loader) { g_loader = loader; }

const DialogTemplate* FindDialogTemplate(UINT id) { return g_loader ? g_loader(id) : nullptr; }

HFONT DialogFont(const DialogTemplate& t) {
    if (!t.fontFace || !(t.style & DS_SETFONT)) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Keyed by face and point size, so equal templates share one font, which is never deleted; 9
    // points becomes a height of -12.
    static std::map<std::tuple<std::u16string, WORD>, HFONT> cache;
    auto key = std::make_tuple(std::u16string(t.fontFace), t.pointSize);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Points to a character height at the screen's 96 dots per inch.
    HFONT f = CreateFont(-MulDiv(t.pointSize, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, t.fontFace);
    cache[key] = f;
    return f;
}

CSize DialogBaseUnits(HFONT font) {
    static std::map<HFONT, CSize> cache;
    auto it = cache.find(font);
    if (it != cache.end()) return it->second;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    // extent.cx / 26 is twice the average letter width, so adding 1 and halving rounds it: an
    // extent of 312 gives 12, then 13 / 2 = 6.
    CSize units((extent.cx / 26 + 1) / 2, tm.tmHeight);
    cache[font] = units;
    return units;
}

CRect DialogUnitsToPixels(const RECT& r, CSize base) {
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the height:
    // with base (6, 13), x = 10 becomes 15 px and y = 8 becomes 13 px.
    return CRect(MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
                 MulDiv(r.bottom, base.cy, 8));
}

CSize DialogWindowSize(const DialogTemplate& t) {
    CRect outer = DialogUnitsToPixels(RECT{0, 0, t.cx, t.cy}, DialogBaseUnits(DialogFont(t)));
    AdjustWindowRectEx(&outer, t.style & ~WS_VISIBLE, FALSE, t.exStyle);
    return outer.Size();
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, CWnd* attach, LPARAM initParam) {
    HFONT font = DialogFont(t);
    CSize base = DialogBaseUnits(font);
    DWORD style = t.style & ~WS_VISIBLE;
    const CSize outer = DialogWindowSize(t);
    // Only the origin is converted, so an empty rectangle at (x, y) is used.
    CPoint pos = DialogUnitsToPixels(RECT{t.x, t.y, t.x, t.y}, base).TopLeft();
    // A top-level dialog without DS_ABSALIGN counts x and y from its parent's client origin, or
    // from the host's work area when it has no parent.
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN)) {
        if (parent) {
            POINT origin{0, 0};
            ::ClientToScreen(parent, &origin);
            pos.Offset(origin.x, origin.y);
        } else {
            CRect work = GetHost().WorkArea();
            pos.Offset(work.left, work.top);
        }
    }
    // Created without WS_VISIBLE so that the controls and WM_INITDIALOG come before it appears.
    HWND h = WindowManager::Get().Create(t.exStyle, u"#32770", t.caption, style, pos.x, pos.y, outer.cx,
                                         outer.cy, parent, 0, nullptr, attach);
    if (!h) return nullptr;
    ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const DialogItemTemplate& item : t.items) {
        CRect r = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        // The id is cut to 16 bits, so IDC_STATIC (-1) becomes 0xFFFF.
        HWND c = ::CreateWindowEx(item.exStyle, item.className, item.text ? item.text : u"", item.style | WS_CHILD,
                                  r.left, r.top, r.Width(), r.Height(), h,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id) & 0xFFFF), nullptr, nullptr);
        if (!c) {
            // Under DS_NOFAILCREATE a control that cannot be made is skipped; otherwise the whole
            // dialog is destroyed and null is returned.
            if (!(t.style & DS_NOFAILCREATE)) {
                ::DestroyWindow(h);
                return nullptr;
            }
            continue;
        }
        ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (!::IsWindow(h)) return nullptr;
    if (!(style & WS_CHILD) && (style & DS_CENTER)) {
        CWnd* wnd = CWnd::FromHandle(h);
        wnd->CenterWindow();
    }
    HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
    // A nonzero reply asks for the first tab stop to get the focus: it gets it now if the dialog
    // will be shown, else it waits in lastFocus for DefDlgProc's WM_ACTIVATE and WM_SETFOCUS.
    if (::SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && ::IsWindow(h)) {
        HWND focusTo = ::GetNextDlgTabItem(h, nullptr, FALSE);
        if (focusTo && (t.style & WS_VISIBLE)) ::SetFocus(focusTo);
        else if (Window* w = WindowManager::Get().FindLive(h)) w->lastFocus = focusTo;
    }
    if (!::IsWindow(h)) return nullptr;
    // A child dialog is shown without being activated.
    if (t.style & WS_VISIBLE) ::ShowWindow(h, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return ::IsWindow(h) ? h : nullptr;
}

}  // namespace qv

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect || !::IsWindow(dialog)) return FALSE;
    auto font = reinterpret_cast<HFONT>(::SendMessage(dialog, WM_GETFONT, 0, 0));
    // A window with no font is measured with the stock GUI font, the same fallback DialogFont
    // uses.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    *rect = qv::DialogUnitsToPixels(*rect, qv::DialogBaseUnits(font));
    return TRUE;
}

LONG GetDialogBaseUnits() {
    CSize s = qv::DialogBaseUnits(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // Width in the low word, height in the high word.
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}
