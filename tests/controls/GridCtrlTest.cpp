// The grid under the scripted user: layout, merged blocks, selection, header sort, column sizing,
// the widths in a settings file, and a sheet of 10,000 rows by 200 columns drawn a view at a time.
#include "CommonCtlTestSupport.h"

#include "platform/controls/CGridCtrl.h"
#include "platform/sys/Profile.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace qvtest {
namespace {

// Orders by text length, so a test can tell the user's compare from the grid's own.
int CompareByLength(LPARAM a, LPARAM b, LPARAM) {
    const int x = reinterpret_cast<const CGridCell*>(a)->Text().GetLength();
    const int y = reinterpret_cast<const CGridCell*>(b)->Text().GetLength();
    return x < y ? -1 : x > y ? 1 : 0;
}

class GridCtrlTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(parent.Make(440, 320));
    }
    // rows x cols with one fixed row and column; headers "A".. and "1"..; cells "r,c".
    void MakeGrid(int rows, int cols) {
        grid.SetColumnCount(cols);
        grid.SetRowCount(rows);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &parent, 2005, WS_CHILD | WS_VISIBLE));
        for (int c = 1; c < cols; ++c) grid.SetItemText(0, c, CString(static_cast<char16_t>(u'A' + c - 1)));
        for (int r = 1; r < rows; ++r) {
            CString t;
            t.Format(u"%d", r);
            grid.SetItemText(r, 0, t);
            for (int c = 1; c < cols; ++c) {
                t.Format(u"%d,%d", r, c);
                grid.SetItemText(r, c, t);
            }
        }
        grid.Refresh();
        qv::PumpMessages();
    }
    CPoint Centre(int row, int col) {
        CRect r;
        grid.GetCellRect(row, col, &r);
        return r.CenterPoint();
    }
    NotifyParent parent;
    CGridCtrl grid;
};

TEST_F(GridCtrlTest, LayoutFollowsWidthsHeightsAndFixedCells) {
    MakeGrid(5, 4);
    EXPECT_EQ(grid.GetSafeHwnd() != nullptr, true);
    TCHAR name[64] = {};
    ::GetClassName(grid.GetSafeHwnd(), name, 64);
    EXPECT_EQ(CString(name), CString(u"MFCGridCtrl"));
    grid.SetColumnWidth(0, 15);
    grid.SetColumnWidth(1, 100);
    grid.SetRowHeight(0, 20);
    grid.SetRowHeight(1, 30);
    CRect r;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &r));
    EXPECT_EQ(r, CRect(15, 20, 115, 50));
    ASSERT_TRUE(grid.GetCellRect(2, 2, &r));
    EXPECT_EQ(r, CRect(115, 50, 179, 70));
    EXPECT_FALSE(grid.GetCellRect(5, 0, &r));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(16, 21)), CCellID(1, 1));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(399, 299)), CCellID());
    // Refused sizes change nothing.
    EXPECT_FALSE(grid.SetColumnWidth(4, 10));
    EXPECT_FALSE(grid.SetColumnWidth(1, -1));
    EXPECT_FALSE(grid.SetRowHeight(-1, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), 100);

    // The headers are drawn raised in the face colour, the cells on the window colour, and
    // nothing is drawn past the last column.
    qv::WindowImage image(grid.GetSafeHwnd());
    EXPECT_EQ(image.ClientPixel(60, 10), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(image.ClientPixel(20, 25), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(image.ClientPixel(114, 40), ::GetSysColor(COLOR_BTNFACE));  // grid line
    EXPECT_EQ(image.ClientPixel(350, 150), ::GetSysColor(COLOR_APPWORKSPACE));
}

// Dark pixels (text) of a client rectangle of the grid, counted per half: left and right.
std::pair<int, int> InkHalves(const qv::WindowImage& image, const CRect& r) {
    int left = 0, right = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 1; x < r.right - 2; ++x) {
            const COLORREF c = image.ClientPixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) (x < r.CenterPoint().x ? left : right)++;
        }
    return {left, right};
}

TEST_F(GridCtrlTest, FontsAndAlignmentShowInTheCells) {
    MakeGrid(4, 3);
    grid.SetColumnWidth(1, 120);
    grid.SetRowHeight(1, 30);
    grid.SetRowHeight(2, 30);
    grid.SetItemText(1, 1, u"88");
    grid.SetItemText(2, 1, u"88");
    LOGFONT big{};
    big.lfHeight = -22;
    big.lfWeight = FW_BOLD;
    std::char_traits<char16_t>::copy(big.lfFaceName, u"Arial", 6);
    ASSERT_TRUE(grid.SetItemFont(2, 1, &big));
    ASSERT_NE(grid.GetItemFont(2, 1), nullptr);
    EXPECT_EQ(grid.GetItemFont(2, 1)->lfHeight, -22);
    EXPECT_EQ(grid.GetItemFont(1, 1), nullptr);
    grid.SetItemText(3, 1, u"88");
    ASSERT_TRUE(grid.SetItemFormat(3, 1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(grid.GetItemFormat(3, 1), static_cast<UINT>(DT_RIGHT | DT_VCENTER | DT_SINGLELINE));
    grid.Refresh();
    qv::WindowImage image(grid.GetSafeHwnd());
    CRect plain, large, right;
    grid.GetCellRect(1, 1, &plain);
    grid.GetCellRect(2, 1, &large);
    grid.GetCellRect(3, 1, &right);
    const auto p = InkHalves(image, plain), l = InkHalves(image, large), r = InkHalves(image, right);
    EXPECT_GT(p.first, 0);
    EXPECT_EQ(p.second, 0);  // left-aligned by default
    EXPECT_GT(l.first, 2 * p.first);  // the large bold font
    EXPECT_EQ(r.first, 0);
    EXPECT_GT(r.second, 0);
    // Back to the grid's font.
    ASSERT_TRUE(grid.SetItemFont(2, 1, nullptr));
    EXPECT_EQ(grid.GetItemFont(2, 1), nullptr);
}

TEST_F(GridCtrlTest, MergedBlockDrawsAsOneCellAndSelectsWhole) {
    MakeGrid(6, 5);
    ASSERT_TRUE(grid.MergeCells(1, 1, 2, 3));
    grid.SetItemText(1, 1, u"合并");
    grid.Refresh();
    EXPECT_EQ(grid.GetMergedRange(2, 2), CCellRange(1, 1, 2, 3));
    CRect block;
    grid.GetCellRect(2, 3, &block);
    EXPECT_EQ(block, CRect(64, 20, 256, 60));

    // Refusals, each leaving the grid as it was.
    struct Case {
        int r0, c0, r1, c1;
    } refused[] = {{1, 1, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {2, 3, 3, 4}, {4, 4, 6, 4}, {3, 3, 1, 1}};
    for (const auto& c : refused) EXPECT_FALSE(grid.MergeCells(c.r0, c.c0, c.r1, c.c1)) << c.r0 << "," << c.c0;
    EXPECT_EQ(grid.GetMergedCount(), 1);

    qv::WindowImage image(grid.GetSafeHwnd());
    // No grid line inside the block (between its rows and its columns), one around the cell below.
    EXPECT_EQ(image.ClientPixel(127, 45), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(image.ClientPixel(150, 39), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(image.ClientPixel(127, 70), ::GetSysColor(COLOR_BTNFACE));

    // A click on a covered cell selects the block, with the focus at its top-left cell.
    user.Click(&grid, CPoint(230, 50));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 3));
    qv::WindowImage selected(grid.GetSafeHwnd());
    EXPECT_EQ(selected.ClientPixel(230, 50), ::GetSysColor(COLOR_HIGHLIGHT));
    // Shift-click widens from the block; the arrow keys step past it.
    user.PressKey(VK_DOWN);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(3, 1, 3, 1));
    user.PressKey(VK_UP, {VK_SHIFT});
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 3));
    // A row header selects its row; a drag selects a block.
    user.Click(&grid, Centre(4, 0));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(4, 1, 4, 4));
    user.Drag(&grid, Centre(3, 4), Centre(5, 4));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(3, 4, 5, 4));
}

TEST_F(GridCtrlTest, HeaderClickSortsWithTheUsersCompareAndTurnsOver) {
    MakeGrid(5, 3);
    const char16_t* texts[] = {u"ccc", u"a", u"bb", u"dddd"};
    for (int r = 1; r <= 4; ++r) grid.SetItemText(r, 1, texts[r - 1]);
    grid.SetRowHeight(2, 33);  // the row of "a": its height travels with it
    grid.MergeCells(3, 1, 3, 2);  // one-row block of "bb": moves with its row
    grid.SetCompareFunction(CompareByLength);
    user.Click(&grid, Centre(0, 1));
    std::vector<CString> column;
    for (int r = 1; r <= 4; ++r) column.push_back(grid.GetItemText(r, 1));
    EXPECT_EQ(column, (std::vector<CString>{u"a", u"bb", u"ccc", u"dddd"}));
    EXPECT_EQ(grid.GetRowHeight(1), 33);
    EXPECT_EQ(grid.GetMergedRange(2, 2), CCellRange(2, 1, 2, 2));
    EXPECT_EQ(grid.GetItemText(1, 0), CString(u"2"));  // the row header moves with its row
    EXPECT_EQ(grid.GetSortColumn(), 1);
    EXPECT_TRUE(grid.GetSortAscending());
    user.Click(&grid, Centre(0, 1));
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"dddd"));
    EXPECT_EQ(grid.GetItemText(4, 1), CString(u"a"));
    EXPECT_FALSE(grid.GetSortAscending());
}

TEST_F(GridCtrlTest, SortSplitsBlocksOverSeveralRowsSoEachRowKeepsItsText) {
    MakeGrid(5, 3);
    grid.SetItemText(1, 2, u"z");
    grid.SetItemText(2, 2, u"y");
    grid.SetItemText(3, 2, u"x");
    grid.SetItemText(4, 2, u"w");
    grid.MergeCells(1, 1, 2, 1);
    grid.SetItemText(1, 1, u"1P");
    grid.SetItemText(2, 1, u"");
    ASSERT_TRUE(grid.SortTextItems(2, TRUE));
    EXPECT_EQ(grid.GetMergedCount(), 0);
    EXPECT_EQ(grid.GetItemText(3, 1), CString(u"1P"));
    EXPECT_EQ(grid.GetItemText(4, 1), CString(u"1P"));
    EXPECT_EQ(grid.GetItemText(1, 2), CString(u"w"));
}

// A compare callback that answers at random: the sort ends, and every row is still there once.
TEST_F(GridCtrlTest, SortWithAnInconsistentCompareKeepsEveryRow) {
    MakeGrid(301, 2);
    for (int r = 1; r <= 300; ++r) grid.SetItemText(r, 1, CString::FromUtf8(std::to_string(r)));
    static unsigned calls;
    calls = 0;
    ASSERT_TRUE(grid.SortItems([](LPARAM, LPARAM, LPARAM) { return (++calls * 2654435761u >> 7) % 3 == 0 ? -1 : 1; }, 1, TRUE));
    std::vector<int> seen;
    for (int r = 1; r <= 300; ++r) seen.push_back(std::stoi(grid.GetItemText(r, 1).ToUtf8()));
    std::sort(seen.begin(), seen.end());
    for (int r = 1; r <= 300; ++r) EXPECT_EQ(seen[static_cast<size_t>(r - 1)], r);
}

TEST_F(GridCtrlTest, DraggingAHeaderEdgeSizesTheColumn) {
    MakeGrid(4, 4);
    CRect r;
    grid.GetCellRect(0, 1, &r);
    user.Drag(&grid, CPoint(r.right, 10), CPoint(r.right + 40, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), 104);
    EXPECT_EQ(grid.GetSortColumn(), -1);  // sizing is no header click
}

TEST_F(GridCtrlTest, ColumnWidthsGoToTheSettingsFileAndBack) {
    TempDir dir;
    const CString ini = CString::FromUtf8((dir / "grid.ini").string());
    MakeGrid(2, 3);
    grid.SetColumnWidth(0, 80);
    grid.SetColumnWidth(1, 120);
    grid.SetColumnWidth(2, 64);
    ASSERT_TRUE(grid.SaveColumnWidths(ini));
    TCHAR text[100] = {};
    ::GetPrivateProfileString(u"CGridCtrl", u"宽度列表", u"", text, 100, ini);
    EXPECT_EQ(CString(text), CString(u"80,120,64,"));

    struct Case {
        const char16_t* stored;
        std::vector<int> widths;
    } cases[] = {
        {u"80,120,64,", {80, 120, 64}},
        {u"10,20,30", {10, 20, 64}},          // text after the last comma is ignored
        {u"55", {64, 64, 64}},                 // no comma: no width
        {u"", {64, 64, 64}},
        {u"1,2,3,4,5,", {1, 2, 3}},            // more widths than columns
        {u"7,-5,9,", {7, 64, 9}},              // a negative width is refused, the others kept
        {u" 12x,abc,40,", {12, 0, 40}},         // each piece read as its leading number
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) grid.SetColumnWidth(i, 64);
        ::WritePrivateProfileString(u"CGridCtrl", u"宽度列表", c.stored, ini);
        EXPECT_TRUE(grid.LoadColumnWidths(ini));
        std::vector<int> widths{grid.GetColumnWidth(0), grid.GetColumnWidth(1), grid.GetColumnWidth(2)};
        EXPECT_EQ(widths, c.widths) << CString(c.stored).ToUtf8();
    }
    // A grid without columns stores an empty text.
    CGridCtrl empty;
    ASSERT_TRUE(empty.SaveColumnWidths(ini));
    ::GetPrivateProfileString(u"CGridCtrl", u"宽度列表", u"-", text, 100, ini);
    EXPECT_EQ(CString(text), CString());
}

TEST_F(GridCtrlTest, ScrollingKeepsHeadersAndFollowsTheKeys) {
    MakeGrid(60, 30);
    user.Click(&grid, Centre(1, 1));
    user.PressKey(VK_END, {VK_CONTROL});
    EXPECT_EQ(grid.GetFocusCell(), CCellID(59, 29));
    CRect r;
    grid.GetCellRect(59, 29, &r);
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_LE(r.right, client.right);
    EXPECT_GT(grid.GetScrollPosY(), 0);
    // The headers stay where they are while the cells move under them.
    grid.GetCellRect(0, 29, &r);
    EXPECT_EQ(r.top, 0);
    grid.GetCellRect(59, 0, &r);
    EXPECT_EQ(r.left, 0);
    user.PressKey(VK_HOME, {VK_CONTROL});
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(1, 1));
    // A wheel notch is three rows.
    user.Wheel(grid.GetSafeHwnd(), CPoint(100, 100), -WHEEL_DELTA);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(4, 1));
    user.Wheel(grid.GetSafeHwnd(), CPoint(100, 100), WHEEL_DELTA);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(1, 1));
}

// A sheet of 10,000 rows by 200 columns: the first paint, Ctrl+End, paging and the wheel draw the
// cells in view and no more, as many as a sheet of 100 rows (the times are in benchmarks/).
TEST_F(GridCtrlTest, TenThousandRowsByTwoHundredColumnsDrawOnlyTheCellsInView) {
    struct Painted {
        long long first, toEnd, pages, wheel, sort;
    };
    auto drive = [&](CGridCtrl& g, int rows, int cols, UINT id) {
        g.SetColumnCount(cols);
        g.SetRowCount(rows);
        g.SetFixedRowCount(1);
        g.SetFixedColumnCount(1);
        EXPECT_TRUE(g.Create(CRect(0, 0, 400, 300), &parent, id, WS_CHILD | WS_VISIBLE));
        CString t;
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c < cols; ++c) {
                t.Format(u"%d", r * c);
                g.SetItemText(r, c, t);
            }
        for (int r = 1; r + 1 < rows; r += 50) g.MergeCells(r, 1, r + 1, 2);
        g.Refresh();
        // What each step draws, up to and including the picture that shows it.
        long long mark = g.GetPaintedCellCount();
        auto drawn = [&] {
            qv::WindowImage image(g.GetSafeHwnd());
            EXPECT_TRUE(image.IsValid());
            const long long n = g.GetPaintedCellCount() - mark;
            mark = g.GetPaintedCellCount();
            return n;
        };
        Painted p{};
        p.first = drawn();
        CRect r;
        g.GetCellRect(1, 1, &r);
        user.Click(&g, r.CenterPoint());
        user.PressKey(VK_END, {VK_CONTROL});
        p.toEnd = drawn();
        EXPECT_EQ(g.GetFocusCell(), CCellID(rows - 1, cols - 1));
        for (int i = 0; i < 20; ++i) user.PressKey(VK_PRIOR);
        p.pages = drawn();
        for (int i = 0; i < 20; ++i) user.Wheel(g.GetSafeHwnd(), CPoint(100, 100), -WHEEL_DELTA);
        p.wheel = drawn();
        EXPECT_TRUE(g.SortTextItems(5, FALSE));
        p.sort = drawn();
        g.DestroyWindow();
        return p;
    };
    CGridCtrl small;
    const Painted hundred = drive(small, 101, 201, 2006);
    const Painted big = drive(grid, 10001, 201, 2005);
    // A 400 x 300 view of 20-pixel rows and 64-pixel columns shows at most 16 x 8 cells.
    const long long view = (300 / grid.GetRowHeight(1) + 1) * (400 / grid.GetColumnWidth(1) + 2);
    EXPECT_GT(big.first, 0);
    EXPECT_LE(big.first, view);
    EXPECT_EQ(big.first, hundred.first);
    // A click, a key and the picture: each paint is one view.
    EXPECT_LE(big.toEnd, 3 * view);
    EXPECT_LE(big.pages, 21 * view);
    EXPECT_LE(big.wheel, 21 * view);
    EXPECT_LE(big.sort, 2 * view);
}

}  // namespace
}  // namespace qvtest
