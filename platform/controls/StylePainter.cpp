/*
 * Draws the classic look of each control part directly onto a CDC, reading colours from
 * GetSysColor at paint time so a change of system colours shows on the next paint. Every painter
 * is a static method with no shared state: callers pass the device context, the rectangle and
 * state flags, and the methods that change the pen, brush, font, text colour or background mode
 * put them back before returning. Some painters build on others: PaintArrowButton uses PaintButton
 * and PaintArrow, PaintGroupBox uses PaintLabel, and the grid header uses PaintArrow. The two
 * file-local helpers, Sys and Line, carry most of the colour lookups and single strokes.
 */
#include "platform/controls/StylePainter.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiApi.h"

namespace qv {

namespace {

// Reads the system colour again on every call, so painting always follows the current colour
// scheme; nothing is cached.
COLORREF Sys(int index) { return GetSysColor(index); }

// Draws one line with a temporary one-pixel solid pen. The previous pen is selected back before
// the local pen goes out of scope, so the caller's DC keeps its pen and no destroyed pen stays
// selected.
void Line(CDC& dc, int x1, int y1, int x2, int y2, COLORREF c) {
    CPen pen(PS_SOLID, 1, c);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(old);
}

}  // namespace

// Every face starts as a flat fill, then borders are drawn inward one pixel at a time, each
// DeflateRect moving the next ring inside the previous one. Draw3dRect takes the top-left colour
// first and the bottom-right colour second, so a highlight-then-dark pair reads as raised.
void StylePainter::PaintButton(CDC& dc, const CRect& rect, bool pressed, bool isDefault, bool enabled) {
    CRect r = rect;
    dc.FillSolidRect(&r, Sys(COLOR_BTNFACE));
    // The dark outer ring marks the default button only while it is enabled; a disabled default
    // button looks like any other.
    if (isDefault && enabled) {
        dc.Draw3dRect(&r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DDKSHADOW));
        r.DeflateRect(1, 1);
    }
    // A pressed button gets a single flat shadow ring and no inner bevel, so it reads as pushed in
    // rather than raised.
    if (pressed) {
        dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
        return;
    }
    // The raised look comes from two rings: highlight over dark shadow outside, light over shadow
    // inside. For a 75 x 23 rect the inner ring lies in 73 x 21, or in 71 x 19 when the default
    // ring took the outer pixel.
    dc.Draw3dRect(&r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNSHADOW));
}

// Draws the same two-ring sunken well as PaintSunkenBorder, then fills the 9 x 9 inside of a 13 x
// 13 box. Any state other than BST_UNCHECKED draws a tick, so checked and indeterminate differ
// only in colour.
void StylePainter::PaintCheckBox(CDC& dc, const CRect& box, int state, bool pressed, bool enabled) {
    CRect r = box;
    dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
    r.DeflateRect(1, 1);
    // The well turns face-grey while pressed, when disabled, or for the indeterminate state, so
    // those cases read as not editable.
    bool grey = pressed || !enabled || state == BST_INDETERMINATE;
    dc.FillSolidRect(&r, Sys(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state == BST_UNCHECKED) return;
    // The tick is grey for indeterminate or disabled boxes and in window text colour otherwise.
    COLORREF mark = Sys(state == BST_INDETERMINATE || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    // The tick: three pixels thick, from the left middle down to the bottom third and up to the right.
    int x = r.left + 1, y = r.top + 3;
    // Each pass draws both strokes one pixel lower, giving the tick its three-pixel thickness. For
    // a box at (0,0) the inner rect starts at (2,2), so x is 3 and y is 5, and the first pass runs
    // from (3,7) to (5,9) and then up to (10,4).
    for (int k = 0; k < 3; ++k) {
        Line(dc, x, y + 2 + k, x + 2, y + 4 + k, mark);
        Line(dc, x + 2, y + 4 + k, x + 7, y - 1 + k, mark);
    }
}

// The ring is always 12 x 12 at the box's top-left corner, whatever size `box` has. One Ellipse
// call draws the outline with the shadow pen and fills it with the face brush, then highlight
// strokes are laid over the lower and right part of the outline.
void StylePainter::PaintRadioButton(CDC& dc, const CRect& box, bool checked, bool pressed, bool enabled) {
    CRect r(box.left, box.top, box.left + 12, box.top + 12);
    CBrush face(Sys(pressed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    CPen shadow(PS_SOLID, 1, Sys(COLOR_BTNSHADOW));
    // Both previous objects are kept so they can be selected back before the local pens and
    // brushes are destroyed at the end of the function.
    CPen* oldPen = dc.SelectObject(&shadow);
    CBrush* oldBrush = dc.SelectObject(&face);
    dc.Ellipse(&r);
    CPen light(PS_SOLID, 1, Sys(COLOR_BTNHIGHLIGHT));
    dc.SelectObject(&light);
    // The lower right half of the ring catches the light.
    dc.MoveTo(r.left + 3, r.bottom - 1);
    dc.LineTo(r.left + 8, r.bottom - 1);
    dc.MoveTo(r.right - 1, r.top + 3);
    dc.LineTo(r.right - 1, r.top + 8);
    dc.MoveTo(r.left + 8, r.bottom - 2);
    dc.LineTo(r.right - 2, r.top + 8);
    if (checked) {
        // The dot is a 5 x 5 ellipse four pixels in from the ring, drawn with the null stock pen
        // so it has no outline.
        CBrush dot(Sys(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
        dc.SelectObject(&dot);
        dc.SelectStockObject(NULL_PEN);
        dc.Ellipse(r.left + 4, r.top + 4, r.left + 9, r.top + 9);
        // The dot brush lives only inside this block, so the old brush is put back before the dot
        // brush is destroyed; the restore at the end covers the face brush in the unchecked case.
        dc.SelectObject(oldBrush);
    }
    // Restoring the pen also deselects whichever pen is current, the stock null pen or the local
    // light pen.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The caption's text height comes from the font already selected in `dc`, so the caller must
// select the control's font first.
void StylePainter::PaintGroupBox(CDC& dc, const CRect& rect, const CString& caption, bool enabled) {
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    CRect frame = rect;
    frame.top += tm.tmHeight / 2;
    CRect edge = frame;
    dc.DrawEdge(&edge, EDGE_ETCHED, BF_RECT);
    if (caption.IsEmpty()) return;
    CSize ext = dc.GetTextExtent(caption);
    // The label box starts 8 pixels in, spans the caption width plus 4 pixels of padding, and
    // stops 2 pixels short of the right edge for long captions.
    CRect label(rect.left + 8, rect.top, rect.left + 8 + ext.cx + 4, rect.top + tm.tmHeight);
    if (label.right > rect.right - 2) label.right = rect.right - 2;
    // Filling with the DC's background colour erases the etched line behind the caption before the
    // text goes on.
    dc.FillSolidRect(&label, dc.GetBkColor());
    // The 2-pixel shift centres the text in the padded box, leaving 2 pixels of cleared line on
    // each side.
    label.left += 2;
    PaintLabel(dc, caption, label, DT_LEFT | DT_SINGLELINE | DT_NOCLIP, enabled);
}

// Disabled text is drawn twice: first in the highlight colour one pixel down and right, then in
// grey text colour at `rect`, which leaves a light edge below and right of each stroke.
// Transparent mode stops DrawText from filling its box, and both the mode and the text colour are
// put back afterwards.
void StylePainter::PaintLabel(CDC& dc, const CString& text, CRect rect, UINT format, bool enabled) {
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColour = dc.GetTextColor();
    if (!enabled) {
        CRect emboss = rect;
        emboss.OffsetRect(1, 1);
        dc.SetTextColor(Sys(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, &emboss, format);
        dc.SetTextColor(Sys(COLOR_GRAYTEXT));
    }
    dc.DrawText(text, &rect, format);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

void StylePainter::PaintFocusRect(CDC& dc, const CRect& rect) { dc.DrawFocusRect(&rect); }

// A `fraction` at or below zero leaves only the background, and a fraction above one is capped at
// one. The bar is drawn inside a one-pixel margin of `rect`, filling from the left, or from the
// bottom when `vertical`.
void StylePainter::PaintProgress(CDC& dc, const CRect& rect, double fraction, bool smooth, bool vertical,
                                 COLORREF bar, COLORREF background) {
    dc.FillSolidRect(&rect, background);
    if (fraction <= 0) return;
    if (fraction > 1) fraction = 1;
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    int length = vertical ? inner.Height() : inner.Width();
    // Rounded to the nearest pixel: an inner length of 100 and a fraction of 0.456 give 46 filled
    // pixels.
    int filled = static_cast<int>(length * fraction + 0.5);
    if (smooth) {
        CRect r = inner;
        if (vertical) r.top = r.bottom - filled;
        else r.right = r.left + filled;
        dc.FillSolidRect(&r, bar);
        return;
    }
    // Blocks two thirds of the bar's thickness wide, with a two-pixel gap, as the classic bar.
    int thickness = vertical ? inner.Width() : inner.Height();
    // Blocks are never narrower than two pixels: a thickness of 18 gives 12-pixel blocks, and a
    // thickness of 3 gives 2.
    int block = thickness * 2 / 3 > 2 ? thickness * 2 / 3 : 2;
    // Blocks are whole, so the last one can reach past `filled`. With length 100, block 12 and
    // filled 46, blocks start at 0, 14, 28 and 42, and the last covers 42 to 54; `end` only stops
    // a block at the trough's end.
    for (int at = 0; at < filled; at += block + 2) {
        int end = at + block < length ? at + block : length;
        CRect r = inner;
        // Vertical blocks are counted up from the inner bottom edge.
        if (vertical) { r.bottom = inner.bottom - at; r.top = inner.bottom - end; }
        else { r.left = inner.left + at; r.right = inner.left + end; }
        dc.FillSolidRect(&r, bar);
    }
}

// Draws a small solid triangle of four one-pixel lines around the centre of `rect`. Up (0) widens
// by a pixel on each side with each line down from the tip, down (1) narrows as it goes down, and
// left (2) and right (3) do the same in columns. Any value other than 0, 1 or 2 draws a right
// arrow.
void StylePainter::PaintArrow(CDC& dc, const CRect& rect, int direction, COLORREF colour) {
    CPoint c = rect.CenterPoint();
    for (int k = 0; k < 4; ++k) {
        switch (direction) {
        case 0: Line(dc, c.x - k, c.y - 2 + k, c.x + k + 1, c.y - 2 + k, colour); break;
        case 1: Line(dc, c.x - 3 + k, c.y - 1 + k, c.x + 4 - k, c.y - 1 + k, colour); break;
        case 2: Line(dc, c.x - 2 + k, c.y - k, c.x - 2 + k, c.y + k + 1, colour); break;
        default: Line(dc, c.x - 1 + k, c.y - 3 + k, c.x - 1 + k, c.y + 4 - k, colour); break;
        }
    }
}

void StylePainter::PaintArrowButton(CDC& dc, const CRect& rect, int direction, bool pressed, bool enabled) {
    PaintButton(dc, rect, pressed, false, enabled);
    CRect r = rect;
    // Shifting the glyph one pixel down and right, together with the pressed face, makes the arrow
    // look pushed in.
    if (pressed) r.OffsetRect(1, 1);
    PaintArrow(dc, r, direction, Sys(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

void StylePainter::PaintScrollTrack(CDC& dc, const CRect& rect) {
    // Half way between the face and the highlight, as the dithered classic track reads from afar.
    COLORREF face = Sys(COLOR_BTNFACE), light = Sys(COLOR_BTNHIGHLIGHT);
    // Averages each channel with truncation: a face of (192,192,192) and a white highlight give
    // (223,223,223).
    dc.FillSolidRect(&rect, RGB((GetRValue(face) + GetRValue(light)) / 2, (GetGValue(face) + GetGValue(light)) / 2,
                                (GetBValue(face) + GetBValue(light)) / 2));
}

// Shadow over highlight outside and dark shadow over light inside read as sunken. The returned
// rect is two pixels smaller on each side, so (0,0,100,20) gives (2,2,98,18) for the caller's
// content.
CRect StylePainter::PaintSunkenBorder(CDC& dc, const CRect& rect) {
    CRect r = rect;
    dc.Draw3dRect(&r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
    r.DeflateRect(1, 1);
    return r;
}

void StylePainter::PaintListRow(CDC& dc, const CRect& rect, const CString& text, bool selected, bool focused,
                                bool enabled) {
    COLORREF back = Sys(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // A disabled row's text is grey even when the row is selected, while its background still
    // shows the highlight.
    COLORREF fore = Sys(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    dc.FillSolidRect(&rect, back);
    CRect t = rect;
    // Text starts two pixels in and is centred vertically on one line; DT_NOPREFIX keeps an
    // ampersand literal.
    t.left += 2;
    int mode = dc.SetBkMode(TRANSPARENT);
    COLORREF old = dc.SetTextColor(fore);
    dc.DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(old);
    dc.SetBkMode(mode);
    // The focus rectangle covers the whole row and is drawn last so it sits over the text.
    if (focused) dc.DrawFocusRect(&rect);
}

// Only the right and bottom edges get a line, so neighbouring cells share one line between them
// instead of drawing two.
void StylePainter::PaintGridCell(CDC& dc, const CRect& rect, const CString& text, UINT format, bool selected) {
    dc.FillSolidRect(&rect, Sys(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Grid lines in the face colour: light enough to read past, dark enough to see the cells.
    const COLORREF line = Sys(COLOR_BTNFACE);
    Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom, line);
    Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, line);
    if (text.IsEmpty()) return;
    CRect t = rect;
    // The text is inset by kGridTextMargin (3) on the left, one more on the right, one pixel at
    // the top and two at the bottom, the same as PaintGridFixedCell, so header and body text line
    // up.
    t.DeflateRect(kGridTextMargin, 1, kGridTextMargin + 1, 2);
    int mode = dc.SetBkMode(TRANSPARENT);
    COLORREF old = dc.SetTextColor(Sys(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.DrawText(text, &t, format);
    dc.SetTextColor(old);
    dc.SetBkMode(mode);
}

void StylePainter::PaintGridFixedCell(CDC& dc, const CRect& rect, const CString& text, UINT format, int sortArrow) {
    CRect r = rect;
    dc.FillSolidRect(&r, Sys(COLOR_BTNFACE));
    dc.Draw3dRect(&r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
    CRect t = rect;
    t.DeflateRect(kGridTextMargin, 1, kGridTextMargin + 1, 2);
    // A `sortArrow` of 1 draws an up arrow; any other nonzero value draws a down arrow.
    if (sortArrow) {
        // The arrow sits at the right end; the text keeps clear of it.
        CRect a(t.right - 9, rect.top + (rect.Height() - 5) / 2, t.right, rect.top + (rect.Height() - 5) / 2 + 5);
        PaintArrow(dc, a, sortArrow == 1 ? 0 : 1, Sys(COLOR_BTNSHADOW));
        // Eleven pixels: the 9-pixel arrow box plus a 2-pixel gap before the text.
        t.right -= 11;
    }
    if (text.IsEmpty()) return;
    int mode = dc.SetBkMode(TRANSPARENT);
    COLORREF old = dc.SetTextColor(Sys(COLOR_BTNTEXT));
    dc.DrawText(text, &t, format);
    dc.SetTextColor(old);
    dc.SetBkMode(mode);
}

void StylePainter::PaintGridBackground(CDC& dc, const CRect& rect) { dc.FillSolidRect(&rect, Sys(COLOR_APPWORKSPACE)); }

void StylePainter::PaintToolTip(CDC& dc, const CRect& rect, const CString& text, COLORREF back, COLORREF fore, bool wrap) {
    dc.FillSolidRect(&rect, back);
    // Passing the same colour for both sides of Draw3dRect makes a flat one-pixel frame.
    dc.Draw3dRect(&rect, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
    CRect t = rect;
    t.DeflateRect(4, 3);
    CString shown = text;
    // Tabs become four spaces before drawing, since the format below has no DT_EXPANDTABS.
    shown.Replace(u"\t", u"    ");
    int mode = dc.SetBkMode(TRANSPARENT);
    COLORREF old = dc.SetTextColor(fore);
    dc.DrawText(shown, &t, DT_LEFT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : 0));
    dc.SetTextColor(old);
    dc.SetBkMode(mode);
}

// The layout is fixed: the check mark lives in the 20 pixels at the left, the cascade arrow in the
// 16 at the right, and the text between them.
void StylePainter::PaintMenuItem(CDC& dc, const CRect& rect, const CString& text, bool separator, bool hot,
                                 bool enabled, bool checked, bool cascade) {
    if (separator) {
        // The separator is a 2-pixel-high strip centred vertically and inset one pixel on each
        // side; only its top etched edge is drawn.
        CRect line(rect.left + 1, rect.top + rect.Height() / 2 - 1, rect.right - 1, rect.top + rect.Height() / 2 + 1);
        dc.DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    bool highlight = hot && enabled;
    // A hot row is filled with the highlight even when disabled. Its text is then grey on
    // highlight, and the emboss below is skipped.
    if (hot) dc.FillSolidRect(&rect, Sys(COLOR_HIGHLIGHT));
    COLORREF fore = !enabled ? Sys(COLOR_GRAYTEXT) : highlight || hot ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_MENUTEXT);
    int mode = dc.SetBkMode(TRANSPARENT);
    COLORREF old = dc.SetTextColor(fore);
    CRect t(rect.left + 20, rect.top, rect.right - 16, rect.bottom);
    // Text after the first tab is the right-aligned part: for Open, a tab, then Ctrl+O, Open goes
    // at the left and Ctrl+O at the right, both in the same rect.
    int tab = text.Find(u'\t');
    CString left = tab >= 0 ? text.Left(tab) : text;
    if (!enabled && !hot) {
        CRect emboss = t;
        emboss.OffsetRect(1, 1);
        dc.SetTextColor(Sys(COLOR_BTNHIGHLIGHT));
        dc.DrawText(left, &emboss, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(fore);
    }
    dc.DrawText(left, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (tab >= 0) dc.DrawText(text.Mid(tab + 1), &t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (checked) {
        // The check mark uses the same two-stroke, three-pass tick as PaintCheckBox, drawn in the
        // text colour inside a 9 x 9 box centred vertically.
        CRect box(rect.left + 4, rect.top + (rect.Height() - 9) / 2, rect.left + 13, rect.top + (rect.Height() - 9) / 2 + 9);
        for (int k = 0; k < 3; ++k) {
            Line(dc, box.left, box.top + 3 + k, box.left + 2, box.top + 5 + k, fore);
            Line(dc, box.left + 2, box.top + 5 + k, box.left + 7, box.top + k, fore);
        }
    }
    if (cascade) PaintArrow(dc, CRect(rect.right - 14, rect.top, rect.right - 4, rect.bottom), 3, fore);
    dc.SetTextColor(old);
    dc.SetBkMode(mode);
}

// The symbol is always 32 x 32 at the top-left of `rect`. MB_ICONHAND gets a red disc with a
// cross, MB_ICONQUESTION a blue disc, and MB_ICONEXCLAMATION a yellow triangle. Every other value,
// information included, gets the blue disc with an i.
void StylePainter::PaintMessageIcon(CDC& dc, const CRect& rect, UINT iconKind) {
    CRect r(rect.left, rect.top, rect.left + 32, rect.top + 32);
    COLORREF fill;
    const char16_t* glyph;
    bool triangle = false;
    switch (iconKind) {
    case MB_ICONHAND: fill = RGB(204, 32, 32); glyph = u"×"; break;
    case MB_ICONQUESTION: fill = RGB(40, 90, 200); glyph = u"?"; break;
    case MB_ICONEXCLAMATION: fill = RGB(240, 200, 0); glyph = u"!"; triangle = true; break;
    default: fill = RGB(40, 90, 200); glyph = u"i"; break;
    }
    CBrush brush(fill);
    // The outline is a darker shade matching the fill: brown for the triangle and dark blue for
    // the discs.
    CPen outline(PS_SOLID, 1, triangle ? RGB(120, 90, 0) : RGB(20, 40, 100));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&outline);
    if (triangle) {
        POINT points[] = {{r.left + 16, r.top + 1}, {r.right - 1, r.bottom - 3}, {r.left, r.bottom - 3}};
        dc.Polygon(points, 3);
    } else {
        dc.Ellipse(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    LOGFONT lf{};
    // A negative height asks GDI for a character height of 22 pixels rather than a cell height.
    lf.lfHeight = -22;
    lf.lfWeight = FW_BOLD;
    CString face(u"Arial");
    // The name is copied one character at a time and capped at LF_FACESIZE - 1, so the zero left
    // by `lf{}` stays as the terminator.
    for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    HFONT font = CreateFontIndirect(&lf);
    // The raw HDC is used because the font is an HFONT created here. It is selected back out
    // before DeleteObject, since a font still selected in a DC must not be deleted.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), font);
    int mode = dc.SetBkMode(TRANSPARENT);
    COLORREF colour = dc.SetTextColor(triangle ? RGB(0, 0, 0) : RGB(255, 255, 255));
    CRect text = r;
    // The triangle's symbol moves 6 pixels down into its wider lower part.
    if (triangle) text.top += 6;
    dc.DrawText(glyph, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(colour);
    dc.SetBkMode(mode);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    DeleteObject(font);
}

}  // namespace qv
