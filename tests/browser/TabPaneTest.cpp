// The tab pane: layout arithmetic in the four layouts, hit tests, hover selection on the test
// clock, clicks, the splitter drag with capture, and the navigation request of the catalogue pane->
#include "browser/pages/Navigate.h"
#include "browser/OutlookTabCtrlExCustom.h"
#include "tests/browser/BrowserTestSupport.h"

#include <algorithm>

namespace {

using browsertest::BrowserTest;
using browsertest::NavigationSink;

// Lets the tests see the hover and hold state behind the pane's look.
class ProbePane : public OutlookTabCtrlExCustom {
public:
    // Read-only access to the pane's hover item, held item or marker, watch timer id and tooltip,
    // for checking state that the drawing alone does not show.
    OutlookTabItem* Hovered() const { return m_hovered; }
    OutlookTabItem* Held() const { return m_held; }
    UINT_PTR WatchTimer() const { return m_watchTimer; }
    CToolTipCtrl* ToolTip() const { return m_pToolTip; }
};

class TabPaneTest : public BrowserTest {
protected:
    // A frame with a bordered pane of count tabs, each with a page and a record.
    void MakePane(int count, int layout, const CRect& paneRect = CRect(0, 0, 200, 400)) {
        // The frame is 20 pixels larger than the pane each way, so the bordered pane fits inside
        // it.
        ASSERT_TRUE(frame.CreateFrame(CRect(50, 50, 50 + paneRect.Width() + 20, 50 + paneRect.Height() + 20)));
        pane = std::make_unique<ProbePane>();
        ASSERT_TRUE(pane->Create(&frame, WS_CHILD | WS_VISIBLE | WS_BORDER, paneRect, 3001));
        TabIconList icons(16, 16);
        // Both icon slots are given the same empty 16 x 16 list, so every tab is added with icon
        // index -1.
        pane->SetImageLists(&icons, &icons, nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            auto page = std::make_unique<CWnd>();
            // Each page is an empty static child of the pane. The fixture owns the page and the
            // record, and the pane only gets raw pointers to them.
            ASSERT_TRUE(page->CreateEx(0, u"Static", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pane.get(), 3008));
            CString text;
            text.Format(u"目录 %d", i + 1);
            OutlookTabItem* item = pane->AddItem(page.get(), text, -1, -1);
            records.push_back(std::make_unique<COutLookItem>());
            // Record IDs start at 100, so each tab's record can be told apart. Navigation requests
            // carry a record's address, which the tests compare against records[i].
            records.back()->ID = 100 + i;
            pane->SetItemRecord(item, records.back().get());
            pages.push_back(std::move(page));
        }
        pane->SetLayout(layout);
        pane->Update();
        qv::PumpMessages();
    }

    // Centre gives an item's rectangle centre in pane client coordinates, the form user.Click and
    // user.MoveTo take with the pane.
    CPoint Centre(OutlookTabItem* item) { return pane->GetItemRect(item).CenterPoint(); }
    CRect Client() {
        CRect r;
        pane->GetClientRect(&r);
        return r;
    }

    NavigationSink frame;
    std::unique_ptr<ProbePane> pane;
    std::vector<std::unique_ptr<CWnd>> pages;
    std::vector<std::unique_ptr<COutLookItem>> records;
};

TEST_F(TabPaneTest, OwnBorderTakesOnePixelOnEverySide) {
    MakePane(2, 0);
    CRect window, client;
    pane->GetWindowRect(&window);
    pane->GetClientRect(&client);
    // The client area is 2 pixels smaller than the window in each direction, and WS_BORDER is no
    // longer in the style, so the pane keeps its one-pixel frame itself.
    EXPECT_EQ(client.Width(), window.Width() - 2);
    EXPECT_EQ(client.Height(), window.Height() - 2);
    EXPECT_FALSE(pane->GetStyle() & WS_BORDER);
}

// Two full buttons and two strip icons, with the menu button: the six rectangles in each layout.
TEST_F(TabPaneTest, LayoutsStackPageSplitterButtonsAndStripInTheirOrder) {
    for (int layout = 0; layout <= 3; ++layout) {
        SCOPED_TRACE(layout);
        MakePane(4, layout);
        pane->SetButtonCount(2);
        pane->Update();
        const CRect c = Client();
        const int C = pane->GetCaptionHeight(), H = pane->GetButtonHeight(), W = pane->GetStripButtonWidth();
        const int T = pane->GetStripHeight(), P = pane->GetSplitterHeight();
        // S is the height of the button stack: two buttons of H plus one separator pixel each, so
        // for H = 32 it is 66.
        const int S = 2 * H + 1 + 1;
        EXPECT_EQ(pane->GetButtonCount(), 2);
        EXPECT_EQ(pane->GetStripCount(), 2);
        EXPECT_EQ(pane->GetCaptionRect(), CRect(0, 0, c.right, C));
        CRect strip, buttons, splitter, page;
        switch (layout) {
        case 0:
            // Layout 0 stacks upward from the bottom: strip, then buttons, then splitter, and the
            // page fills the space between the caption and the splitter. The strip stops W short
            // of the right edge, where the menu button sits.
            strip = CRect(0, c.bottom - T, c.right - W, c.bottom);
            buttons = CRect(0, strip.top - S, c.right, strip.top);
            splitter = CRect(0, buttons.top - P, c.right, buttons.top);
            page = CRect(0, C, c.right, splitter.top);
            break;
        case 1:
            // Layout 1 is like layout 0 with the buttons and the strip swapped, so the buttons are
            // at the bottom.
            buttons = CRect(0, c.bottom - S, c.right, c.bottom);
            strip = CRect(0, buttons.top - T, c.right - W, buttons.top);
            splitter = CRect(0, strip.top - P, c.right, strip.top);
            page = CRect(0, C, c.right, splitter.top);
            break;
        case 2:
            // Layout 2 stacks downward under the caption: strip, buttons, splitter, then the page
            // to the bottom.
            strip = CRect(0, C, c.right - W, C + T);
            buttons = CRect(0, strip.bottom, c.right, strip.bottom + S);
            splitter = CRect(0, buttons.bottom, c.right, buttons.bottom + P);
            page = CRect(0, splitter.bottom, c.right, c.bottom);
            break;
        default:
            // Layout 3 is layout 2 with the buttons above the strip.
            buttons = CRect(0, C, c.right, C + S);
            strip = CRect(0, buttons.bottom, c.right - W, buttons.bottom + T);
            splitter = CRect(0, strip.bottom, c.right, strip.bottom + P);
            page = CRect(0, splitter.bottom, c.right, c.bottom);
            break;
        }
        EXPECT_EQ(pane->GetStripRect(), strip);
        EXPECT_EQ(pane->GetMenuButtonRect(), CRect(strip.right, strip.top, c.right, strip.bottom));
        EXPECT_EQ(pane->GetButtonsRect(), buttons);
        EXPECT_EQ(pane->GetSplitterRect(), splitter);
        // The selected tab's page fills the page area.
        CRect pageWindow;
        pages[0]->GetWindowRect(&pageWindow);
        // The page window's screen rectangle is turned into pane client coordinates so it can be
        // compared with the computed page area.
        pane->ScreenToClient(&pageWindow);
        EXPECT_EQ(pageWindow, page);
        // With the strip shown every button is H + 1 high with its separator pixel.
        for (int k = 0; k < 2; ++k) {
            const int top = buttons.top + (H + 1) * k;
            // The min keeps a button inside the stack. With S = 2 * (H + 1), the second button
            // ends exactly at buttons.bottom.
            EXPECT_EQ(pane->GetItemRect(pane->GetItem(k)), CRect(0, top, c.right, std::min(top + H + 1, buttons.bottom)));
        }
        // Strip icons sit at the right end of the strip.
        for (int j = 0; j < 2; ++j) {
            // Icons are packed to the right: with two icons the first starts at strip.right - 2W,
            // the second at strip.right - W.
            const int left = strip.right - 2 * W + j * W;
            EXPECT_EQ(pane->GetItemRect(pane->GetItem(2 + j)), CRect(left, strip.top, left + W, strip.bottom));
        }
        // The frame is destroyed before the pages and records are cleared, so the pane is gone
        // before the objects it points to.
        frame.DestroyWindow();
        pages.clear();
        records.clear();
    }
}

TEST_F(TabPaneTest, WithoutStripTheButtonsStartUnderTheCaptionAndShareSeparators) {
    MakePane(3, 2);
    pane->ShowMenuButton(false);
    pane->HideEmptyStrip(true);
    pane->Update();
    const int C = pane->GetCaptionHeight(), H = pane->GetButtonHeight();
    EXPECT_FALSE(pane->IsStripVisible());
    EXPECT_EQ(pane->GetStripRect().Height(), 0);
    // The first button is H high and the two after it are H + 1 each, so the stack is 3H + 2.
    EXPECT_EQ(pane->GetButtonsRect().Height(), 3 * H + 2);
    EXPECT_EQ(pane->GetItemRect(pane->GetItem(0)), CRect(0, C, Client().right, C + H));
    // Later buttons carry their separator on top.
    EXPECT_EQ(pane->GetItemRect(pane->GetItem(1)), CRect(0, C + H, Client().right, C + 2 * H + 1));
    EXPECT_EQ(pane->GetItemRect(pane->GetItem(2)), CRect(0, C + 2 * H + 1, Client().right, C + 3 * H + 2));

    // Layout 0 without strip: the last button ends at the bottom, its separator cut off.
    pane->SetLayout(0);
    pane->Update();
    // In layout 0 the stack ends at the client bottom, so the last button keeps only its H rows.
    EXPECT_EQ(pane->GetItemRect(pane->GetItem(2)).bottom, Client().bottom);
    EXPECT_EQ(pane->GetItemRect(pane->GetItem(2)).Height(), H);
}

TEST_F(TabPaneTest, CollapsedItemsFormATailAndLeftAlignmentPacksTheStrip) {
    MakePane(4, 0);
    pane->SetButtonCount(3);
    pane->Update();
    // Expanding an item before a collapsed one is undone by the layout.
    pane->ShowItem(pane->GetItem(1), false);
    pane->CollapseOne();  // item 2 goes into the strip
    EXPECT_EQ(pane->GetButtonCount(), 1);
    EXPECT_EQ(pane->GetStripCount(), 2);
    pane->ExpandOne();
    EXPECT_EQ(pane->GetButtonCount(), 2);
    pane->SetStripLeftAligned(TRUE);
    // With the strip left-aligned and one button, item 2 is the first strip icon and must start at
    // the strip's left edge.
    pane->SetButtonCount(1);
    pane->Update();
    EXPECT_EQ(pane->GetItemRect(pane->GetItem(2)).left, pane->GetStripRect().left);
    EXPECT_TRUE(pane->GetItemRect(pane->GetItem(1)).IsRectNull() || !pane->IsItemVisible(pane->GetItem(1)));
}

TEST_F(TabPaneTest, StripIconsAreNamedByTooltipsThatFollowTheLayout) {
    MakePane(4, 0);
    pane->SetButtonCount(2);
    pane->Update();
    CToolTipCtrl* tip = pane->ToolTip();
    ASSERT_TRUE(tip && tip->GetSafeHwnd());
    ASSERT_EQ(tip->GetToolCount(), 2);
    CString text;
    // Tool ids 1 and 2 follow the strip icons in order, and each tool's text is its tab's text.
    tip->GetText(text, pane.get(), 1);
    EXPECT_EQ(text, u"目录 3");
    tip->GetText(text, pane.get(), 2);
    EXPECT_EQ(text, u"目录 4");
    pane->SetButtonCount(4);
    pane->Update();
    // Once all four tabs are buttons there is no strip icon left, so every tool is removed.
    EXPECT_EQ(tip->GetToolCount(), 0);
}

TEST_F(TabPaneTest, HitTestFindsButtonsStripIconsSplitterAndMenuButton) {
    for (int layout = 0; layout <= 3; ++layout) {
        SCOPED_TRACE(layout);
        MakePane(4, layout);
        pane->SetButtonCount(2);
        pane->DisableItem(pane->GetItem(1), true);
        pane->Update();
        EXPECT_EQ(pane->HitTest(Centre(pane->GetItem(0))), pane->GetItem(0));
        // A disabled item is not hit. The splitter and the menu button return the base class's
        // marker values, and the caption and page area return nullptr.
        EXPECT_EQ(pane->HitTest(Centre(pane->GetItem(1))), nullptr);  // disabled
        EXPECT_EQ(pane->HitTest(Centre(pane->GetItem(3))), pane->GetItem(3));
        EXPECT_EQ(pane->HitTest(pane->GetSplitterRect().CenterPoint()), OutlookTabCtrlBase::kHitSplitter);
        EXPECT_EQ(pane->HitTest(pane->GetMenuButtonRect().CenterPoint()), OutlookTabCtrlBase::kHitMenuButton);
        EXPECT_EQ(pane->HitTest(pane->GetCaptionRect().CenterPoint()), nullptr);
        EXPECT_EQ(pane->HitTest(pane->GetPageRect().CenterPoint()), nullptr);
        frame.DestroyWindow();
        pages.clear();
        records.clear();
    }
}

TEST_F(TabPaneTest, HoverDelayComesFromTabDelay) {
    {
        ProbePane byDefault;
        // A pane built without the TabDelay setting waits 1000 ms.
        EXPECT_EQ(byDefault.GetHoverDelay(), 1000);
    }
    SetUserSetting(u"TabDelay", u"0.25");
    ProbePane quick;
    // A pane built after TabDelay is set reads it as seconds: 0.25 becomes 250 ms.
    EXPECT_EQ(quick.GetHoverDelay(), 250);
}

TEST_F(TabPaneTest, RestingOnATabSelectsItAfterTabDelayAndAsksTheOwnerToOpenIt) {
    SetUserSetting(u"TabDelay", u"0.25");
    MakePane(3, 2);
    ASSERT_EQ(pane->GetSelectedItem(), pane->GetItem(0));
    user.MoveTo(pane.get(), Centre(pane->GetItem(2)));
    EXPECT_EQ(pane->Hovered(), pane->GetItem(2));
    EXPECT_NE(pane->WatchTimer(), 0u);
    // 240 ms is still inside the 250 ms delay, so nothing is selected or requested yet; 20 ms more
    // crosses it.
    Host().AdvanceClock(240);
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(0));
    EXPECT_TRUE(frame.requests.empty());
    Host().AdvanceClock(20);
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(2));
    EXPECT_TRUE(pages[2]->IsWindowVisible());
    EXPECT_FALSE(pages[0]->IsWindowVisible());
    ASSERT_EQ(frame.requests.size(), 1u);
    // The request goes to the frame with code NAV_OPEN_ITEM, and its parameter is the tab's record
    // pointer.
    EXPECT_EQ(frame.requests[0].code, static_cast<WPARAM>(NAV_OPEN_ITEM));
    EXPECT_EQ(reinterpret_cast<COutLookItem*>(frame.requests[0].param), records[2].get());
    // Resting on does not select again.
    Host().AdvanceClock(2000);
    EXPECT_EQ(frame.requests.size(), 1u);
}

TEST_F(TabPaneTest, MovingAwayBeforeTheDelayCancelsTheHoverAndStopsTheWatchTimer) {
    SetUserSetting(u"TabDelay", u"0.5");
    MakePane(3, 2);
    user.MoveTo(pane.get(), Centre(pane->GetItem(1)));
    // 200 ms is still short of the 500 ms delay.
    Host().AdvanceClock(200);
    // Onto the page area: the 10 ms watch notices that no tab is under the pointer.
    user.MoveTo(pane.get(), pane->GetPageRect().CenterPoint());
    Host().AdvanceClock(10);
    EXPECT_EQ(pane->Hovered(), nullptr);
    EXPECT_EQ(pane->WatchTimer(), 0u);
    Host().AdvanceClock(1000);
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(0));
    EXPECT_TRUE(frame.requests.empty());

    // Leaving the pane altogether does the same.
    user.MoveTo(pane.get(), Centre(pane->GetItem(2)));
    EXPECT_NE(pane->WatchTimer(), 0u);
    // A screen point outside the pane: the watch timer, not a pane message, has to notice that the
    // pointer left.
    user.MoveTo(CPoint(600, 600));
    Host().AdvanceClock(10);
    EXPECT_EQ(pane->Hovered(), nullptr);
    EXPECT_EQ(pane->WatchTimer(), 0u);
    Host().AdvanceClock(1000);
    EXPECT_TRUE(frame.requests.empty());
}

// Clicking the selected tab asks for its node's first page; resting on it opens it again as it is.
TEST_F(TabPaneTest, ClickingTheSelectedTabReopensItAndRestingOnItOpensItAgain) {
    SetUserSetting(u"TabDelay", u"0.25");
    MakePane(2, 2);
    user.Click(pane.get(), Centre(pane->GetItem(0)));
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].code, static_cast<WPARAM>(NAV_REOPEN_ITEM));
    EXPECT_EQ(reinterpret_cast<COutLookItem*>(frame.requests[0].param), records[0].get());
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(0));
    // The 3-pixel offset makes a real move over the same tab, which starts the hover wait again.
    user.MoveTo(pane.get(), Centre(pane->GetItem(0)) + CPoint(3, 0));
    // 300 ms passes the 250 ms delay, so resting on the already selected tab sends a second, plain
    // open request.
    Host().AdvanceClock(300);
    ASSERT_EQ(frame.requests.size(), 2u);
    EXPECT_EQ(frame.requests[1].code, static_cast<WPARAM>(NAV_OPEN_ITEM));
    EXPECT_EQ(reinterpret_cast<COutLookItem*>(frame.requests[1].param), records[0].get());
}

TEST_F(TabPaneTest, ClickSelectsAnotherTabButNotCalendarDisabledTabsOrEmptySpace) {
    MakePane(3, 2);
    pane->SetItemText(pane->GetItem(1), u"Calendar");
    pane->DisableItem(pane->GetItem(2), true);
    pane->Update();
    // A tab whose text is "Calendar" is not selected by a click; the disabled tab and the empty
    // page area are not either.
    user.Click(pane.get(), Centre(pane->GetItem(1)));
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(0));
    user.Click(pane.get(), Centre(pane->GetItem(2)));
    user.Click(pane.get(), pane->GetPageRect().CenterPoint());
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(0));
    EXPECT_TRUE(frame.requests.empty());
    // None of the three clicks leaves a held item or the capture behind.
    EXPECT_EQ(pane->Held(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // The "Calendar" tab is selected by resting on it.
    user.MoveTo(pane.get(), Centre(pane->GetItem(1)) + CPoint(2, 0));
    // Waiting exactly the hover delay is enough to select the "Calendar" tab.
    Host().AdvanceClock(pane->GetHoverDelay());
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(1));
    EXPECT_EQ(frame.requests.size(), 1u);
}

TEST_F(TabPaneTest, ClickSelectsATabAndGivesItsPageTheFocus) {
    MakePane(3, 0);
    user.Press(pane->GetSafeHwnd(), Centre(pane->GetItem(2)));
    // The press captures the pointer for the pane and holds the item; selection only happens on
    // the release.
    EXPECT_EQ(CWnd::GetCapture(), pane.get());
    EXPECT_EQ(pane->Held(), pane->GetItem(2));
    user.Release(pane->GetSafeHwnd(), Centre(pane->GetItem(2)));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(2));
    EXPECT_EQ(::GetFocus(), pages[2]->GetSafeHwnd());
    // Selecting by click also sends exactly one request.
    ASSERT_EQ(frame.requests.size(), 1u);

    // Pressing on one tab and letting go over another selects nothing.
    user.Press(pane->GetSafeHwnd(), Centre(pane->GetItem(0)));
    // The release lands over a different tab than the one pressed, so button 2 stays selected.
    user.Release(pane->GetSafeHwnd(), Centre(pane->GetItem(1)));
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(2));
}

TEST_F(TabPaneTest, ATabWithoutRecordIsSelectedWithoutNavigation) {
    MakePane(2, 2);
    auto page = std::make_unique<CWnd>();
    // This page is created without WS_VISIBLE, and no record is attached to its tab.
    ASSERT_TRUE(page->CreateEx(0, u"Static", u"", WS_CHILD, CRect(0, 0, 0, 0), pane.get(), 3009));
    OutlookTabItem* extra = pane->AddItem(page.get(), u"无记录", -1, -1);
    pane->Update();
    user.Click(pane.get(), Centre(extra));
    EXPECT_EQ(pane->GetSelectedItem(), extra);
    EXPECT_TRUE(frame.requests.empty());
    // The page is handed to the fixture so that it lives as long as the other pages.
    pages.push_back(std::move(page));
}

TEST_F(TabPaneTest, DraggingTheSplitterMovesButtonsBetweenStackAndStripWithinLimits) {
    struct Case {
        int layout;
        int direction;  // pointer direction that adds buttons
    };
    // In layouts 0 and 1 the buttons lie below the splitter, so moving up adds buttons. In layouts
    // 2 and 3 they lie above it, so moving down does.
    for (const Case& t : {Case{0, -1}, Case{1, -1}, Case{2, +1}, Case{3, +1}}) {
        SCOPED_TRACE(t.layout);
        MakePane(5, t.layout);
        pane->SetButtonCount(2);
        pane->Update();
        // One button's step is H plus its separator pixel.
        const int step = pane->GetButtonHeight() + 1;
        const CPoint start = pane->GetSplitterRect().CenterPoint();
        // WM_NCHITTEST takes screen coordinates, so the splitter centre is converted first; the
        // pane answers with its splitter hit code.
        EXPECT_EQ(pane->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(qv::ScriptedUser::ToScreen(pane->GetSafeHwnd(), start).x,
                                                                  qv::ScriptedUser::ToScreen(pane->GetSafeHwnd(), start).y)),
                  OutlookTabCtrlBase::kHitCodeSplitter);
        user.MoveTo(pane.get(), start);
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
        user.Press(pane->GetSafeHwnd(), start);
        EXPECT_EQ(CWnd::GetCapture(), pane.get());
        // While the splitter is held, the held slot contains the splitter marker instead of an
        // item.
        EXPECT_EQ(pane->Held(), OutlookTabCtrlBase::kHitSplitter);
        // One and a half button heights round to two buttons.
        user.MoveTo(pane.get(), start + CPoint(0, t.direction * ((3 * step + 1) / 2)));
        EXPECT_EQ(pane->GetButtonCount(), 4);
        // Ten steps would pass the item count, so the count stops at 5. Ten steps the other way
        // stops at 0, with all 5 tabs in the strip.
        user.MoveTo(pane.get(), start + CPoint(0, t.direction * step * 10));
        EXPECT_EQ(pane->GetButtonCount(), 5);
        user.MoveTo(pane.get(), start - CPoint(0, t.direction * step * 10));
        EXPECT_EQ(pane->GetButtonCount(), 0);
        EXPECT_EQ(pane->GetStripCount(), 5);
        user.Release(pane->GetSafeHwnd(), start - CPoint(0, t.direction * step * 10));
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(pane->Held(), nullptr);
        frame.DestroyWindow();
        pages.clear();
        records.clear();
    }
}

TEST_F(TabPaneTest, AFixedSplitterCannotBeDraggedAndIsThinner) {
    MakePane(3, 0);
    // The movable splitter is 7 rows high and the fixed one 5.
    EXPECT_EQ(pane->GetSplitterHeight(), 7);
    pane->SetSplitterMovable(false);
    pane->Update();
    EXPECT_EQ(pane->GetSplitterHeight(), 5);
    const int before = pane->GetButtonCount();
    const CPoint start = pane->GetSplitterRect().CenterPoint();
    user.MoveTo(pane.get(), start);
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
    // Dragging a fixed splitter neither changes the button count nor keeps the capture.
    user.Drag(pane.get(), start, start - CPoint(0, 100));
    EXPECT_EQ(pane->GetButtonCount(), before);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(TabPaneTest, DoubleClickOnTheSplitterCollapsesAllThenExpandsAll) {
    MakePane(3, 0);
    const CPoint splitter = pane->GetSplitterRect().CenterPoint();
    // The first double-click on the splitter moves all three buttons into the strip.
    user.DoubleClick(pane.get(), splitter);
    EXPECT_EQ(pane->GetButtonCount(), 0);
    EXPECT_EQ(pane->GetStripCount(), 3);
    // The clock is moved on so the two double-clicks are well apart in time.
    Host().AdvanceClock(1000);
    user.DoubleClick(pane.get(), pane->GetSplitterRect().CenterPoint());
    EXPECT_EQ(pane->GetButtonCount(), 3);
}

TEST_F(TabPaneTest, DeletingTheSelectedItemSelectsTheFirstEnabledOne) {
    MakePane(3, 2);
    pane->SelectItem(pane->GetItem(1));
    pane->DisableItem(pane->GetItem(0), true);
    // Item 0 is disabled, so deleting the selected item 1 selects the old item 2, which is now at
    // index 1.
    pane->DeleteItem(pane->GetItem(1));
    EXPECT_EQ(pane->GetItemCount(), 2);
    EXPECT_EQ(pane->GetSelectedItem(), pane->GetItem(1));
    pane->DeleteAllItems();
    // With every item deleted the pane no longer refers to the pages, so they can be destroyed.
    pages.clear();
    EXPECT_EQ(pane->GetSelectedItem(), nullptr);
    EXPECT_EQ(pane->GetItemCount(), 0);
    pane->Update();
    // No tab: the page area shows the window colour.
    const CPoint p = pane->GetPageRect().CenterPoint();
    // With no tab selected, the page area is painted in the system window colour.
    EXPECT_EQ(Pixel(pane.get(), p.x, p.y), ::GetSysColor(COLOR_WINDOW));
}

}  // namespace
