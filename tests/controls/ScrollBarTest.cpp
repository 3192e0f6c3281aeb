// The scroll bar control: arrows, track and box through the mouse, and the codes its parent gets.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

class ScrollBarTest : public ControlTest {};

TEST_F(ScrollBarTest, ArrowsTrackAndBoxTellTheParent) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(300, 10, 317, 210), &parent, 90));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    bar.SetScrollInfo(&si);
    EXPECT_EQ(90, bar.GetScrollLimit());
    bar.SetScrollPos(200);
    EXPECT_EQ(90, bar.GetScrollPos());
    bar.SetScrollPos(0);

    user.Click(bar.m_hWnd, CPoint(8, 5));      // the up arrow
    user.Click(bar.m_hWnd, CPoint(8, 195));    // the down arrow
    user.Click(bar.m_hWnd, CPoint(8, 150));    // the track below the box
    std::vector<std::string> expected = {"V:0:0", "V:8:0", "V:1:0", "V:8:0", "V:3:0", "V:8:0"};
    EXPECT_EQ(expected, parent.scrolls);

    // Dragging the box reports where it is, then where it was let go.
    parent.scrolls.clear();
    user.Drag(bar.m_hWnd, CPoint(8, 25), CPoint(8, 108), 2);
    ASSERT_GE(parent.scrolls.size(), 3u);
    EXPECT_EQ("V:5:", parent.scrolls.front().substr(0, 4));
    std::string last = parent.scrolls[parent.scrolls.size() - 2];
    EXPECT_EQ("V:4:", last.substr(0, 4));
    int pos = std::stoi(last.substr(4));
    EXPECT_GT(pos, 35);
    EXPECT_LT(pos, 55);
    EXPECT_EQ("V:8:0", parent.scrolls.back());
    bar.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
