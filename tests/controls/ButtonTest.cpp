// Buttons through the scripted user: clicks, the space bar, radio groups and their arrow keys,
// owner drawing, and what a check box looks like.
#include "ControlTestSupport.h"

#include "tools/sample/SampleDialogs.h"
#include "tools/support/ToolDialogs.h"

namespace qvtest {
namespace {

// Formats a notification the same way CNotifyParent::Notes records it, control id then code, so
// N(100, BN_CLICKED) gives "100:0" and whole expected sequences can be joined with spaces.
std::string N(int id, UINT code) { return std::to_string(id) + ":" + std::to_string(code); }

class ButtonTest : public ControlTest {
protected:
    // The base SetUp runs first, so the parent window exists and its messages are pumped before
    // InstallToolDialogs is called.
    void SetUp() override {
        ControlTest::SetUp();
        InstallToolDialogs();
    }
};

TEST_F(ButtonTest, PushButtonClicksOnReleaseInsideOnly) {
    // The button is 80 by 24, so the point (20, 10) in its client area lies inside it.
    HWND b = parent.Add(u"Button", u"确定", BS_PUSHBUTTON | WS_TABSTOP, CRect(10, 10, 90, 34), 100);
    user.Press(b, CPoint(20, 10));
    EXPECT_EQ("", parent.Notes());
    // While the mouse is held the button shows as pushed, but the parent hears nothing until the
    // release.
    EXPECT_TRUE(::SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    user.Release(b, CPoint(20, 10));
    EXPECT_EQ(N(100, BN_CLICKED), parent.Notes());
    // The press gives the button the focus, and the space bar test at the end relies on that.
    EXPECT_EQ(b, ::GetFocus());

    // Pressed, then let go outside: no click.
    parent.Clear();
    user.Press(b, CPoint(20, 10));
    // The point (200, 100) is outside the 80 by 24 button, so the pushed look is dropped while the
    // button still holds the mouse.
    user.MoveTo(b, CPoint(200, 100));
    EXPECT_FALSE(::SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    user.Release(b, CPoint(200, 100));
    EXPECT_EQ("", parent.Notes());

    // The space bar clicks the focused button when it comes up.
    user.KeyDown(VK_SPACE);
    // Key down alone arms the button. Only the key coming up sends the click, and it is the only
    // note because the release outside added none.
    EXPECT_EQ("", parent.Notes());
    user.KeyUp(VK_SPACE);
    EXPECT_EQ(N(100, BN_CLICKED), parent.Notes());
}

TEST_F(ButtonTest, CheckBoxesByKind) {
    // Each case lists BM_GETCHECK after the first, second and third click. The plain kinds never
    // change state by themselves but still report each click.
    struct Case {
        DWORD style;
        std::vector<int> statesAfterClicks;
    } cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_3STATE, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
    };
    // The id goes up per case (200 to 203), so a note from a leftover box could not pass for the
    // current one.
    int id = 200;
    for (const Case& c : cases) {
        // Failures print the style value, which tells the four kinds apart.
        SCOPED_TRACE(c.style);
        HWND b = parent.Add(u"Button", u"显示标注", c.style | WS_TABSTOP, CRect(10, 10, 150, 30), static_cast<UINT>(id));
        for (int expected : c.statesAfterClicks) {
            // Cleared before every click so Notes holds exactly the one BN_CLICKED that click
            // produced.
            parent.Clear();
            user.Click(b);
            EXPECT_EQ(expected, ::SendMessage(b, BM_GETCHECK, 0, 0));
            EXPECT_EQ(N(id, BN_CLICKED), parent.Notes());
        }
        ::DestroyWindow(b);
        ++id;
    }
}

TEST_F(ButtonTest, SetCheckChangesTheStateWithoutAClick) {
    CButton check;
    // Made through CButton::Create with the parent as owner, so the MFC wrappers SetCheck and
    // GetCheck are what is tested.
    ASSERT_TRUE(check.Create(u"选项", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(10, 10, 150, 30), &parent, 300));
    check.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(BST_INDETERMINATE, check.GetCheck());
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    // Neither SetCheck call produced a notification.
    EXPECT_EQ("", parent.Notes());
    // A two-state box takes "indeterminate" as checked.
    HWND two = parent.Add(u"Button", u"二", BS_AUTOCHECKBOX, CRect(10, 40, 150, 60), 301);
    ::SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(BST_CHECKED, ::SendMessage(two, BM_GETCHECK, 0, 0));
    check.DestroyWindow();
}

TEST_F(ButtonTest, RadioButtonsKeepOneCheckedPerGroupAndArrowsMoveInside) {
    // WS_GROUP on a starts the first group (a, b, c), and WS_GROUP on x starts the second (x, y).
    // Only the group leaders are tab stops.
    HWND a = parent.Add(u"Button", u"左对齐", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(10, 10, 150, 28), 401);
    HWND b = parent.Add(u"Button", u"居中", BS_AUTORADIOBUTTON, CRect(10, 30, 150, 48), 402);
    HWND c = parent.Add(u"Button", u"右对齐", BS_AUTORADIOBUTTON, CRect(10, 50, 150, 68), 403);
    HWND x = parent.Add(u"Button", u"横向", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(160, 10, 300, 28), 411);
    HWND y = parent.Add(u"Button", u"纵向", BS_AUTORADIOBUTTON, CRect(160, 30, 300, 48), 412);
    ::SendMessage(x, BM_SETCHECK, BST_CHECKED, 0);

    // BM_SETCHECK on x sent nothing, so this click is the only note so far.
    user.Click(b);
    EXPECT_EQ(BST_CHECKED, ::SendMessage(b, BM_GETCHECK, 0, 0));
    EXPECT_EQ(N(402, BN_CLICKED), parent.Notes());
    // An automatic radio button unchecks its group mates when it is clicked.
    user.Click(a);
    EXPECT_EQ(BST_CHECKED, ::SendMessage(a, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessage(b, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessage(c, BM_GETCHECK, 0, 0));
    // The other group is not touched.
    EXPECT_EQ(BST_CHECKED, ::SendMessage(x, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessage(y, BM_GETCHECK, 0, 0));

    // Arrow keys walk the group, checking as they go, and wrap inside it.
    parent.Clear();
    // The focus is on a from the click, and one down arrow moves it to b and checks b.
    user.PressKey(VK_DOWN);
    EXPECT_EQ(b, ::GetFocus());
    EXPECT_EQ(BST_CHECKED, ::SendMessage(b, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, ::SendMessage(a, BM_GETCHECK, 0, 0));
    user.PressKey(VK_DOWN);
    user.PressKey(VK_DOWN);
    // From a, three downs go to b, then c, then back to a, because x's WS_GROUP ends the first
    // group. Each step sends its own BN_CLICKED.
    EXPECT_EQ(a, ::GetFocus());
    EXPECT_EQ(N(402, BN_CLICKED) + " " + N(403, BN_CLICKED) + " " + N(401, BN_CLICKED), parent.Notes());
    EXPECT_EQ(BST_CHECKED, ::SendMessage(x, BM_GETCHECK, 0, 0));

    // Tab leaves the group for the next one.
    user.PressKey(VK_TAB);
    // Tab skips b and c, which have no WS_TABSTOP, and lands on x, the checked tab stop of the
    // next group.
    EXPECT_EQ(x, ::GetFocus());
}

TEST_F(ButtonTest, DoubleClickOnARadioButtonIsReported) {
    HWND r = parent.Add(u"Button", u"单选", BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 10, 150, 28), 420);
    // The point (5, 9) lies inside the 140 by 18 button. The first click of the pair reports
    // BN_CLICKED, and the second arrives as BN_DOUBLECLICKED.
    user.DoubleClick(r, CPoint(5, 9));
    EXPECT_EQ(N(420, BN_CLICKED) + " " + N(420, BN_DOUBLECLICKED), parent.Notes());
}

TEST_F(ButtonTest, OwnerDrawnButtonAsksItsParentToDrawIt) {
    // Empty text and BS_OWNERDRAW: the control paints nothing itself and sends WM_DRAWITEM to the
    // parent instead.
    HWND b = parent.Add(u"Button", u"", BS_OWNERDRAW, CRect(10, 10, 60, 40), 500);
    ::UpdateWindow(parent.m_hWnd);
    // Pumping delivers the paint, and CNotifyParent::WindowProc copies each DRAWITEMSTRUCT into
    // drawn.
    qv::PumpMessages();
    ASSERT_FALSE(parent.drawn.empty());
    EXPECT_EQ(ODT_BUTTON, parent.drawn.back().CtlType);
    EXPECT_EQ(500u, parent.drawn.back().CtlID);
    EXPECT_EQ(b, parent.drawn.back().hwndItem);
    // rcItem is in the button's own client coordinates. The 50 by 30 button gives (0, 0, 50, 30),
    // not its place in the parent.
    EXPECT_EQ(CRect(0, 0, 50, 30), CRect(parent.drawn.back().rcItem));
    EXPECT_EQ(0u, parent.drawn.back().itemState & ODS_SELECTED);

    user.Press(b, CPoint(5, 5));
    // Only the latest request is checked, so a repaint has to happen after the press for the
    // pushed state to show.
    qv::WindowImage(parent.m_hWnd);   // paints what is due
    EXPECT_TRUE(parent.drawn.back().itemState & ODS_SELECTED);
    EXPECT_TRUE(parent.drawn.back().itemState & ODS_FOCUS);
    user.Release(b, CPoint(5, 5));
    EXPECT_EQ(N(500, BN_CLICKED), parent.Notes());
}

TEST_F(ButtonTest, OwnerDrawnCButtonDrawsItselfThroughReflection) {
    // DrawItem fills the whole item black and counts its calls, so the test can see both that it
    // ran and what it painted.
    struct CSwatch : CButton {
        int drawn = 0;
        void DrawItem(LPDRAWITEMSTRUCT dis) override {
            ++drawn;
            ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    } swatch;
    ASSERT_TRUE(swatch.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 501));
    // Capturing the parent paints it, and the parent's WM_DRAWITEM is reflected back to the
    // CSwatch object.
    qv::WindowImage image(parent.m_hWnd);
    EXPECT_GT(swatch.drawn, 0);
    // Parent client point (30, 25) falls inside the button's rectangle (10, 10) to (60, 40), so it
    // shows the black fill.
    EXPECT_EQ(RGB(0, 0, 0), image.ClientPixel(30, 25));
    swatch.DestroyWindow();
}

TEST_F(ButtonTest, CheckedBoxShowsItsTickAndGroupBoxLetsClicksThrough) {
    // The group box spans (5, 5) to (200, 100) and the check box sits inside it at (15, 30) to
    // (150, 50).
    HWND group = parent.Add(u"Button", u"对齐方式", BS_GROUPBOX, CRect(5, 5, 200, 100), 600);
    HWND check = parent.Add(u"Button", u"显示标注", BS_AUTOCHECKBOX, CRect(15, 30, 150, 50), 601);
    // Before the click, this pixel inside the box's square is the window colour.
    COLORREF before = qv::WindowImage(check).ClientPixel(6, 10);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), before);
    user.Click(check);
    qv::WindowImage image(check);
    // The tick crosses the middle of the box in the text colour.
    int dark = 0;
    // x runs from 2 to 11 and the row (10 - 7 + y) from 5 to 14, so a 10 by 10 block of the box is
    // scanned for text-coloured pixels.
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 12; ++x)
            if (image.ClientPixel(x, 10 - 7 + y) == GetSysColor(COLOR_WINDOWTEXT)) ++dark;
    // More than six of the 100 pixels must be text coloured to count as a tick.
    EXPECT_GT(dark, 6);
    // A click on the group box's empty inside reaches the parent, not the group box.
    EXPECT_EQ(parent.m_hWnd, ::WindowFromPoint(qv::ScriptedUser::ToScreen(group, CPoint(150, 80))));
}

TEST_F(ButtonTest, BitmapOnAButtonIsShownInsteadOfItsText) {
    CButton button;
    ASSERT_TRUE(button.Create(u"文字", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, CRect(10, 10, 70, 50), &parent, 700));
    // A screen DC is needed only to make the bitmap compatible with the display, so it is released
    // at once.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    // The old object is kept so the memory DC can be restored before it is deleted.
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, red);
    // The bitmap is taken out of the memory DC before the button is given it, since a bitmap can
    // be selected into only one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
    // SetBitmap returns the bitmap it had before, and a new button has none.
    EXPECT_EQ(nullptr, button.SetBitmap(bmp));
    EXPECT_EQ(bmp, button.GetBitmap());
    qv::WindowImage image(button.m_hWnd);
    // (30, 20) is the centre of the 60 by 40 client, which the 16 by 16 red bitmap covers instead
    // of the text.
    EXPECT_EQ(RGB(255, 0, 0), image.ClientPixel(30, 20));
    // The button is destroyed before the bitmap and brush are deleted. The test deletes them
    // itself once the button is gone.
    button.DestroyWindow();
    DeleteObject(bmp);
    DeleteObject(red);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(ButtonTest, DefaultPushButtonWearsTheDarkOutline) {
    CDialog dlg;
    // The dialog is modeless and has no owner, made from the IDD_SAMPLE template.
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, nullptr));
    dlg.ShowWindow(SW_SHOW);
    HWND ok = ::GetDlgItem(dlg.m_hWnd, IDOK), cancel = ::GetDlgItem(dlg.m_hWnd, IDCANCEL);
    // The low four bits of a button's style hold its type, so this checks that OK is the default
    // push button.
    EXPECT_EQ(BS_DEFPUSHBUTTON, ::GetWindowLong(ok, GWL_STYLE) & 0xF);
    // One pixel in from the top at the left edge: the default button's outline there is the dark
    // shadow colour, while Cancel shows the highlight colour.
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), qv::WindowImage(ok).ClientPixel(0, 5));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), qv::WindowImage(cancel).ClientPixel(0, 5));
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
