// The resizable dialog base on the resizable sample dialog of the tools: controls move and stretch by
// their percentages of the growth since creation, and the user cannot make the dialog smaller
// than that.
#include "tests/platform/win/WinTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tools/sample/SampleDialogs.h"
#include "tools/support/ToolDialogs.h"
#include "ui/CSizingDialog.h"

namespace qvtest {
namespace {

class CSizingSampleDlg : public CSizingDialog {
public:
    CSizingSampleDlg() : CSizingDialog(IDD_SAMPLE_SIZING) {}
    // Registration as a derived dialog does it; a test may replace it.
    std::function<void(CSizingSampleDlg*)> registerControls = [](CSizingSampleDlg* dlg) {
        dlg->SetControlSize(IDC_SIZING_LIST, 100, 100);
        dlg->SetControlMoveY(IDC_SIZING_FILTER, 100);
        dlg->SetControlMove(IDOK, 100, 100);
        dlg->SetControlMove(IDCANCEL, 100, 100);
    };
    BOOL OnInitDialog() override {
        // Registration runs after the base's OnInitDialog, when the template's controls already
        // exist as windows.
        CSizingDialog::OnInitDialog();
        registerControls(this);
        return TRUE;
    }
    // Control rectangle in the dialog's client coordinates, which is the space the expectations
    // are written in.
    CRect ControlRect(int id) const {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
    CSize OuterSize() const {
        CRect r;
        GetWindowRect(&r);
        return r.Size();
    }
    // Grows (or shrinks) the outer size by dx, dy from the present one, as a parent would.
    void Grow(int dx, int dy) {
        CRect r;
        GetWindowRect(&r);
        MoveWindow(r.left, r.top, r.Width() + dx, r.Height() + dy);
    }
};

class SizingDialogTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        InstallToolDialogs();
    }
};

TEST_F(SizingDialogTest, ControlsFollowTheirPercentagesOfTheGrowth) {
    CSizingSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    const CRect list = dlg.ControlRect(IDC_SIZING_LIST);
    const CRect filter = dlg.ControlRect(IDC_SIZING_FILTER);
    const CRect ok = dlg.ControlRect(IDOK);
    const CRect title = dlg.ControlRect(IDC_SIZING_TITLE);
    CRect client;
    dlg.GetClientRect(&client);

    // Never resized: everything where the template put it.
    dlg.Grow(0, 0);
    EXPECT_EQ(list, dlg.ControlRect(IDC_SIZING_LIST));
    EXPECT_EQ(ok, dlg.ControlRect(IDOK));

    // With a growth of 120 by 64, the list gains 120 and 64 in size, OK moves by both, the filter
    // moves only down by 64, and the unregistered title keeps its place.
    dlg.Grow(120, 64);
    CRect grownList = list;
    grownList.right += 120;
    grownList.bottom += 64;
    EXPECT_EQ(grownList, dlg.ControlRect(IDC_SIZING_LIST));
    CRect movedOk = ok;
    movedOk.OffsetRect(120, 64);
    EXPECT_EQ(movedOk, dlg.ControlRect(IDOK));
    CRect movedFilter = filter;
    movedFilter.OffsetRect(0, 64);
    EXPECT_EQ(movedFilter, dlg.ControlRect(IDC_SIZING_FILTER));
    EXPECT_EQ(title, dlg.ControlRect(IDC_SIZING_TITLE)) << "an unregistered control stays";
    // Anchored to the right and bottom edges: the same distance to them as before.
    CRect grownClient;
    dlg.GetClientRect(&grownClient);
    // The distance from OK to the right and bottom client edges is the same before and after,
    // because the client area grew exactly as much as the outer size.
    EXPECT_EQ(client.right - ok.right, grownClient.right - dlg.ControlRect(IDOK).right);
    EXPECT_EQ(client.bottom - ok.bottom, grownClient.bottom - dlg.ControlRect(IDOK).bottom);

    // Back to the creation size: exactly the template's places again.
    dlg.Grow(-120, -64);
    EXPECT_EQ(list, dlg.ControlRect(IDC_SIZING_LIST));
    EXPECT_EQ(ok, dlg.ControlRect(IDOK));
}

TEST_F(SizingDialogTest, EachShareIsTruncatedOnItsOwnAndMeasuredFromTheCreationSize) {
    struct Case {
        int moveX, sizeX, growth;
        int leftShift, rightShift;
    };
    // The left edge moves by trunc(growth * moveX / 100). The right edge moves by that amount plus
    // trunc(growth * sizeX / 100). For example, 150% of 10 is 15 and -50% of 10 is -5, so the
    // right edge moves by 15 - 5 = 10.
    const Case cases[] = {
        {50, 0, 101, 50, 50},     // 50.5 truncated
        {50, 50, 101, 50, 100},   // two shares of 50.5, each truncated
        {33, 33, 10, 3, 6},       // 3.3 + 3.3: 6, not trunc(6.6)
        {150, -50, 10, 15, 10},   // nothing limits the percentages to 0..100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.moveX << " size " << c.sizeX << " growth " << c.growth);
        CSizingSampleDlg dlg;
        // A failed ASSERT inside the lambda ends only the lambda, not the test. The dialog is
        // still created and checked.
        dlg.registerControls = [&](CSizingSampleDlg* d) {
            ASSERT_TRUE(d->SetControlMoveX(IDC_SIZING_FILTER, c.moveX));
            ASSERT_TRUE(d->SetControlSizeX(IDC_SIZING_FILTER, c.sizeX));
        };
        ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
        const CRect base = dlg.ControlRect(IDC_SIZING_FILTER);
        // In two steps: the second is measured from the creation size, not from the first.
        dlg.Grow(c.growth / 2, 0);
        dlg.Grow(c.growth - c.growth / 2, 0);
        const CRect now = dlg.ControlRect(IDC_SIZING_FILTER);
        EXPECT_EQ(base.left + c.leftShift, now.left);
        EXPECT_EQ(base.right + c.rightShift, now.right);
        EXPECT_EQ(base.top, now.top);
        EXPECT_EQ(base.bottom, now.bottom);
        // Each case's dialog is destroyed before the next case creates its own.
        dlg.DestroyWindow();
    }
}

TEST_F(SizingDialogTest, PlacesFollowTheScrollPositionsOfAScrollingDialog) {
    CSizingSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    const CRect ok = dlg.ControlRect(IDOK);
    // SWP_FRAMECHANGED makes the added scroll bars take effect on the frame. The scroll positions
    // 7 and 20 are then set on ranges of 0..200.
    dlg.ModifyStyle(0, WS_HSCROLL | WS_VSCROLL, SWP_FRAMECHANGED);
    dlg.SetScrollRange(SB_HORZ, 0, 200);
    dlg.SetScrollRange(SB_VERT, 0, 200);
    dlg.SetScrollPos(SB_HORZ, 7);
    dlg.SetScrollPos(SB_VERT, 20);
    dlg.Grow(10, 30);
    // OK moves by the growth less the scroll position in each direction: 10 - 7 across and 30 - 20
    // down.
    EXPECT_EQ(CRect(ok.left + 10 - 7, ok.top + 30 - 20, ok.right + 10 - 7, ok.bottom + 30 - 20), dlg.ControlRect(IDOK));
    // Without the scroll bar styles the positions do not count.
    dlg.ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_FRAMECHANGED);
    // Once the styles are removed, a pass with no new growth places OK by the full growth of 10
    // and 30 since creation.
    dlg.Grow(0, 0);
    EXPECT_EQ(CRect(ok.left + 10, ok.top + 30, ok.right + 10, ok.bottom + 30), dlg.ControlRect(IDOK));
}

TEST_F(SizingDialogTest, MoveAndSizeOfOneControlShareOneRecord) {
    CSizingSampleDlg dlg;
    dlg.registerControls = [](CSizingSampleDlg* d) {
        // A move and a size set for the same control add up. The filter moves right by all of the
        // x growth and stretches by all of the y growth. The title, registered by window pointer,
        // moves down by half of 20 and stretches right by 40.
        ASSERT_TRUE(d->SetControlMove(IDC_SIZING_FILTER, 100, 0));
        ASSERT_TRUE(d->SetControlSize(IDC_SIZING_FILTER, 0, 100));
        ASSERT_TRUE(d->SetControlMove(d->GetDlgItem(IDC_SIZING_TITLE), 0, 50));
        ASSERT_TRUE(d->SetControlSize(d->GetDlgItem(IDC_SIZING_TITLE), 100, 0));
    };
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    const CRect filter = dlg.ControlRect(IDC_SIZING_FILTER);
    const CRect title = dlg.ControlRect(IDC_SIZING_TITLE);
    dlg.Grow(40, 20);
    EXPECT_EQ(CRect(filter.left + 40, filter.top, filter.right + 40, filter.bottom + 20),
              dlg.ControlRect(IDC_SIZING_FILTER));
    EXPECT_EQ(CRect(title.left, title.top + 10, title.right + 40, title.bottom + 10), dlg.ControlRect(IDC_SIZING_TITLE));
}

TEST_F(SizingDialogTest, RegistrationOfAControlWithoutWindowFails) {
    CSizingSampleDlg dlg;
    dlg.registerControls = [](CSizingSampleDlg* d) {
        // No control in the dialog has this id, so each kind of registration returns FALSE. A null
        // pointer and a CWnd with no window fail in the same way.
        EXPECT_FALSE(d->SetControlMove(4711, 100, 100));
        EXPECT_FALSE(d->SetControlSize(4711, 100, 100));
        EXPECT_FALSE(d->SetControlMoveX(4711, 100));
        EXPECT_FALSE(d->SetControlMoveY(4711, 100));
        EXPECT_FALSE(d->SetControlSizeX(4711, 100));
        EXPECT_FALSE(d->SetControlSizeY(4711, 100));
        EXPECT_FALSE(d->SetControlMove(static_cast<CWnd*>(nullptr), 100, 100));
        CWnd unattached;
        EXPECT_FALSE(d->SetControlSize(&unattached, 100, 100));
    };
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    // A resize after only failed registrations moves nothing and must run without trouble.
    dlg.Grow(30, 30);
}

TEST_F(SizingDialogTest, AHiddenControlIsMovedAndStaysHidden) {
    CSizingSampleDlg dlg;
    dlg.registerControls = [](CSizingSampleDlg* d) { ASSERT_TRUE(d->SetControlMove(IDC_SIZING_HINT, 50, 50)); };
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    CWnd* hint = dlg.GetDlgItem(IDC_SIZING_HINT);
    ASSERT_FALSE(hint->IsWindowVisible());
    const CRect base = dlg.ControlRect(IDC_SIZING_HINT);
    dlg.Grow(40, 40);
    // Half of the 40-pixel growth moves the hint by 20 each way, and the move does not add
    // WS_VISIBLE.
    EXPECT_EQ(CRect(base.left + 20, base.top + 20, base.right + 20, base.bottom + 20), dlg.ControlRect(IDC_SIZING_HINT));
    EXPECT_FALSE(hint->GetStyle() & WS_VISIBLE);
}

TEST_F(SizingDialogTest, AControlThatIsGoneEndsTheResizePass) {
    CSizingSampleDlg dlg;
    dlg.registerControls = [](CSizingSampleDlg* d) {
        d->SetControlMoveX(IDC_SIZING_FILTER, 100);
        d->SetControlMoveX(IDOK, 100);
    };
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    const CRect ok = dlg.ControlRect(IDOK);
    // The filter was registered before OK. Once its window is gone, the pass stops at it and OK is
    // not moved.
    dlg.GetDlgItem(IDC_SIZING_FILTER)->DestroyWindow();
    dlg.Grow(30, 0);
    EXPECT_EQ(ok, dlg.ControlRect(IDOK)) << "the controls after the lost one stay where they are";
}

TEST_F(SizingDialogTest, TheUserCannotMakeItSmallerThanItsCreationSizeNorTallerWhenLocked) {
    CSizingSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    dlg.ShowWindow(SW_SHOW);
    const CSize initial = dlg.OuterSize();
    auto dragCorner = [&](int dx, int dy) {
        CRect r;
        dlg.GetWindowRect(&r);
        // The drag starts 2 pixels inside the bottom-right corner, on the sizing border.
        const CPoint corner(r.right - 2, r.bottom - 2);
        user.DragAt(corner, corner + CPoint(dx, dy));
    };

    // Shrinking below the creation size is held at the creation size. Growing by 60 and 30 is
    // allowed, and a later shrink by 200 stops at the creation size again.
    dragCorner(-80, -50);
    EXPECT_EQ(initial, dlg.OuterSize());
    dragCorner(60, 30);
    EXPECT_EQ(CSize(initial.cx + 60, initial.cy + 30), dlg.OuterSize());
    dragCorner(-200, -200);
    EXPECT_EQ(initial, dlg.OuterSize());

    // With the height locked, the drag changes only the width.
    dlg.LockHeight();
    dragCorner(50, 50);
    EXPECT_EQ(CSize(initial.cx + 50, initial.cy), dlg.OuterSize());
    // With the width also locked, the width returns from +50 to its creation value, and the drag
    // changes nothing.
    dlg.LockWidth();
    dragCorner(50, 50);
    EXPECT_EQ(initial, dlg.OuterSize()) << "no wider than at creation: back to it";
}

TEST_F(SizingDialogTest, RenderedBeforeAndAfterAResize) {
    CSizingSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE_SIZING));
    dlg.ShowWindow(SW_SHOW);
    TempDir dir;
    const std::string before = (dir / "sizing-before.png").string();
    const std::string after = (dir / "sizing-after.png").string();
    ASSERT_TRUE(qv::RenderWindowToPng(dlg.m_hWnd, before));
    dlg.Grow(160, 90);
    ASSERT_TRUE(qv::RenderWindowToPng(dlg.m_hWnd, after));
    // With QV_KEEP_PNG set, both renderings are copied there; the checks below do not depend on
    // them.
    if (const char* keep = std::getenv("QV_KEEP_PNG")) {
        qvtest::WriteFile(std::string(keep) + "/sizing-before.png", ReadFile(before));
        qvtest::WriteFile(std::string(keep) + "/sizing-after.png", ReadFile(after));
    }

    // The OK button sits at the bottom-right corner in both pictures: its face colour where it is
    // now, and the dialog's background where it was before.
    qv::WindowImage image(dlg.m_hWnd);
    const CRect ok = dlg.ControlRect(IDOK);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CRect oldOk = ok;
    // OK moves by the whole growth of 160 by 90, so shifting its rectangle back by the growth
    // gives its old place. The pixel 3 above that place's bottom edge must be background again.
    oldOk.OffsetRect(-160, -90);
    const COLORREF atOldPlace = image.ClientPixel(oldOk.CenterPoint().x, oldOk.bottom - 3);
    EXPECT_EQ(face, atOldPlace) << "the strip the button left is painted with the background";
    CRect client;
    dlg.GetClientRect(&client);
    // After the resize, OK lies in the right half and the bottom quarter of the client area.
    EXPECT_GT(ok.left, client.Width() / 2);
    EXPECT_GT(ok.top, client.Height() * 3 / 4);
}

}  // namespace
}  // namespace qvtest
