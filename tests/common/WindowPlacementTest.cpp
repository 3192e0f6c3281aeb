// Saving and restoring a window's place and size in a real settings file.
#include "tests/platform/win/WinTestSupport.h"

#include "common/CIniFile.h"
#include "tests/support/TestSupport.h"

namespace qvtest {
namespace {

// The window starts at (100, 80) with a size of 400 by 300. Its caption "主窗口" becomes the settings
// section whenever a call passes an empty section, as the reads in the first test show.
class WindowPlacementTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        m_wnd.Attach(CreateRecorder(u"主窗口", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
                                    CRect(100, 80, 500, 380), nullptr));
        ASSERT_TRUE(m_wnd.m_hWnd);
    }
    void TearDown() override {
        m_wnd.DestroyWindow();
        WinTest::TearDown();
    }
    // The file lives in the per-test temporary directory, so each test starts with nothing stored.
    CString File() const { return CString::FromUtf8((dir / "Quarvelin.Ini").string()); }
    CRect Rect() const {
        CRect r;
        m_wnd.GetWindowRect(&r);
        return r;
    }
    // Writes the four keys directly, so a restore can be fed values that a save would not produce.
    void Store(int x, int y, int cx, int cy) {
        CIniFile::WriteInt(u"主窗口", u"X", x, File());
        CIniFile::WriteInt(u"主窗口", u"Y", y, File());
        CIniFile::WriteInt(u"主窗口", u"CX", cx, File());
        CIniFile::WriteInt(u"主窗口", u"CY", cy, File());
    }

    TempDir dir;
    CWnd m_wnd;
};

TEST_F(WindowPlacementTest, SavedUnderTheCaptionAndRestoredWithSize) {
    ASSERT_TRUE(CIniFile::SaveWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_EQ(100, CIniFile::GetInt(u"主窗口", u"X", -1, File()));
    EXPECT_EQ(80, CIniFile::GetInt(u"主窗口", u"Y", -1, File()));
    EXPECT_EQ(400, CIniFile::GetInt(u"主窗口", u"CX", -1, File()));
    EXPECT_EQ(300, CIniFile::GetInt(u"主窗口", u"CY", -1, File()));

    // Changing both place and size first proves that the restore applies both.
    m_wnd.MoveWindow(0, 0, 300, 200);
    ASSERT_TRUE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_EQ(CRect(100, 80, 500, 380), Rect());
}

TEST_F(WindowPlacementTest, WithoutSizeOnlyThePlaceIsWrittenAndRestored) {
    // With size off, only X and Y are written under the explicit section, so CX reads back as its
    // default, -1.
    ASSERT_TRUE(CIniFile::SaveWindowPlacement(&m_wnd, File(), FALSE, u"Other"));
    EXPECT_EQ(100, CIniFile::GetInt(u"Other", u"X", -1, File()));
    EXPECT_EQ(-1, CIniFile::GetInt(u"Other", u"CX", -1, File()));
    m_wnd.MoveWindow(10, 10, 250, 150);
    ASSERT_TRUE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), FALSE, u"Other"));
    // The size stays at the 250 by 150 set just above. 100 + 250 = 350 and 80 + 150 = 230.
    EXPECT_EQ(CRect(100, 80, 350, 230), Rect());
}

TEST_F(WindowPlacementTest, AMaximisedWindowKeepsItsNormalPlaceAndComesBackMaximised) {
    m_wnd.ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(m_wnd.IsZoomed());
    // The stored place and size are the normal ones, not the maximised bounds, and Maximized is
    // stored as 1.
    ASSERT_TRUE(CIniFile::SaveWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_EQ(100, CIniFile::GetInt(u"主窗口", u"X", -1, File()));
    EXPECT_EQ(80, CIniFile::GetInt(u"主窗口", u"Y", -1, File()));
    EXPECT_EQ(400, CIniFile::GetInt(u"主窗口", u"CX", -1, File()));
    EXPECT_EQ(300, CIniFile::GetInt(u"主窗口", u"CY", -1, File()));
    EXPECT_EQ(1, CIniFile::GetInt(u"主窗口", u"Maximized", -1, File()));

    m_wnd.ShowWindow(SW_RESTORE);
    m_wnd.MoveWindow(10, 10, 300, 200);
    ASSERT_TRUE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), TRUE, u""));
    // Restoring the window after a maximised restore shows that the normal rectangle was applied
    // underneath.
    EXPECT_TRUE(m_wnd.IsZoomed());
    m_wnd.ShowWindow(SW_RESTORE);
    EXPECT_EQ(CRect(100, 80, 500, 380), Rect());

    // Saved again while normal: the state goes with it.
    ASSERT_TRUE(CIniFile::SaveWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_EQ(0, CIniFile::GetInt(u"主窗口", u"Maximized", -1, File()));
    m_wnd.MoveWindow(10, 10, 300, 200);
    ASSERT_TRUE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_FALSE(m_wnd.IsZoomed());
    EXPECT_EQ(CRect(100, 80, 500, 380), Rect());
}

TEST_F(WindowPlacementTest, NothingStored) {
    // All values read 0: with size nothing moves; without size the window goes to (0, 0).
    EXPECT_TRUE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_EQ(CRect(100, 80, 500, 380), Rect());
    EXPECT_TRUE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), FALSE, u""));
    // Without size, only the place (0, 0) is applied, and the 400 by 300 size is kept.
    EXPECT_EQ(CRect(0, 0, 400, 300), Rect());
}

TEST_F(WindowPlacementTest, StoredValuesOutOfRange) {
    // The bounds tests run against the screen's full-screen metrics, so the edge rows adapt to the
    // display. For example, fullX - 399 + 400 = fullX + 1, which is one pixel too far, while fullX
    // - 400 fits exactly.
    const int fullX = ::GetSystemMetrics(SM_CXFULLSCREEN);
    const int fullY = ::GetSystemMetrics(SM_CYFULLSCREEN);
    struct Case {
        int x, y, cx, cy;
        BOOL result;
        CRect after;
    };
    const CRect unchanged(100, 80, 500, 380);
    const Case cases[] = {
        {fullX - 399, 0, 400, 300, FALSE, unchanged},  // would reach past the right edge
        {0, fullY - 299, 400, 300, FALSE, unchanged},  // past the bottom
        {fullX - 400, fullY - 300, 400, 300, TRUE, CRect(fullX - 400, fullY - 300, fullX, fullY)},
        {-5, 10, 400, 300, TRUE, unchanged},           // a negative place moves nothing
        {10, 10, 0, 300, TRUE, unchanged},             // nor a zero size
        {10, 20, 500, 200, TRUE, CRect(10, 20, 510, 220)},  // smaller in one direction only: applied
        {10, 20, 300, 200, FALSE, unchanged},          // smaller in both: an older layout, left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.cx << "x" << c.cy);
        // Resetting before each row makes "unchanged" mean that this row's restore moved nothing.
        m_wnd.MoveWindow(unchanged);
        Store(c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(c.result, CIniFile::RestoreWindowPlacement(&m_wnd, File(), TRUE, u""));
        EXPECT_EQ(c.after, Rect());
    }
}

TEST_F(WindowPlacementTest, NothingIsSavedForAMinimisedWindowOrOneWithoutHandleOrCaption) {
    m_wnd.ShowWindow(SW_MINIMIZE);
    // A minimised window saves nothing, and the settings file is not even created.
    EXPECT_FALSE(CIniFile::SaveWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_FALSE(std::filesystem::exists(dir / "Quarvelin.Ini"));
    m_wnd.ShowWindow(SW_RESTORE);

    // With an empty caption and an empty section there is no section name, so both calls fail. An
    // explicit section still works.
    m_wnd.SetWindowText(u"");
    EXPECT_FALSE(CIniFile::SaveWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_FALSE(CIniFile::RestoreWindowPlacement(&m_wnd, File(), TRUE, u""));
    EXPECT_TRUE(CIniFile::SaveWindowPlacement(&m_wnd, File(), TRUE, u"Named"));

    // A CWnd with no handle, or no window at all, fails in every case.
    CWnd none;
    EXPECT_FALSE(CIniFile::SaveWindowPlacement(&none, File(), TRUE, u"Named"));
    EXPECT_FALSE(CIniFile::RestoreWindowPlacement(&none, File(), TRUE, u"Named"));
    EXPECT_FALSE(CIniFile::SaveWindowPlacement(nullptr, File(), TRUE, u"Named"));
}

}  // namespace
}  // namespace qvtest
