// The classic look of the common controls (list and tree views, headers, tabs), drawn in one place
// from the system colours, so that their parts look alike and change together.
#pragma once

#include "platform/base/CRect.h"
#include "platform/gdi/GdiDefs.h"

class CDC;

namespace qv {

class CommonPainter {
public:
    // The colours of a highlighted item: the highlight while the control has the focus, the face
    // colour when the selection is only kept on show.
    static COLORREF SelectionBack(bool focused);
    static COLORREF SelectionText(bool focused);

    static void Fill(CDC& dc, const CRect& r, COLORREF c);
    // A header item: a raised button face, pressed while the mouse holds it.
    static void HeaderItem(CDC& dc, const CRect& r, bool pressed);
    // A check box square (13 x 13 at most) centred in r, ticked or not.
    static void CheckBox(CDC& dc, const CRect& r, bool checked);
    // The plus or minus box of a tree node, 9 x 9 around the point.
    static void TreeButton(CDC& dc, CPoint centre, bool expanded);
    // A dotted horizontal or vertical line, the dots on even coordinates.
    static void DottedLine(CDC& dc, int x1, int y1, int x2, int y2, COLORREF c);
    // A tab: raised on the top, left and right; the selected one stands out and joins the pane.
    static void Tab(CDC& dc, const CRect& r, bool selected);
    // The pane under the tabs: a raised frame with the face colour inside.
    static void TabPane(CDC& dc, const CRect& r);
    static void FocusRect(CDC& dc, const CRect& r);
    // A small button with a left or right pointing arrow, grey when it cannot be used.
    static void ArrowButton(CDC& dc, const CRect& r, bool right, bool enabled);
};

}  // namespace qv
