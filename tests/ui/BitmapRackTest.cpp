// The picture-button rack under the scripted user: the grid it lays out, scrolling by whole rows
// through its scroll bar, and the selection the user's clicks make and report to the parent.
#include "../platform/win/WinTestSupport.h"
#include "UiTestPictures.h"
#include "tests/support/TestSupport.h"
#include "ui/CBtnBitmapRack.h"
#include "platform/host/WindowImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {
namespace {

// The rack's parent: records what the rack tells it.
class CRackParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == GetBBRMsg()) told.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> told;
};

struct GridCase {
    const char* name;
    int paths, rows, columns;
    int buttons, extraRows;
    bool scrollBar;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class BitmapRackTest : public WinTest, public ::testing::WithParamInterface<GridCase> {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"页面", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
        WriteButtonPicture(dir / "p.png");
        picture = CString::FromUtf8((dir / "p.png").string());
    }
    void TearDown() override {
        if (rack.GetSafeHwnd()) rack.DestroyWindow();
        parent.DestroyWindow();
        WinTest::TearDown();
    }
    // A rack of 100 x 300 (client, before any scroll bar) with n pictures, item values 101, 102...
    void Make(int n, int rows, int columns) {
        ASSERT_TRUE(rack.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 310), &parent, 0));
        ASSERT_TRUE(rack.SetRows(rows));
        ASSERT_TRUE(rack.SetColumns(columns));
        for (int i = 0; i < n; ++i) {
            rack.m_arrPicturePaths.Add(picture);
            rack.m_arrItemValues.Add(static_cast<DWORD_PTR>(101 + i));
        }
        rack.CreateButtons();
        rack.SelectIndex(0);
        qv::PumpMessages();
    }
    // Where a button is in the rack's client area now.
    CRect Place(int index) {
        CRect r;
        rack.GetButton(index)->GetWindowRect(&r);
        rack.ScreenToClient(&r);
        return r;
    }
    // The rack's scroll bar: 17 pixels at its right, arrows of 17 at both ends (screen points).
    CPoint DownArrow() {
        CRect w;
        rack.GetWindowRect(&w);
        return CPoint(w.right - 8, w.bottom - 8);
    }
    CPoint TrackJustBelowUpArrow() {
        CRect w;
        rack.GetWindowRect(&w);
        return CPoint(w.right - 8, w.top + 17 + 3);
    }

    TempDir dir;
    CString picture;
    CRackParent parent;
    CBtnBitmapRack rack;
};

TEST_P(BitmapRackTest, LaysOutOneButtonPerPathInWholeCells) {
    const GridCase& c = GetParam();
    Make(c.paths, c.rows, c.columns);
    ASSERT_EQ(rack.GetButtonCount(), c.buttons);
    EXPECT_EQ(rack.GetExtraRows(), c.extraRows);
    EXPECT_EQ((rack.GetStyle() & WS_VSCROLL) != 0, c.scrollBar);
    int minPos = -1, maxPos = -1;
    rack.GetScrollRange(SB_VERT, &minPos, &maxPos);
    EXPECT_EQ(maxPos, c.extraRows);

    CRect client;
    rack.GetClientRect(&client);
    EXPECT_EQ(client.Width(), c.scrollBar ? 83 : 100);
    for (int i = 0; i < c.buttons; ++i) {
        const CRect r = Place(i);
        EXPECT_EQ(r.Height(), 300 / c.rows) << i;
        EXPECT_EQ(r.Width(), client.Width() / c.columns) << i;
        EXPECT_EQ(r.top, (i / c.columns) * (300 / c.rows)) << i;
        EXPECT_EQ(r.left, (i % c.columns) * (client.Width() / c.columns)) << i;
        EXPECT_EQ(rack.GetButton(i)->GetDlgCtrlID(), i + 1);
        // The cells beyond the pictures stand for nothing.
        EXPECT_EQ(rack.GetButton(i)->GetData(), i < c.paths ? static_cast<DWORD_PTR>(101 + i) : 0u) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, BitmapRackTest,
                         ::testing::Values(GridCase{"FiveInThreeRows", 5, 3, 1, 5, 2, true},
                                           GridCase{"TwoInThreeRows", 2, 3, 1, 3, 0, false},
                                           GridCase{"SevenInTwoRowsOfThree", 7, 2, 3, 9, 1, true}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

using BitmapRackScrollTest = BitmapRackTest;

TEST_F(BitmapRackScrollTest, TheScrollBarMovesTheButtonsByWholeRows) {
    Make(5, 3, 1);
    EXPECT_EQ(Place(0).top, 0);
    user.ClickAt(DownArrow());
    qv::PumpMessages();
    EXPECT_EQ(rack.GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(Place(1).top, 0);
    user.ClickAt(DownArrow());
    user.ClickAt(DownArrow());  // at the end: nothing more
    qv::PumpMessages();
    EXPECT_EQ(rack.GetScrollPos(SB_VERT), 2);
    // Buttons 3 to 5 fill the rack.
    EXPECT_EQ(Place(2).top, 0);
    EXPECT_EQ(Place(3).top, 100);
    EXPECT_EQ(Place(4).top, 200);
    EXPECT_LT(Place(1).bottom, 1);

    // A page up from position 1 with 3 rows (2 extra): back to 0, the content one row down.
    rack.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    ASSERT_EQ(rack.GetScrollPos(SB_VERT), 1);
    user.ClickAt(TrackJustBelowUpArrow());
    qv::PumpMessages();
    EXPECT_EQ(rack.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(Place(0).top, 0);

    // A button out of view is scrolled in with its row at the bottom.
    EXPECT_TRUE(rack.EnsureVisible(rack.GetButton(4)));
    EXPECT_EQ(rack.GetScrollPos(SB_VERT), 2);
    EXPECT_EQ(Place(4).top, 200);
    EXPECT_TRUE(rack.EnsureVisible(rack.GetButton(3)));  // in view: nothing moves
    EXPECT_EQ(rack.GetScrollPos(SB_VERT), 2);
}

TEST_F(BitmapRackScrollTest, RowsScrolledIntoViewShowTheRacksBackgroundAroundTheirPictures) {
    Make(5, 3, 1);
    rack.Invalidate(TRUE);
    qv::PumpMessages();
    for (int step = 1; step <= 2; ++step) {
        user.ClickAt(DownArrow());
        qv::PumpMessages();
        ASSERT_EQ(rack.GetScrollPos(SB_VERT), step);
        // Right of and below the picture in the bottom row, the new one: white, no black.
        const qv::WindowImage image(parent.GetSafeHwnd());
        for (CPoint at : {CPoint(60, 250), CPoint(20, 295), CPoint(75, 290)}) {
            CPoint p = at;
            rack.MapWindowPoints(&parent, &p, 1);
            EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(p.x, p.y)) << step << " at " << at.x << "," << at.y;
        }
    }
}

TEST_F(BitmapRackScrollTest, TheWheelOverTheButtonsScrollsARowPerNotch) {
    Make(5, 3, 1);
    const struct {
        int delta, pos;
    } turns[] = {{-WHEEL_DELTA, 1}, {-2 * WHEEL_DELTA, 2}, {WHEEL_DELTA, 1}, {3 * WHEEL_DELTA, 0}};
    for (const auto& t : turns) {
        // Over whichever button is in the middle of the rack.
        user.Wheel(rack.GetSafeHwnd(), CPoint(40, 150), t.delta);
        qv::PumpMessages();
        EXPECT_EQ(rack.GetScrollPos(SB_VERT), t.pos) << t.delta;
        EXPECT_EQ(Place(t.pos).top, 0) << t.delta;
    }
}

TEST_F(BitmapRackScrollTest, ClicksSelectOneButtonAndTellTheParentOnlyOfAChange) {
    Make(3, 3, 1);
    EXPECT_EQ(rack.GetSelected(), rack.GetButton(0));
    EXPECT_TRUE(parent.told.empty());  // the owner's own selection is not reported

    user.Click(rack.GetButton(0), CPoint(20, 20));
    qv::PumpMessages();
    EXPECT_TRUE(parent.told.empty());  // the selected button again

    user.Click(rack.GetButton(2), CPoint(20, 20));
    qv::PumpMessages();
    ASSERT_EQ(parent.told.size(), 1u);
    EXPECT_EQ(parent.told[0].first, 0u);
    EXPECT_EQ(parent.told[0].second, reinterpret_cast<LPARAM>(rack.GetButton(2)));
    EXPECT_EQ(rack.GetSelected(), rack.GetButton(2));
    EXPECT_TRUE(rack.GetButton(2)->IsSelected());
    EXPECT_FALSE(rack.GetButton(0)->IsSelected());
    // The selected button carries the red frame.
    rack.Invalidate(TRUE);
    qv::PumpMessages();
    EXPECT_EQ(qv::WindowImage(rack.GetButton(2)->GetSafeHwnd()).ClientPixel(0, 50), RGB(255, 0, 0));
    EXPECT_NE(qv::WindowImage(rack.GetButton(0)->GetSafeHwnd()).ClientPixel(0, 50), RGB(255, 0, 0));

    // A message that does not come from a live button of the rack changes nothing.
    rack.SendMessage(GetBBRMsg(), 1, 0);
    rack.SendMessage(GetBBRMsg(), 0, reinterpret_cast<LPARAM>(rack.GetButton(1)));
    CGdipButton stranger;
    rack.SendMessage(GetBBRMsg(), 1, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(rack.GetSelected(), rack.GetButton(2));
    EXPECT_EQ(parent.told.size(), 1u);

    EXPECT_FALSE(rack.SelectIndex(3));
    EXPECT_FALSE(rack.SelectIndex(-1));
    EXPECT_TRUE(rack.SelectIndex(1));
    EXPECT_EQ(rack.GetSelected(), rack.GetButton(1));
    EXPECT_FALSE(rack.SetRows(0));
    EXPECT_FALSE(rack.SetColumns(-2));

    CGdipButton* middle = rack.GetButton(1);
    EXPECT_TRUE(rack.RemoveItem(middle));
    EXPECT_FALSE(rack.RemoveItem(middle));
    EXPECT_EQ(rack.GetSelected(), nullptr);
    EXPECT_EQ(rack.GetButtonCount(), 2);
    middle->DestroyWindow();
    delete middle;
}

TEST_F(BitmapRackScrollTest, APictureThatCannotBeLoadedIsNamedInAMessageBox) {
    ASSERT_TRUE(rack.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 310), &parent, 0));
    rack.SetRows(3);
    rack.SetColumns(1);
    const CString missing = CString::FromUtf8((dir / "缺少.png").string());
    rack.m_arrPicturePaths.Add(missing);
    rack.m_arrItemValues.Add(7);
    rack.CreateButtons();
    ASSERT_EQ(Host().MessageBoxes().size(), 1u);
    EXPECT_EQ(Host().MessageBoxes()[0].text, missing);
    EXPECT_EQ(rack.GetButtonCount(), 3);
    EXPECT_EQ(rack.GetButton(0)->GetData(), 7u);
}

}  // namespace
}  // namespace qvtest
