/*
 * Drives CListCtrl through the scripted user and checks what reaches the parent and what ends up
 * on screen. It covers notification order and item states on clicks, keys and programmatic
 * changes, check boxes, item rectangles and hit tests, header clicks and divider drags, and
 * scrolling by keys, scroll bar and wheel. It also checks column auto-sizing and the colours
 * painted for selections, owner-drawn rows and self-painted lists. The fixture creates a
 * NotifyParent window in SetUp; MakeReport then builds a two-column report in it and clears the
 * notices from building, so each test compares only what its own actions cause. RowPoint turns a
 * row index into a click point on its label.
 */
#include "CommonCtlTestSupport.h"

namespace qvtest {
namespace {

// An item that is both selected and focused, as a click leaves it.
constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

class ListViewTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(parent.Make());
    }
    // Columns are 120 and 80 pixels wide; rows read 行0, 行1, ... with sub-item text x and data 100
    // + i.
    void MakeReport(DWORD style = 0, DWORD ex = 0, int rows = 3) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | style, CRect(5, 5, 305, 205), &parent, 2000));
        list.SetExtendedStyle(ex);
        list.InsertColumn(0, u"名称", LVCFMT_LEFT, 120);
        list.InsertColumn(1, u"值", LVCFMT_RIGHT, 80);
        for (int i = 0; i < rows; ++i) {
            CString t;
            t.Format(u"行%d", i);
            list.InsertItem(i, t);
            list.SetItemText(i, 1, u"x");
            list.SetItemData(i, 100 + i);
        }
        // Pumping delivers what building queued, so that Clear drops it.
        qv::PumpMessages();
        parent.Clear();
    }
    // Centre of the row's label, which lies in the first column.
    CPoint RowPoint(int i) {
        CRect r;
        list.GetItemRect(i, &r, LVIR_LABEL);
        return r.CenterPoint();
    }
    NotifyParent parent;
    CListCtrl list;
};

TEST_F(ListViewTest, ClickSelectsAndNotifiesInWindowsOrder) {
    MakeReport(LVS_SINGLESEL | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    user.Click(&list, RowPoint(1));
    // The selection change comes before the click notice.
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
    // Takes the last item-changed notice, in case more than one is sent.
    const Notice* changed = &parent.notices[0];
    for (const auto& n : parent.notices)
        if (n.code == LVN_ITEMCHANGED) changed = &n;
    EXPECT_EQ(changed->item, 1);
    EXPECT_EQ(changed->changed, LVIF_STATE);
    EXPECT_EQ(changed->oldState, 0u);
    // Item 1 went from no state to selected and focused.
    EXPECT_EQ(changed->newState, kSelFocus);
    EXPECT_EQ(list.GetSelectionMark(), 1);
    EXPECT_EQ(list.GetFocus(), &list);

    parent.Clear();
    user.Click(&list, RowPoint(2));
    std::vector<std::tuple<int, UINT, UINT>> states;
    for (const auto& n : parent.notices)
        if (n.code == LVN_ITEMCHANGED) states.emplace_back(n.item, n.oldState, n.newState);
    // Moving to row 2 in a single-selection list: row 1 loses its selection, then its focus, and
    // only then does row 2 gain both.
    EXPECT_EQ(states, (std::vector<std::tuple<int, UINT, UINT>>{{1, kSelFocus, LVIS_FOCUSED}, {1, LVIS_FOCUSED, 0u}, {2, 0u, kSelFocus}}));
    EXPECT_EQ(parent.Codes().back(), NM_CLICK);
    POSITION pos = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
    // Exactly one row is selected, so the position is used up after it.
    EXPECT_EQ(pos, nullptr);
}

TEST_F(ListViewTest, DoubleClickAndEmptySpace) {
    MakeReport(LVS_SINGLESEL);
    user.DoubleClick(&list, RowPoint(0));
    auto codes = parent.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), NM_DBLCLK);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    parent.Clear();
    // y = 180 is below the three rows, in empty space.
    user.Click(&list, CPoint(100, 180));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
    // The change is reported for item -1; the selection is dropped while row 0 keeps the focus.
    EXPECT_EQ(parent.notices.back().item, -1);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.GetItemState(0, LVIS_FOCUSED), LVIS_FOCUSED);
}

TEST_F(ListViewTest, ProgrammaticStateAndCheckChangesNotify) {
    MakeReport(LVS_SINGLESEL, LVS_EX_CHECKBOXES);
    EXPECT_FALSE(list.GetCheck(0));
    list.SetCheck(0, TRUE);
    EXPECT_TRUE(list.GetCheck(0));
    ASSERT_EQ(parent.Codes(), (std::vector<UINT>{LVN_ITEMCHANGED}));
    // State image 1 is the empty box and 2 the checked one; INDEXTOSTATEIMAGEMASK shifts the index
    // into the state bits.
    EXPECT_EQ(parent.notices.back().oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(parent.notices.back().newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    parent.Clear();
    list.SetCheck(0, TRUE);   // no change, no notice
    EXPECT_TRUE(parent.Codes().empty());
    // Row 2 is selected and focused first, then row 1 is selected.
    list.SetItemState(2, kSelFocus, kSelFocus);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // A single-selection list lets the old selection go first.
    std::vector<std::pair<int, UINT>> seen;
    for (const auto& n : parent.notices)
        if (n.code == LVN_ITEMCHANGED) seen.emplace_back(n.item, n.newState & kSelFocus);
    EXPECT_EQ(seen, (std::vector<std::pair<int, UINT>>{{2, kSelFocus}, {2, LVIS_FOCUSED}, {1, LVIS_SELECTED}}));
    // A click on the check box turns it over without selecting.
    parent.Clear();
    CRect bounds;
    list.GetItemRect(2, &bounds, LVIR_BOUNDS);
    // Eight pixels into the row lands on the check box at its left end.
    user.Click(&list, CPoint(bounds.left + 8, bounds.CenterPoint().y));
    EXPECT_TRUE(list.GetCheck(2));
    // The selection stays on row 1 from before.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
}

TEST_F(ListViewTest, TextsDataRectsAndHitTests) {
    MakeReport(0, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetItemText(1, 0), CString(u"行1"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(u"x"));
    EXPECT_EQ(list.GetItemData(2), 102u);
    EXPECT_EQ(list.GetColumnWidth(1), 80);
    CRect label, bounds, icon;
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
    ASSERT_TRUE(list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &icon, LVIR_ICON));
    // The two column widths, 120 + 80.
    EXPECT_EQ(bounds.Width(), 200);
    // The label spans the first column only.
    EXPECT_EQ(label.right, 120);
    EXPECT_LE(icon.right, label.left);
    struct Case { CPoint p; int item; UINT flags; };
    const Case cases[] = {
        {label.CenterPoint(), 1, LVHT_ONITEMLABEL},
        {CPoint(150, label.CenterPoint().y), 1, LVHT_ONITEMLABEL},   // full-row select: sub-items answer
        {CPoint(250, label.CenterPoint().y), -1, LVHT_NOWHERE},       // past the last column
        {CPoint(50, 180), -1, LVHT_NOWHERE},
    };
    for (const auto& c : cases) {
        UINT flags = 0;
        // The point is printed with a failure so the failing case can be told apart.
        EXPECT_EQ(list.HitTest(c.p, &flags), c.item) << c.p.x << "," << c.p.y;
        EXPECT_EQ(flags, c.flags) << c.p.x << "," << c.p.y;
    }
    // There is no column 5, so the text is neither stored nor found.
    EXPECT_FALSE(list.SetItemText(1, 5, u"no such column"));
    EXPECT_EQ(list.GetItemText(1, 5), CString());
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemCount(), 2);
    // Deleting row 0 moves the others up by one.
    EXPECT_EQ(list.GetItemText(0, 0), CString(u"行1"));
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListViewTest, HeaderClickReachesTheParent) {
    MakeReport();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    CRect r;
    header->GetItemRect(1, &r);
    user.Click(header, r.CenterPoint());
    auto codes = parent.Codes();
    // The header reports its own click first, then the list turns it into a column click.
    ASSERT_EQ(codes, (std::vector<UINT>{HDN_ITEMCLICK, LVN_COLUMNCLICK}));
    // The clicked column is header item 1.
    EXPECT_EQ(parent.notices[0].item, 1);
}

TEST_F(ListViewTest, ScrollingKeepsTheFocusedRowInView) {
    MakeReport(LVS_SINGLESEL, 0, 60);
    EXPECT_EQ(list.GetTopIndex(), 0);
    int page = list.GetCountPerPage();
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 60);
    list.EnsureVisible(40, FALSE);
    // Row 40 becomes the last full row: with 10 rows a page the top would be 31.
    EXPECT_EQ(list.GetTopIndex(), 40 - page + 1);
    EXPECT_TRUE(list.GetStyle() & WS_VSCROLL);
    list.EnsureVisible(2, FALSE);
    // A row above the view is scrolled to the top.
    EXPECT_EQ(list.GetTopIndex(), 2);
    user.Click(&list, RowPoint(2));
    user.PressKey(VK_END);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 59);
    // End selects row 59 and scrolls so that it is the last visible row.
    EXPECT_EQ(list.GetTopIndex(), 60 - page);
    list.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

// Records each drawn item ID and fills the item's rectangle with a selection colour or white.
class DrawnList : public CListCtrl {
public:
    std::vector<int> drawn;
    // Called for each row because the list is created with LVS_OWNERDRAWFIXED.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        drawn.push_back(static_cast<int>(dis->itemID));
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(212, 222, 255) : RGB(255, 255, 255));
    }
};

TEST_F(ListViewTest, OwnerDrawnRowsAreDrawnByTheList) {
    DrawnList drawn;
    ASSERT_TRUE(drawn.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, CRect(5, 5, 205, 205), &parent, 2001));
    drawn.InsertColumn(0, u"值");
    drawn.SetColumnWidth(0, 190);
    drawn.InsertItem(0, u"a");
    drawn.InsertItem(1, u"b");
    drawn.SetItemState(1, kSelFocus, kSelFocus);
    qv::WindowImage image(parent.m_hWnd);
    CRect r;
    drawn.GetItemRect(1, &r, LVIR_BOUNDS);
    // Both rows have been drawn at least once by the time the image is taken.
    EXPECT_EQ(drawn.drawn.size() >= 2, true);
    CPoint p = r.CenterPoint();
    // The point is in list coordinates; the image is of the parent, so the point goes through
    // screen coordinates.
    drawn.ClientToScreen(&p);
    parent.ScreenToClient(&p);
    // Row 1 is selected, so its centre shows the selected fill.
    EXPECT_EQ(image.ClientPixel(p.x, p.y), RGB(212, 222, 255));
}

TEST_F(ListViewTest, IconViewArrangesItemsInRows) {
    CImageList images;
    ASSERT_TRUE(images.Create(48, 48, ILC_COLOR24 | ILC_MASK, 0, 4));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL, CRect(0, 0, 400, 300), &parent, 202));
    list.SetImageList(&images, LVSIL_NORMAL);
    // Icons are placed 100 pixels apart across and 90 down.
    list.SetIconSpacing(100, 90);
    for (int i = 0; i < 6; ++i) list.InsertItem(i, u"图", i);
    list.Arrange(LVA_ALIGNTOP);
    CRect a, b, e;
    list.GetItemRect(0, &a, LVIR_ICON);
    list.GetItemRect(1, &b, LVIR_ICON);
    list.GetItemRect(4, &e, LVIR_ICON);
    // Item 4 starts the second row right under item 0, so four items fit across the 400 pixel
    // width.
    EXPECT_EQ(b.left - a.left, 100);
    EXPECT_EQ(e.top - a.top, 90);
    EXPECT_EQ(e.left, a.left);
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(b.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMICON);
    user.Click(&list, b.CenterPoint());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
}

TEST_F(ListViewTest, SelectionShowsAsTheFocusAndStyleSay) {
    // Drawing is the behaviour here: the highlight while focused, the face colour when the list
    // keeps its selection on show, nothing otherwise.
    struct Case { DWORD style; bool focused; COLORREF expected; };
    const Case cases[] = {
        {LVS_SHOWSELALWAYS, true, GetSysColor(COLOR_HIGHLIGHT)},
        {LVS_SHOWSELALWAYS, false, GetSysColor(COLOR_BTNFACE)},
        {0, false, GetSysColor(COLOR_WINDOW)},
    };
    for (const auto& c : cases) {
        CListCtrl l;
        ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | c.style, CRect(5, 5, 205, 105), &parent, 2002));
        l.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        l.InsertColumn(0, u"值", LVCFMT_LEFT, 150);
        l.InsertItem(0, u"a");
        l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Focus moves to the parent in the unfocused cases, so the list draws its inactive
        // selection.
        if (c.focused) l.SetFocus();
        else parent.SetFocus();
        CRect r;
        l.GetItemRect(0, &r, LVIR_LABEL);
        // Three pixels in from the label's right end: inside the full-row highlight but past the
        // text.
        CPoint p(r.right - 3, r.CenterPoint().y);
        l.ClientToScreen(&p);
        parent.ScreenToClient(&p);
        qv::WindowImage image(parent.m_hWnd);
        EXPECT_EQ(image.ClientPixel(p.x, p.y), c.expected) << c.style << " " << c.focused;
        // Each case gets a fresh control, and destroying it leaves only the next case's list in
        // that place.
        l.DestroyWindow();
    }
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndSpaceTurnsTheCheck) {
    MakeReport(LVS_SINGLESEL, LVS_EX_CHECKBOXES);
    user.Click(&list, RowPoint(0));
    parent.Clear();
    user.PressKey(VK_DOWN);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    // The key is reported to the parent before the selection changes it causes.
    EXPECT_EQ(parent.Codes().front(), LVN_KEYDOWN);
    // Space turns the check of the focused row, row 1.
    user.PressKey(VK_SPACE);
    EXPECT_TRUE(list.GetCheck(1));
    user.PressKey(VK_HOME);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListViewTest, ScrollBarArrowAndWheelScrollRows) {
    MakeReport(LVS_SINGLESEL, 0, 40);
    CRect w;
    list.GetWindowRect(&w);
    CRect client;
    list.GetClientRect(&client);
    CPoint origin(0, 0);
    list.ClientToScreen(&origin);
    // The down arrow sits at the bottom of the vertical bar, right of the client area.
    CPoint arrow(origin.x + client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, origin.y + client.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2);
    // A click on the arrow scrolls by one row.
    user.ClickAt(arrow);
    EXPECT_EQ(list.GetTopIndex(), 1);
    // The wheel scrolls the list under the pointer, though the focus is elsewhere.
    ::SetFocus(nullptr);
    // One notch toward the user scrolls three rows, from top row 1 to 4.
    user.Wheel(list.m_hWnd, CPoint(50, 60), -WHEEL_DELTA);
    EXPECT_EQ(list.GetTopIndex(), 4);
    // Two notches back would be six rows, but the top stops at 0.
    user.Wheel(list.m_hWnd, CPoint(50, 60), WHEEL_DELTA * 2);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(ListViewTest, DraggingAHeaderDividerWidensTheColumn) {
    MakeReport();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect first;
    header->GetItemRect(0, &first);
    int y = first.CenterPoint().y;
    // Drags the divider 30 pixels to the right.
    user.Drag(header, CPoint(first.right, y), CPoint(first.right + 30, y));
    // 120 + 30.
    EXPECT_EQ(list.GetColumnWidth(0), 150);
    CRect label;
    list.GetItemRect(0, &label, LVIR_LABEL);
    // Row labels follow the new column width.
    EXPECT_EQ(label.right, 150);
    auto codes = parent.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ITEMCHANGED), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), HDN_ITEMCLICK), codes.end());   // a drag is no click
}

TEST_F(ListViewTest, ColumnWidthsFitTheirTexts) {
    MakeReport();
    list.SetItemText(0, 1, u"一段相当长的说明文字");
    list.SetColumnWidth(1, LVSCW_AUTOSIZE);
    int fitted = list.GetColumnWidth(1);
    EXPECT_GT(fitted, 80);
    // The fitted width is the text's width plus 12.
    EXPECT_EQ(fitted, list.GetStringWidth(u"一段相当长的说明文字") + 12);
    // The last column given the header's width fills the rest of the list.
    list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    CRect client;
    list.GetClientRect(&client);
    // The second column then reaches at least the right edge of the client area.
    EXPECT_GE(list.GetColumnWidth(0) + list.GetColumnWidth(1), client.Width());
}

TEST_F(ListViewTest, RightClickSelectsAndNotifies) {
    MakeReport(LVS_SINGLESEL);
    user.RightClick(&list, RowPoint(2));
    // A right click selects like a left click, then sends NM_RCLICK.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, NM_RCLICK}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

// A list that paints its items itself and leaves the background to the list, as thumbnail lists do.
class SelfPaintedList : public CListCtrl {
public:
    // Handles WM_PAINT itself with a red 10 x 10 square at (2, 2) and returns TRUE so that the
    // list's own painting is skipped; every other message goes to CListCtrl.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message != WM_PAINT) return CListCtrl::OnWndMsg(message, wParam, lParam, result);
        CPaintDC dc(this);
        dc.FillSolidRect(2, 2, 10, 10, RGB(255, 0, 0));
        if (result) *result = 0;
        return TRUE;
    }
};

TEST_F(ListViewTest, TheBackgroundIsErasedForListsThatPaintThemselves) {
    SelfPaintedList l;
    ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(5, 5, 105, 105), &parent, 2003));
    // A blue background, so that the erased area can be told from the square.
    l.SetBkColor(RGB(0, 0, 255));
    l.Invalidate();
    qv::WindowImage image(parent.m_hWnd);
    // The list sits at (5, 5) in the parent, so parent pixel (10, 10) is list pixel (5, 5), inside
    // the square.
    EXPECT_EQ(image.ClientPixel(5 + 5, 5 + 5), RGB(255, 0, 0));
    // Outside the square, the list has still erased its background in blue.
    EXPECT_EQ(image.ClientPixel(5 + 50, 5 + 50), RGB(0, 0, 255));
}

}  // namespace
}  // namespace qvtest
