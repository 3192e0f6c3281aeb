// The classic desktop look of every control, drawn in one place over CDC with the system colours
// (GetSysColor). Controls ask it for their parts; changing the look means changing this file only.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CDC.h"

namespace qv {

class StylePainter {
public:
    // A push button's face and border; `isDefault` adds the dark outer line of the default button.
    static void PaintButton(CDC& dc, const CRect& rect, bool pressed, bool isDefault, bool enabled);
    // The 13 x 13 box of a check box: unchecked, checked (BST_CHECKED) or indeterminate.
    static void PaintCheckBox(CDC& dc, const CRect& box, int state, bool pressed, bool enabled);
    // The 12 x 12 round box of a radio button.
    static void PaintRadioButton(CDC& dc, const CRect& box, bool checked, bool pressed, bool enabled);
    // An etched frame whose top line runs through the middle of the caption, the caption left clear.
    static void PaintGroupBox(CDC& dc, const CRect& rect, const CString& caption, bool enabled);
    // A label; disabled text is drawn embossed, as the classic look does.
    static void PaintLabel(CDC& dc, const CString& text, CRect rect, UINT format, bool enabled);
    static void PaintFocusRect(CDC& dc, const CRect& rect);
    // The progress bar's trough content: blocks or one smooth bar over `fraction` (0..1) of the width.
    static void PaintProgress(CDC& dc, const CRect& rect, double fraction, bool smooth, bool vertical,
                              COLORREF bar, COLORREF background);
    // The arrow button of a combo box or a scroll bar; `direction` 0 up, 1 down, 2 left, 3 right.
    static void PaintArrowButton(CDC& dc, const CRect& rect, int direction, bool pressed, bool enabled);
    static void PaintArrow(CDC& dc, const CRect& rect, int direction, COLORREF colour);
    // The track of a scroll bar: the light checked pattern of the classic look.
    static void PaintScrollTrack(CDC& dc, const CRect& rect);
    // A sunken two-line border, the look of an edit field; returns the inside.
    static CRect PaintSunkenBorder(CDC& dc, const CRect& rect);
    // A selected list row: highlight colour, or a plain row; the text in the matching colour.
    static void PaintListRow(CDC& dc, const CRect& rect, const CString& text, bool selected, bool focused,
                             bool enabled);
    // The 32 x 32 icon of a message box for its MB_ICON... kind: error, question, warning, information.
    static void PaintMessageIcon(CDC& dc, const CRect& rect, UINT iconKind);
    // A tooltip: the info colours, a thin dark border, the text (wrapped when asked).
    static void PaintToolTip(CDC& dc, const CRect& rect, const CString& text, COLORREF back, COLORREF fore, bool wrap);
    // One row of a popup menu: a separator, or the text with its check mark, its right-hand part
    // after a tab, and the arrow of a cascade; the hot row in the highlight colours.
    static void PaintMenuItem(CDC& dc, const CRect& rect, const CString& text, bool separator, bool hot, bool enabled,
                              bool checked, bool cascade);
    // A grid cell: its background (the highlight when selected), the text inset by kGridTextMargin
    // in the format given, and the grid lines on its right and bottom edges.
    static void PaintGridCell(CDC& dc, const CRect& rect, const CString& text, UINT format, bool selected);
    // A fixed (header) cell of a grid: a raised face; `sortArrow` 0 none, 1 ascending, 2 descending.
    static void PaintGridFixedCell(CDC& dc, const CRect& rect, const CString& text, UINT format, int sortArrow);
    // Where the grid has no cells: the application workspace colour.
    static void PaintGridBackground(CDC& dc, const CRect& rect);
    // Fixed sizes of the look.
    static constexpr int kGridTextMargin = 3;
    static constexpr int kCheckSize = 13;
    static constexpr int kTextGap = 4;
};

}  // namespace qv
