// The grid's natural text sort, through header clicks on a real grid.
#include "../platform/win/WinTestSupport.h"

#include "platform/controls/CGridCtrl.h"
#include "ui/GridTextSort.h"

namespace qvtest {
namespace {

class GridTextSortTest : public WinTest {};

TEST_F(GridTextSortTest, HeaderClickSortsNumbersByValueAndLettersWithoutCase) {
    CWnd parent;
    // A visible popup parent is needed so the grid can be clicked through the scripted user.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"p", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // 6 rows and 2 columns, one fixed row and one fixed column. Row 0 holds the header cells, and
    // the data sits in column 1 of rows 1 to 5.
    CGridCtrl grid(6, 2, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 2005));
    // Sorting on a header click uses the natural text comparison.
    grid.SetCompareFunction(CompareCellTextNatural);
    const char16_t* texts[] = {u"10", u"ab", u"9", u"AB", u"100"};
    for (int r = 1; r <= 5; ++r) grid.SetItemText(r, 1, texts[r - 1]);
    qv::PumpMessages();
    CRect header;
    grid.GetCellRect(0, 1, &header);
    user.Click(&grid, header.CenterPoint());
    std::vector<CString> shown;
    for (int r = 1; r <= 5; ++r) shown.push_back(grid.GetItemText(r, 1));
    // Texts before numbers; ab and AB are equal, so the stable sort keeps them in their order.
    EXPECT_EQ(shown, (std::vector<CString>{u"ab", u"AB", u"9", u"10", u"100"}));
    // The second click on the same header sorts the other way. The stable order becomes 100, 10,
    // 9, ab, AB, so AB ends up in row 5.
    user.Click(&grid, header.CenterPoint());
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"100"));
    EXPECT_EQ(grid.GetItemText(3, 1), CString(u"9"));
    EXPECT_EQ(grid.GetItemText(5, 1), CString(u"AB"));
}

TEST_F(GridTextSortTest, CompareCases) {
    CGridCtrl grid(2, 2);
    grid.SetItemText(0, 0, u"item 9");
    grid.SetItemText(0, 1, u"Item 10");
    grid.SetItemText(1, 0, u"x");
    grid.SetItemText(1, 1, u"X");
    // The comparison takes cell pointers passed as LPARAM values.
    auto cell = [&](int r, int c) { return reinterpret_cast<LPARAM>(grid.GetCell(r, c)); };
    // Case is ignored and the digits compare by value, so "item 9" comes before "Item 10".
    EXPECT_EQ(CompareCellTextNatural(cell(0, 0), cell(0, 1), 0), -1);
    EXPECT_EQ(CompareCellTextNatural(cell(0, 1), cell(0, 0), 0), 1);
    EXPECT_EQ(CompareCellTextNatural(cell(1, 0), cell(1, 1), 0), 0);
    // A null cell on either side compares as equal.
    EXPECT_EQ(CompareCellTextNatural(0, cell(1, 1), 0), 0);
    EXPECT_EQ(CompareCellTextNatural(cell(1, 1), 0, 0), 0);
}

}  // namespace
}  // namespace qvtest
