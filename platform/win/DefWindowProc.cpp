// What a window does with a message nobody else handled: the frame (non-client area) by its
// styles, text, erasing, cursors, sizing limits, moves and sizes, closing.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Window procedures mask the low four bits of wParam off before comparing against these values, so
// WM_SYSCOMMAND matches them whatever those bits hold.
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_RESTORE = 0xF120;
constexpr int kCaptionHeight = 18;   // the caption bar; one line of frame colour follows it
// This is the width of a vertical bar and the height of a horizontal one. It is also the longest
// an arrow button gets, and the thumb length used when the page size is zero.
constexpr int kScrollSize = 17;

// Thickness of the outer frame in pixels, where the first matching style wins: a thick frame (4)
// beats a dialog frame (3), which beats a plain border (1). PaintFrame draws 1 as a single line
// and anything wider as a raised edge plus rings.
int FrameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return 4;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return 3;
    if (style & WS_BORDER) return 1;
    return 0;
}

// A client edge (2) wins over a static edge (1). PaintFrame draws the chosen width as a sunken
// ring around edgeInner.
int EdgeWidth(DWORD exStyle) {
    if (exStyle & WS_EX_CLIENTEDGE) return 2;
    if (exStyle & WS_EX_STATICEDGE) return 1;
    return 0;
}

// Every bit of WS_CAPTION must be set. WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so a window with
// only one of those two has no caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// All rects are in window coordinates, with the origin at the window's top-left corner. A part the
// style lacks stays an empty rect.
struct NcLayout {
    CRect frameInner;   // inside the frame, window coordinates
    CRect caption;      // empty without a caption
    CRect edgeInner;    // inside the client edge: client plus scroll bars
    CRect vscroll;
    CRect hscroll;
    CRect client;
};

// Peels the window from the outside in: frame, then caption plus a one-pixel line, then edge, then
// the vertical bar from the right and the horizontal bar from the bottom. Example: a 200x100
// window with a thick frame and caption gives f=4, frameInner (4,4,196,96), caption (4,4,196,22)
// and client (4,23,196,96).
NcLayout Layout(const Window* w, int cx, int cy) {
    NcLayout l;
    // When the host reports that the desktop frames windows, a top-level captioned window draws
    // neither frame nor caption here, so those pixels become client.
    const bool desktopFrame = !w->parent && HasCaption(w->style) && GetHost().DesktopFramesWindows();
    int f = desktopFrame ? 0 : FrameWidth(w->style, w->exStyle);
    l.frameInner = CRect(f, f, cx - f, cy - f);
    CRect r = l.frameInner;
    // The extra 1 leaves room for the button-face line that PaintFrame fills under the caption.
    if (HasCaption(w->style) && !desktopFrame) {
        l.caption = CRect(r.left, r.top, r.right, r.top + kCaptionHeight);
        r.top += kCaptionHeight + 1;
    }
    int e = EdgeWidth(w->exStyle);
    r.DeflateRect(e, e);
    l.edgeInner = r;
    if (w->style & WS_VSCROLL) {
        // With both bars present, the vertical bar stops kScrollSize short of the bottom. The
        // horizontal bar uses the already narrowed r.right, so the two bars leave a corner square
        // that PaintFrame fills.
        l.vscroll = CRect(r.right - kScrollSize, r.top, r.right, r.bottom - ((w->style & WS_HSCROLL) ? kScrollSize : 0));
        r.right -= kScrollSize;
    }
    if (w->style & WS_HSCROLL) {
        l.hscroll = CRect(r.left, r.bottom - kScrollSize, r.right, r.bottom);
        r.bottom -= kScrollSize;
    }
    // A window too small for its non-client parts gets a zero-size client instead of an inverted
    // one. Example: a 10x10 bordered window with a caption has r.top=20, so bottom is raised to 20
    // as well.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    l.client = r;
    return l;
}

// The caption buttons, right to left: close, then maximize (or restore) and minimize.
struct CaptionButtons {
    // Each rect is empty when its button is absent.
    CRect close, max, min;
};

// Buttons exist only with WS_SYSMENU and a caption. Each is 16 wide and 4 shorter than the
// caption, with 2 pixels between close and maximize and none between maximize and minimize.
// Example: caption.right=196 gives close 178..194, max 160..176 and min 144..160. Either box style
// produces both max and min; the missing one is drawn grey.
CaptionButtons CaptionButtonsOf(const Window* w, const CRect& caption) {
    CaptionButtons b;
    if (!(w->style & WS_SYSMENU) || caption.IsRectEmpty()) return b;
    int top = caption.top + 2, bottom = caption.bottom - 2;
    b.close = CRect(caption.right - 18, top, caption.right - 2, bottom);
    if (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        b.max = CRect(b.close.left - 2 - 16, top, b.close.left - 2, bottom);
        b.min = CRect(b.max.left - 16, top, b.max.left, bottom);
    }
    return b;
}

// Built on the first call and kept, so callers share one handle and must not delete it. The
// negative height asks for a character height of 12, bold, in the GB2312 character set.
HFONT CaptionFont() {
    static HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
    return font;
}

// Brushes from GetSysColorBrush belong to the system, so nothing here deletes them.
void FillColor(HDC dc, const CRect& r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

// Row i spans 2i+1 pixels because LineTo leaves out its end point, so the four rows form a
// triangle 7 pixels wide at the base. The pen is made and deleted on each call, and the old object
// is selected back first so that the pen is not deleted while it is still selected.
void DrawArrow(HDC dc, const CRect& r, int dir, bool enabled) {
    // A small solid triangle: 0 up, 1 down, 2 left, 3 right.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    CPoint c = r.CenterPoint();
    for (int i = 0; i < 4; ++i) {
        if (dir == 0) { MoveToEx(dc, c.x - i, c.y - 2 + i, nullptr); LineTo(dc, c.x + i + 1, c.y - 2 + i); }
        if (dir == 1) { MoveToEx(dc, c.x - i, c.y + 1 - i, nullptr); LineTo(dc, c.x + i + 1, c.y + 1 - i); }
        if (dir == 2) { MoveToEx(dc, c.x - 2 + i, c.y - i, nullptr); LineTo(dc, c.x - 2 + i, c.y + i + 1); }
        if (dir == 3) { MoveToEx(dc, c.x + 1 - i, c.y - i, nullptr); LineTo(dc, c.x + 1 - i, c.y + i + 1); }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// r is a copy because DrawEdge takes a non-const rect. BF_MIDDLE fills the inside with the face
// colour.
void DrawButtonFace(HDC dc, CRect r) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// An arrow sits at each end, kScrollSize long or half the bar if the bar is shorter. Example: a
// vertical bar 200 tall with min 0, max 99, page 10 and pos 45 gives arrow 17, track 166, range
// 100, thumb 16, span 90 and offset 150*45/90=75. This arithmetic must match ScrollTrack and
// ScrollPart, or presses will miss the drawn thumb.
void DrawScrollBar(HDC dc, const CRect& bar, const ScrollBarState& s, bool vertical, bool enabled) {
    if (bar.IsRectEmpty()) return;
    // The track of the classic look is a fine checker of face and highlight.
    qv::FillChecker(dc, &bar, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_SCROLLBAR));
    int len = vertical ? bar.Height() : bar.Width();
    int arrow = std::min(kScrollSize, len / 2);
    CRect a1 = vertical ? CRect(bar.left, bar.top, bar.right, bar.top + arrow) : CRect(bar.left, bar.top, bar.left + arrow, bar.bottom);
    CRect a2 = vertical ? CRect(bar.left, bar.bottom - arrow, bar.right, bar.bottom) : CRect(bar.right - arrow, bar.top, bar.right, bar.bottom);
    DrawButtonFace(dc, a1);
    DrawButtonFace(dc, a2);
    DrawArrow(dc, a1, vertical ? 0 : 2, enabled);
    DrawArrow(dc, a2, vertical ? 1 : 3, enabled);
    int track = len - 2 * arrow;
    int range = s.max - s.min + 1;
    // In these cases the arrows are still drawn but no thumb is, as when the page covers the whole
    // range.
    if (!enabled || track < 8 || range <= 0 || (s.page && static_cast<int>(s.page) >= range)) return;
    // The thumb grows with page/range but is never under 8. The 64-bit product keeps track*page
    // from overflowing on large ranges.
    int thumb = s.page ? std::max(8, static_cast<int>(track * static_cast<long long>(s.page) / range)) : kScrollSize;
    thumb = std::min(thumb, track);
    // span is the number of positions that move the thumb, so pos=min puts it at the top and
    // pos=min+span puts it at the bottom.
    int span = range - std::max(static_cast<int>(s.page), 1);
    int offset = span > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * (s.pos - s.min) / span) : 0;
    CRect t = vertical ? CRect(bar.left, a1.bottom + offset, bar.right, a1.bottom + offset + thumb)
                       : CRect(a1.right + offset, bar.top, a1.right + offset + thumb, bar.bottom);
    DrawButtonFace(dc, t);
}

// Draws into the whole-window DC in this order: frame, caption gradient and line, buttons, title,
// client edge, scroll bars, corner. It uses the same Layout as WM_NCCALCSIZE, so the painted parts
// line up with the client area.
void PaintFrame(HWND h, Window* w) {
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    NcLayout l = Layout(w, w->rect.Width(), w->rect.Height());
    CRect all(0, 0, w->rect.Width(), w->rect.Height());
    int f = FrameWidth(w->style, w->exStyle);
    if (f == 1) {
        FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    } else if (f > 1) {
        CRect r = all;
        // BF_ADJUST shrinks r by the raised edge's two pixels. The loop then adds one-pixel rings
        // until frameInner, so f=4 gets two rings.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        while (r.left < l.frameInner.left) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_ACTIVEBORDER));
            r.DeflateRect(1, 1);
        }
    }
    if (!l.caption.IsRectEmpty()) {
        // The caption uses the active colours only for the window that is itself the active one.
        bool active = GetActiveWindow() == h;
        COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        COLORREF c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        TRIVERTEX v[2];
        v[0].x = l.caption.left; v[0].y = l.caption.top;
        // GradientFill takes 16-bit channels, so each 8-bit value is shifted up by 8.
        // GRADIENT_FILL_RECT_H then runs from c1 on the left to c2 on the right.
        v[0].Red = static_cast<COLOR16>(GetRValue(c1) << 8); v[0].Green = static_cast<COLOR16>(GetGValue(c1) << 8); v[0].Blue = static_cast<COLOR16>(GetBValue(c1) << 8);
        v[1].x = l.caption.right; v[1].y = l.caption.bottom;
        v[1].Red = static_cast<COLOR16>(GetRValue(c2) << 8); v[1].Green = static_cast<COLOR16>(GetGValue(c2) << 8); v[1].Blue = static_cast<COLOR16>(GetBValue(c2) << 8);
        GRADIENT_RECT gr{0, 1};
        GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
        // This fills the row that Layout skipped with its +1.
        CRect line(l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1);
        FillColor(dc, line, COLOR_BTNFACE);
        CRect text = l.caption;
        text.left += 4;
        CaptionButtons buttons = CaptionButtonsOf(w, l.caption);
        if (!buttons.close.IsRectEmpty()) {
            // The title stops 2 pixels left of the leftmost button.
            text.right = (buttons.min.IsRectEmpty() ? buttons.close.left : buttons.min.left) - 2;
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
            HPEN grey = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            DrawButtonFace(dc, buttons.close);
            CPoint c = buttons.close.CenterPoint();
            // Each diagonal is drawn twice, one pixel apart in x, which makes the cross two pixels
            // thick.
            for (int k = 0; k < 2; ++k) {
                MoveToEx(dc, c.x - 4 + k, c.y - 3, nullptr);
                LineTo(dc, c.x + 3 + k, c.y + 4);
                MoveToEx(dc, c.x + 2 + k, c.y - 3, nullptr);
                LineTo(dc, c.x - 5 + k, c.y + 4);
            }
            if (!buttons.max.IsRectEmpty()) {
                DrawButtonFace(dc, buttons.max);
                DrawButtonFace(dc, buttons.min);
                // The maximize glyph is grey when only WS_MINIMIZEBOX made the buttons appear.
                SelectObject(dc, (w->style & WS_MAXIMIZEBOX) ? pen : grey);
                CPoint m = buttons.max.CenterPoint();
                // The null brush makes Rectangle draw outlines only.
                HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
                if (w->style & WS_MAXIMIZE) {
                    // Restore: two small windows, one behind the other.
                    Rectangle(dc, m.x - 2, m.y - 5, m.x + 5, m.y + 1);
                    // The second line gives the back window a two-pixel top bar. The front window
                    // is filled with face colour first so the back window's lines do not show
                    // through it.
                    MoveToEx(dc, m.x - 2, m.y - 4, nullptr);
                    LineTo(dc, m.x + 5, m.y - 4);
                    CRect front(m.x - 5, m.y - 2, m.x + 2, m.y + 4);
                    FillRect(dc, &front, GetSysColorBrush(COLOR_BTNFACE));
                    Rectangle(dc, front.left, front.top, front.right, front.bottom);
                    MoveToEx(dc, front.left, front.top + 1, nullptr);
                    LineTo(dc, front.right, front.top + 1);
                } else {
                    // An unmaximized window shows one box with a two-pixel top.
                    Rectangle(dc, m.x - 5, m.y - 5, m.x + 4, m.y + 4);
                    MoveToEx(dc, m.x - 5, m.y - 4, nullptr);
                    LineTo(dc, m.x + 4, m.y - 4);
                }
                SelectObject(dc, oldBrush);
                SelectObject(dc, (w->style & WS_MINIMIZEBOX) ? pen : grey);
                CPoint n = buttons.min.CenterPoint();
                // The minimize glyph is a two-pixel-high bar below the centre.
                for (int k = 0; k < 2; ++k) {
                    MoveToEx(dc, n.x - 4, n.y + 2 + k, nullptr);
                    LineTo(dc, n.x + 2, n.y + 2 + k);
                }
            }
            // The old pen goes back first so that both pens can be deleted, including grey when it
            // was never selected.
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            DeleteObject(grey);
        }
        HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_SINGLELINE lets DT_VCENTER centre the title in the caption. DT_NOPREFIX shows &
        // literally, and long titles end in an ellipsis.
        DrawText(dc, w->text, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(dc, oldFont);
    }
    int e = EdgeWidth(w->exStyle);
    if (e) {
        // Inflating edgeInner by e recovers the ring Layout removed. A two-pixel edge gets
        // EDGE_SUNKEN and a one-pixel edge gets only the sunken outer line.
        CRect r = l.edgeInner;
        r.InflateRect(e, e);
        DrawEdge(dc, &r, e == 2 ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    // A disabled window gets grey arrows and no thumb.
    bool enabled = !(w->style & WS_DISABLED);
    DrawScrollBar(dc, l.vscroll, w->scroll[SB_VERT], true, enabled);
    DrawScrollBar(dc, l.hscroll, w->scroll[SB_HORZ], false, enabled);
    // This fills the square left between the two bars.
    if (!l.vscroll.IsRectEmpty() && !l.hscroll.IsRectEmpty()) {
        CRect corner(l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom);
        FillColor(dc, corner, COLOR_BTNFACE);
    }
    ReleaseDC(h, dc);
}

// Turns the screen point into window coordinates, then checks the client area before the bars,
// caption, buttons and sizing border, so the first match wins. w->client is the stored rect in
// window coordinates and is not recomputed here.
int HitTest(Window* w, CPoint screen) {
    CPoint o = WindowManager::Get().WindowOriginOnScreen(w);
    CPoint p(screen.x - o.x, screen.y - o.y);
    CRect all(0, 0, w->rect.Width(), w->rect.Height());
    if (!all.PtInRect(p)) return HTNOWHERE;
    if (w->client.PtInRect(p)) return HTCLIENT;
    NcLayout l = Layout(w, w->rect.Width(), w->rect.Height());
    if (l.vscroll.PtInRect(p)) return HTVSCROLL;
    if (l.hscroll.PtInRect(p)) return HTHSCROLL;
    if (!l.caption.IsRectEmpty() && l.caption.PtInRect(p)) {
        CaptionButtons buttons = CaptionButtonsOf(w, l.caption);
        if (buttons.close.PtInRect(p)) return HTCLOSE;
        if (buttons.max.PtInRect(p)) return HTMAXBUTTON;
        if (buttons.min.PtInRect(p)) return HTMINBUTTON;
        return HTCAPTION;
    }
    // Within 16 pixels of a corner, along either side, a press counts as that corner. Example: in
    // a 200x100 thick-framed window, (2,10) gives HTTOPLEFT and (2,50) gives HTLEFT.
    if ((w->style & WS_THICKFRAME) && !l.frameInner.PtInRect(p)) {
        constexpr int corner = 16;
        bool left = p.x < l.frameInner.left, right = p.x >= l.frameInner.right;
        bool top = p.y < l.frameInner.top, bottom = p.y >= l.frameInner.bottom;
        bool nearLeft = p.x < corner, nearRight = p.x >= all.right - corner;
        bool nearTop = p.y < corner, nearBottom = p.y >= all.bottom - corner;
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        // Outside frameInner and on none of the other sides, the only side left is the bottom.
        return HTBOTTOM;
    }
    // This covers thin frames, the caption line, client edges and the whole border of non-sizing
    // windows.
    return HTBORDER;
}

// Opposite edges and diagonal corner pairs share a sizing cursor, and every other hit gets the
// arrow.
LPCTSTR CursorFor(int hit) {
    switch (hit) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

}  // namespace

// Returns false when the window lacks that bar. Otherwise it gives the track between the arrows
// and the thumb length, using DrawScrollBar's arithmetic without its enabled test. A thumb length
// of 0 means no thumb is drawn.
bool ScrollTrack(const Window* w, int bar, CRect* track, int* thumb) {
    NcLayout l = Layout(w, w->rect.Width(), w->rect.Height());
    CRect r = bar == SB_VERT ? l.vscroll : l.hscroll;
    if (r.IsRectEmpty()) return false;
    bool vertical = bar == SB_VERT;
    int len = vertical ? r.Height() : r.Width();
    int arrow = std::min(kScrollSize, len / 2);
    *track = vertical ? CRect(r.left, r.top + arrow, r.right, r.bottom - arrow) : CRect(r.left + arrow, r.top, r.right - arrow, r.bottom);
    const ScrollBarState& s = w->scroll[bar];
    int trackLen = len - 2 * arrow;
    int range = s.max - s.min + 1;
    *thumb = 0;
    // These are the same no-thumb cases DrawScrollBar returns on.
    if (trackLen < 8 || range <= 0 || (s.page && static_cast<int>(s.page) >= range)) return true;
    int t = s.page ? std::max(8, static_cast<int>(trackLen * static_cast<long long>(s.page) / range)) : kScrollSize;
    *thumb = std::min(t, trackLen);
    return true;
}

// What a press on a scroll bar asks for: a line, a page, or the box (-1: nothing).
int ScrollPart(const Window* w, int bar, CPoint inWindow) {
    CRect track;
    int thumb = 0;
    if (!ScrollTrack(w, bar, &track, &thumb)) return -1;
    bool vertical = bar == SB_VERT;
    int p = vertical ? inWindow.y : inWindow.x;
    int lo = vertical ? track.top : track.left, hi = vertical ? track.bottom : track.right;
    // SB_LINEUP and SB_LINELEFT share a value, as do the down/right and page codes, so these
    // results serve both bars.
    if (p < lo) return SB_LINEUP;
    if (p >= hi) return SB_LINEDOWN;
    // Without a thumb, a press inside the track asks for nothing.
    if (!thumb) return -1;
    const ScrollBarState& s = w->scroll[bar];
    int span = s.max - s.min + 1 - std::max<int>(static_cast<int>(s.page), 1);
    int offset = span > 0 ? static_cast<int>(static_cast<long long>(hi - lo - thumb) * (s.pos - s.min) / span) : 0;
    if (p < lo + offset) return SB_PAGEUP;
    if (p >= lo + offset + thumb) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

// The min/max tracking limits a window asks for, with the defaults filled in.
MINMAXINFO QueryMinMax(HWND h) {
    MINMAXINFO mmi{};
    CRect work = GetHost().WorkArea();
    mmi.ptMaxSize = POINT{work.Width(), work.Height()};
    mmi.ptMaxPosition = POINT{work.left, work.top};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

}  // namespace qv

using qv::Window;
using qv::WindowManager;

// An unknown handle gets 0 for every message.
LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& wm = WindowManager::Get();
    Window* w = wm.Find(h);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    // lParam holds the proposed window rect in parent coordinates, and it is replaced by the
    // client rect in the same coordinates. Example: a 200x100 window at (10,10) with a thick frame
    // and caption becomes (14,33,206,106).
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        CRect outer(*r);
        qv::NcLayout l = qv::Layout(w, outer.Width(), outer.Height());
        *r = RECT{outer.left + l.client.left, outer.top + l.client.top, outer.left + l.client.right, outer.top + l.client.bottom};
        return 0;
    }
    case WM_NCHITTEST: return qv::HitTest(w, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_NCPAINT: qv::PaintFrame(h, w); return 0;
    case WM_NCACTIVATE:
        // The frame is repainted so that the caption switches between active and inactive colours.
        // Returning TRUE lets the change proceed.
        wm.InvalidateFrame(w);
        return TRUE;
    case WM_ERASEBKGND: {
        // Returns 1 only when the class brush actually filled the client. The rect starts at 0,0
        // because the DC is the client DC.
        HBRUSH brush = w->wndClass ? w->wndClass->background : nullptr;
        if (!brush) return 0;
        RECT r{0, 0, w->client.Width(), w->client.Height()};
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update region, so WM_PAINT is not sent again for
        // it.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_SETTEXT:
        // A null lParam clears the text. Only a captioned window shows its text, so only then is
        // the frame repainted.
        w->text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        if (qv::HasCaption(w->style)) wm.InvalidateFrame(w);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        int count = static_cast<int>(wParam);
        if (!buffer || count <= 0) return 0;
        // wParam counts characters including the terminator. Example: text "Hello" with count 4
        // copies "Hel" and returns 3.
        int n = std::min(w->text.GetLength(), count - 1);
        std::memcpy(buffer, w->text.GetString(), sizeof(char16_t) * static_cast<size_t>(n));
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return w->text.GetLength();
    // SC_CLOSE only sends WM_CLOSE, so a procedure that handles WM_CLOSE itself can keep the
    // window.
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case qv::SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); break;
        case qv::SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); break;
        case qv::SC_MAXIMIZE: ShowWindow(h, SW_MAXIMIZE); break;
        case qv::SC_RESTORE: ShowWindow(h, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A double-click on the caption maximizes a window that can be, or restores it.
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            PostMessage(h, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? qv::SC_RESTORE : qv::SC_MAXIMIZE, lParam);
        // On a scroll bar the second press of a quick pair is a press like the first: each click
        // on an arrow or the track is a step.
        if (wParam == HTHSCROLL || wParam == HTVSCROLL) return ::DefWindowProc(h, WM_NCLBUTTONDOWN, wParam, lParam);
        return 0;
    // Caption buttons post WM_SYSCOMMAND, so the command runs after this press returns. Dragging
    // the caption needs a non-child, unmaximized window, and sizing needs a thick frame and no
    // maximize.
    case WM_NCLBUTTONDOWN: {
        int hit = static_cast<int>(wParam);
        if (hit == HTCLOSE) {
            PostMessage(h, WM_SYSCOMMAND, qv::SC_CLOSE, lParam);
        } else if (hit == HTMAXBUTTON && (w->style & WS_MAXIMIZEBOX)) {
            PostMessage(h, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? qv::SC_RESTORE : qv::SC_MAXIMIZE, lParam);
        } else if (hit == HTMINBUTTON && (w->style & WS_MINIMIZEBOX)) {
            PostMessage(h, WM_SYSCOMMAND, qv::SC_MINIMIZE, lParam);
        } else if (hit == HTVSCROLL || hit == HTHSCROLL) {
            int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
            CPoint o = wm.WindowOriginOnScreen(w);
            // lParam is in screen coordinates, so it is moved into window coordinates as HitTest
            // does.
            int part = qv::ScrollPart(w, bar, CPoint(GET_X_LPARAM(lParam) - o.x, GET_Y_LPARAM(lParam) - o.y));
            UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
            // The thumb starts a drag. Any other part sends one step followed by SB_ENDSCROLL, and
            // -1 does nothing.
            if (part == static_cast<int>(SB_THUMBTRACK)) {
                wm.BeginTracking(h, hit, bar);
            } else if (part >= 0) {
                SendMessage(h, msg, MAKEWPARAM(part, 0), 0);
                SendMessage(h, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            }
        } else if (hit == HTCAPTION && !(w->style & WS_CHILD) && !(w->style & WS_MAXIMIZE)) {
            wm.BeginTracking(h, hit);
        } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && (w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
            wm.BeginTracking(h, hit);
        }
        return 0;
    }
    case WM_SETCURSOR: {
        // A child asks its parent first. TRUE from the parent means the parent set the cursor.
        if (w->parent && (w->style & WS_CHILD)) {
            if (SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
        }
        // Casting to SHORT keeps negative hit codes negative.
        int hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        if (hit == HTCLIENT) {
            // In the client area the class cursor is used if there is one; otherwise the cursor is
            // left as it is.
            if (w->wndClass && w->wndClass->cursor) {
                SetCursor(w->wndClass->cursor);
                return FALSE;
            }
            return FALSE;
        }
        SetCursor(LoadCursor(nullptr, qv::CursorFor(hit)));
        return FALSE;
    }
    // The window activates and the click is still delivered.
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
            HWND focus = GetFocus();
            // Focus goes to the window unless the focus already sits in it or in a descendant.
            if (!focus || (focus != h && !IsChild(h, focus))) SetFocus(h);
        }
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Only top-level or thick-framed windows are clamped. Taking the max of min and max keeps
        // clamp's low bound from exceeding its high bound: min 112 with max 100 gives exactly 112.
        if (pos && !(pos->flags & SWP_NOSIZE) && (!(w->style & WS_CHILD) || (w->style & WS_THICKFRAME))) {
            MINMAXINFO mmi = qv::QueryMinMax(h);
            pos->cx = std::clamp<int>(pos->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
            pos->cy = std::clamp<int>(pos->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        constexpr UINT kNoClientSize = 0x0800;
        constexpr UINT kNoClientMove = 0x1000;
        if (!(pos->flags & kNoClientMove))
            SendMessage(h, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // w is looked up again because the WM_MOVE handler may have destroyed the window.
        if ((w = wm.FindLive(h)) && !(pos->flags & kNoClientSize)) {
            UINT type = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
            SendMessage(h, WM_SIZE, type, MAKELPARAM(w->client.Width(), w->client.Height()));
        }
        return 0;
    }
    case WM_SETREDRAW:
        // When redraw is turned back on, a pending paint repaints the frame as well.
        w->noRedraw = !wParam;
        if (wParam && wm.NeedsPaint(w)) wm.InvalidateFrame(w);
        return 0;
    case WM_SETICON: {
        HICON old = wParam ? w->iconBig : w->iconSmall;
        (wParam ? w->iconBig : w->iconSmall) = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam ? w->iconBig : w->iconSmall);
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Children pass these messages up to their parent, while top-level windows drop them.
        if (w->parent && (w->style & WS_CHILD)) return SendMessage(w->parent->handle, message, wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
        // Static controls, buttons, dialogs, message boxes and scroll bars get the face colour.
        // Edit controls and list boxes below get the window colour.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default: return 0;
    }
}

// A parentless 1000x1000 probe with the given styles measures the non-client thickness on each
// side, scroll bars included, and the rect is grown by it. Example: a thick frame with a caption
// gives client (4,23,996,996), so the rect grows by 4, 23, 4 and 4.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    qv::NcLayout l = qv::Layout(&probe, 1000, 1000);
    rect->left -= l.client.left;
    rect->top -= l.client.top;
    rect->right += 1000 - l.client.right;
    rect->bottom += 1000 - l.client.bottom;
    return TRUE;
}

// The region is ignored; only rect is used. The steps run in order: invalidate, frame, validate,
// then children with the same flags, though only when invalidating, then the immediate update.
BOOL RedrawWindow(HWND h, const RECT* rect, HRGN, UINT flags) {
    auto& wm = WindowManager::Get();
    Window* w = wm.FindLive(h);
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(h, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_FRAME) wm.InvalidateFrame(w);
    if (flags & RDW_VALIDATE) ValidateRect(h, rect);
    if ((flags & RDW_ALLCHILDREN) && (flags & RDW_INVALIDATE))
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) RedrawWindow(c, nullptr, nullptr, flags);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (flags & RDW_ALLCHILDREN) wm.UpdateTree(h);
        else UpdateWindow(h);
    }
    return TRUE;
}

BOOL InvalidateRgn(HWND h, HRGN region, BOOL erase) {
    // Without a region, the whole client is invalidated. Otherwise it is the region's bounding
    // box, which may cover more than the region itself.
    if (!region) return InvalidateRect(h, nullptr, erase);
    RECT box;
    GetRgnBox(region, &box);
    return InvalidateRect(h, &box, erase);
}
