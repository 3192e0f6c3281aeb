// The rack strip of the PLC page through the real windows: the slot geometry and ids, the
// background under the slots, the selected slot, and slot pictures that are missing.
#include "../platform/win/WinTestSupport.h"
#include "UiTestPictures.h"
#include "common/Globals.h"
#include "tests/support/TestSupport.h"
#include "ui/CBtnRack.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvtest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class BtnRackTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        savedAppDir = g_strAppDir;
        g_strAppDir = CString::FromUtf8(dir.path().string()) + u"\\";
        std::filesystem::create_directories(dir / "Image");
        // The rack: left half red, right half blue; the slots: blue.
        WriteHalvesPicture(dir / "Image" / "Rack4.bmp", 600, 90);
        WriteBluePicture(dir / "Image" / "SoltPower.bmp");
        WriteBluePicture(dir / "Image" / "SoltEmpty.bmp");
        ASSERT_TRUE(parent.CreateEx(0, u"#32770", u"机架", WS_POPUP | WS_VISIBLE, 20, 20, 640, 140, nullptr, nullptr));
        ASSERT_TRUE(strip.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 600, 90), &parent, 379));
    }
    void TearDown() override {
        if (strip.GetSafeHwnd()) strip.DestroyWindow();
        parent.DestroyWindow();
        qv::PumpMessages();
        g_strAppDir = savedAppDir;
        WinTest::TearDown();
    }
    CRect SlotRect(CGdipButton* b) {
        CRect r;
        b->GetWindowRect(&r);
        strip.ScreenToClient(&r);
        return r;
    }
    COLORREF StripPixel(int x, int y) {
        strip.Invalidate(TRUE);
        qv::PumpMessages();
        return qv::WindowImage(strip.GetSafeHwnd()).ClientPixel(x, y);
    }

    TempDir dir;
    CString savedAppDir;
    CWnd parent;
    CBtnRack strip;
};

TEST_F(BtnRackTest, SlotsSitAtTheirPitchAndIdsRunOnAfterClear) {
    CGdipButton* power = strip.AddPowerSlot();
    ASSERT_NE(nullptr, power);
    EXPECT_EQ(CRect(31, 0, 107, 90), SlotRect(power));
    EXPECT_EQ(1, power->GetDlgCtrlID());
    CGdipButton* last = nullptr;
    for (int i = 0; i < 10; ++i) last = strip.AddSlot();
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(487, SlotRect(last).right);  // 107 + 10 x 38
    EXPECT_EQ(3010, last->GetDlgCtrlID());
    EXPECT_EQ(11, strip.GetSlotCount());
    EXPECT_TRUE(Host().MessageBoxes().empty());

    strip.Clear();
    EXPECT_EQ(0, strip.GetSlotCount());
    CGdipButton* again = strip.AddSlot();
    EXPECT_EQ(3011, again->GetDlgCtrlID());
    EXPECT_EQ(CRect(107, 0, 145, 90), SlotRect(again));
}

TEST_F(BtnRackTest, TheRackPictureShowsAroundAndUnderTheSlots) {
    ASSERT_TRUE(strip.LoadBackground(g_strAppDir + u"Image/Rack4.bmp"));
    strip.AddPowerSlot();
    strip.AddSlot();
    EXPECT_EQ(kRed, StripPixel(10, 50));     // the rack, left of the power slot
    EXPECT_EQ(kBlue, StripPixel(40, 10));    // the power slot's picture (20 x 20)
    EXPECT_EQ(kRed, StripPixel(60, 60));     // below its picture: the rack captured under it
    EXPECT_EQ(kBlue, StripPixel(500, 60));   // the rack's right half, no slot there

    // A picture that does not load leaves no background: the strip shows its face.
    EXPECT_FALSE(strip.LoadBackground(g_strAppDir + u"Image/Rack99.bmp"));
    EXPECT_FALSE(strip.HasBackground());
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), StripPixel(10, 50));
}

TEST_F(BtnRackTest, NewSlotsCarryTheNewRackNotWhatTheScreenShowedBefore) {
    ASSERT_TRUE(strip.LoadBackground(g_strAppDir + u"Image/Rack4.bmp"));
    strip.AddPowerSlot();
    EXPECT_EQ(kRed, StripPixel(60, 60));
    strip.Clear();
    EXPECT_FALSE(strip.LoadBackground(g_strAppDir + u"Image/RackNone.bmp"));
    strip.AddPowerSlot();
    qv::PumpMessages();  // the new slot may paint before the strip does
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), StripPixel(60, 60));
}

TEST_F(BtnRackTest, OneSlotIsSelectedAtATime) {
    CGdipButton* a = strip.AddSlot();
    CGdipButton* b = strip.AddSlot();
    EXPECT_TRUE(strip.Select(a));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(strip.Select(b));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(strip.Select(b));  // again: stays selected
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(b, strip.GetSelected());

    EXPECT_TRUE(strip.Remove(b));
    EXPECT_FALSE(strip.Remove(b));
    EXPECT_EQ(nullptr, strip.GetSelected());
    EXPECT_TRUE(b->GetSafeHwnd() != nullptr);  // removed, not destroyed
    b->DestroyWindow();
    delete b;
}

TEST_F(BtnRackTest, AMissingSlotPictureIsNamedOncePerSlotAndTheSlotShowsTheRack) {
    std::filesystem::remove(dir / "Image" / "SoltEmpty.bmp");
    ASSERT_TRUE(strip.LoadBackground(g_strAppDir + u"Image/Rack4.bmp"));
    strip.AddSlot();
    strip.AddSlot();
    ASSERT_EQ(2u, Host().MessageBoxes().size());
    // Named as it is on disk, whatever form the program keeps the path in.
    EXPECT_EQ(CString::FromUtf8((dir / "Image" / "SoltEmpty.bmp").string()), Host().MessageBoxes()[0].text);
    EXPECT_EQ(kRed, StripPixel(120, 10));  // the first slot: rack only
}

TEST_F(BtnRackTest, ClicksOnSlotsChooseNothing) {
    CGdipButton* a = strip.AddSlot();
    user.Click(a);
    qv::PumpMessages();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(nullptr, strip.GetSelected());
}

}  // namespace
}  // namespace qvtest
