/*
 * Draws the classic parts of the common controls through CDC. Each part is one static function
 * that takes a DC and a rectangle or point and keeps no state. Colours come from GetSysColor at
 * each call, so a change of system colours shows at the next paint. Raised parts share one
 * two-ring frame: light top-left and darkest bottom-right on the outside, then face and shadow one
 * pixel in.
 */
#include "platform/controls/CommonPainter.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <algorithm>

namespace qv {

COLORREF CommonPainter::SelectionBack(bool focused) { return GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE); }
COLORREF CommonPainter::SelectionText(bool focused) { return GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT); }

void CommonPainter::Fill(CDC& dc, const CRect& r, COLORREF c) { dc.FillSolidRect(&r, c); }

void CommonPainter::HeaderItem(CDC& dc, const CRect& r, bool pressed) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    if (pressed) {
        // When pressed, one flat shadow ring replaces both rings, so the face looks pushed in.
        dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    CRect e = r;
    dc.Draw3dRect(&e, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    e.DeflateRect(1, 1);
    dc.Draw3dRect(&e, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
}

void CommonPainter::CheckBox(CDC& dc, const CRect& r, bool checked) {
    // Example: a 20 x 10 rect gives a 10-pixel box at left + 5, top + 0. Below 5 pixels nothing is
    // drawn at all.
    int side = std::min(13, std::min(r.Width(), r.Height()));
    if (side < 5) return;
    CRect box(r.left + (r.Width() - side) / 2, r.top + (r.Height() - side) / 2, 0, 0);
    box.right = box.left + side;
    box.bottom = box.top + side;
    Fill(dc, box, GetSysColor(COLOR_WINDOW));
    dc.Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect in = box;
    in.DeflateRect(1, 1);
    dc.Draw3dRect(&in, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    if (!checked) return;
    // The classic tick: three pixels thick, down then up.
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // The tick is 7 columns wide, centred in the inner square and moved two rows down.
    int x = in.left + (in.Width() - 7) / 2, y = in.top + (in.Height() - 7) / 2 + 2;
    for (int i = 0; i < 7; ++i) {
        // Column tops run y, y+1, y+2, then y+1 down to y-2: three columns going down and four
        // going up, each 3 pixels tall.
        int top = i < 3 ? y + i : y + 4 - i;
        for (int k = 0; k < 3; ++k) dc.SetPixel(x + i, top + k, ink);
    }
}

void CommonPainter::TreeButton(CDC& dc, CPoint c, bool expanded) {
    // Right and bottom are exclusive, so the box spans c - 4 to c + 4, which is 9 pixels.
    CRect box(c.x - 4, c.y - 4, c.x + 5, c.y + 5);
    Fill(dc, box, GetSysColor(COLOR_WINDOW));
    HBRUSH frame = GetSysColorBrush(COLOR_BTNSHADOW);
    FrameRect(dc.m_hDC, &box, frame);
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    for (int x = c.x - 2; x <= c.x + 2; ++x) dc.SetPixel(x, c.y, ink);
    // The 5-pixel minus is always drawn; the vertical stroke turns it into a plus when the node is
    // collapsed.
    if (!expanded)
        for (int y = c.y - 2; y <= c.y + 2; ++y) dc.SetPixel(c.x, y, ink);
}

void CommonPainter::DottedLine(CDC& dc, int x1, int y1, int x2, int y2, COLORREF c) {
    // The pixels whose x + y is even, in one patterned fill from the first of them.
    CRect line = y1 == y2 ? CRect(std::min(x1, x2), y1, std::max(x1, x2) + 1, y1 + 1)
                          : CRect(x1, std::min(y1, y2), x1 + 1, std::max(y1, y2) + 1);
    // Example: a line from (3, 4) to (9, 4) starts at x = 4 because 3 + 4 is odd. A one-pixel line
    // that this shift empties draws nothing.
    if ((line.left + line.top) & 1) (y1 == y2 ? line.left : line.top) += 1;
    if (line.IsRectEmpty()) return;
    qv::FillChecker(dc.m_hDC, &line, c, CLR_NONE);
}

void CommonPainter::Tab(CDC& dc, const CRect& r, bool selected) {
    CRect t = r;
    // Unselected tabs start 2 pixels lower, so the selected one stands taller.
    if (!selected) t.top += 2;
    // The face fill has no bottom edge, so the tab runs into the pane below.
    Fill(dc, CRect(t.left + 1, t.top + 1, t.right - 1, t.bottom), GetSysColor(COLOR_BTNFACE));
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    dc.FillSolidRect(t.left, t.top + 2, 1, t.Height() - 2, hi);
    // Single pixels cut the top corners diagonally.
    dc.SetPixel(t.left + 1, t.top + 1, hi);
    dc.FillSolidRect(t.left + 2, t.top, t.Width() - 4, 1, hi);
    dc.SetPixel(t.right - 2, t.top + 1, dark);
    dc.FillSolidRect(t.right - 1, t.top + 2, 1, t.Height() - 2, dark);
    dc.FillSolidRect(t.right - 2, t.top + 2, 1, t.Height() - 2, shadow);
}

void CommonPainter::TabPane(CDC& dc, const CRect& r) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    CRect e = r;
    dc.Draw3dRect(&e, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    e.DeflateRect(1, 1);
    dc.Draw3dRect(&e, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
}

void CommonPainter::FocusRect(CDC& dc, const CRect& r) { dc.DrawFocusRect(&r); }

void CommonPainter::ArrowButton(CDC& dc, const CRect& r, bool right, bool enabled) {
    HeaderItem(dc, r, false);
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    CPoint c = r.CenterPoint();
    // A solid triangle four pixels deep, pointing the way the row moves.
    for (int k = 0; k < 4; ++k) {
        // Columns shrink from 7 pixels to 1 away from the base. A right-pointing arrow runs from
        // c.x - 2 to c.x + 1; a left-pointing one is the mirror image.
        int x = right ? c.x - 2 + k : c.x + 1 - k;
        dc.FillSolidRect(x, c.y - 3 + k, 1, 7 - 2 * k, ink);
    }
}

}  // namespace qv
