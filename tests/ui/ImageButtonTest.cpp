// The image buttons through the scripted user: their looks by probed pixels, how clicks reach the
// parent, hover tracking, and picture files that cannot be read.
#include "../platform/win/WinTestSupport.h"
#include "UiTestPictures.h"
#include "tests/support/TestSupport.h"
#include "ui/CGdipButton.h"
#include "ui/CGdipButtonEx.h"
#include "ui/CMemDC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace qvtest {
namespace {

// The parent's background colour. Probes that return it show pixels the button left uncovered.
constexpr COLORREF kParentColour = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The id wired to OnButtonClicked in the parent's message map.
constexpr UINT kButtonId = 1201;

// A parent painted green that records the clicks its buttons report.
class CButtonParent : public CWnd {
public:
    BOOL Make() {
        // #32770 is the system dialog class, so the parent behaves as a dialog window.
        return CreateEx(0, u"#32770", u"按钮", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 200, 120, nullptr, nullptr);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The button's registered message is recorded before anything else handles it.
        if (message == GetBBRMsg()) bbr.push_back({wParam, lParam});
        if (message == WM_ERASEBKGND) {
            CRect rc;
            GetClientRect(&rc);
            // Erasing fills the client area green and returns TRUE, so default erasing does not
            // paint over it. Transparent button pixels therefore show green.
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&rc, kParentColour);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnButtonClicked() { clicked++; }
    std::vector<std::pair<WPARAM, LPARAM>> bbr;
    int clicked = 0;  // BN_CLICKED through the message map, after reflection
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonParent, CWnd)
    ON_BN_CLICKED(kButtonId, OnButtonClicked)
END_MESSAGE_MAP()

// Within 2 per channel: the colour matrices round.
bool Near(COLORREF a, COLORREF b) {
    // A difference of up to 2 per channel is accepted, and each channel is compared on its own.
    constexpr int tolerance = 2;
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The first top-level tooltip window, or null.
HWND FindTip() {
    // The walk goes through top-level windows in z-order and stops at the first one whose class is
    // the tooltip class.
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char16_t name[64] = {};
        ::GetClassName(h, name, 64);
        if (CString(name) == u"tooltips_class32") return h;
    }
    return nullptr;
}

#define EXPECT_COLOUR(actual, expected)                                                                      \
    EXPECT_PRED2(Near, actual, expected) << std::hex << "got 0x" << (actual) << " want 0x" << (expected)

class ImageButtonTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(parent.Make());
        qv::PumpMessages();
        // Only the path is set here; the next line writes the file.
        picture = CString::FromUtf8((dir / "button.png").string());
        WriteButtonPicture(dir / "button.png");
    }
    void TearDown() override {
        // Each button window is destroyed while its object still lives, before the parent and
        // before the vector frees the objects.
        for (auto& b : buttons)
            if (b->GetSafeHwnd()) b->DestroyWindow();
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
        WinTest::TearDown();
    }
    template <class Button>
    Button* Make(int x = 10, UINT id = kButtonId) {
        auto b = std::make_unique<Button>();
        EXPECT_TRUE(b->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, 10, x + 30, 40), &parent, id));
        Button* raw = b.get();
        buttons.push_back(std::move(b));
        return raw;
    }
    // The button's pixel at a client point, as the screen shows it now.
    COLORREF Probe(CWnd* button, int x, int y) {
        // Pending paints are pumped first, so the captured image shows the latest look.
        qv::PumpMessages();
        return qv::WindowImage(button->GetSafeHwnd()).ClientPixel(x, y);
    }

    TempDir dir;
    CString picture;
    CButtonParent parent;
    // Both button classes are kept through their common base.
    std::vector<std::unique_ptr<CGdipButtonBase>> buttons;
};

TEST_F(ImageButtonTest, NormalLookIsThePictureOverTheParentsBackground) {
    CGdipButton* b = Make<CGdipButton>();
    ASSERT_TRUE(b->LoadImageFile(picture));
    b->Invalidate();
    // The picture, as these probes show, is red at the top-left, white further right, and
    // transparent in its lower rows.
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
    EXPECT_COLOUR(Probe(b, 12, 2), kWhite);
    EXPECT_COLOUR(Probe(b, 2, 17), kParentColour);   // transparent rows of the picture
    EXPECT_COLOUR(Probe(b, 25, 25), kParentColour);  // beyond the picture
    EXPECT_COLOUR(Probe(b, 0, 0), kRed);              // no frame on an unselected button
}

TEST_F(ImageButtonTest, PressedLookMovesThePictureOnePixel) {
    CGdipButton* b = Make<CGdipButton>();
    ASSERT_TRUE(b->LoadImageFile(picture));
    qv::PumpMessages();
    user.Press(b->GetSafeHwnd(), CPoint(15, 15));
    // Pressed, the picture moves one pixel right and down: (0,0) becomes background, (1,1) is red,
    // and column 20 is covered by white only while pressed.
    EXPECT_COLOUR(Probe(b, 0, 0), kParentColour);
    EXPECT_COLOUR(Probe(b, 1, 1), kRed);
    EXPECT_COLOUR(Probe(b, 20, 2), kWhite);
    EXPECT_COLOUR(Probe(b, 20, 16), kParentColour);
    user.Release(b->GetSafeHwnd(), CPoint(15, 15));
    EXPECT_COLOUR(Probe(b, 0, 0), kRed);
    EXPECT_COLOUR(Probe(b, 20, 2), kParentColour);
}

TEST_F(ImageButtonTest, SelectedLookIsHotWithATwoPixelRedFrame) {
    CGdipButton* b = Make<CGdipButton>();
    ASSERT_TRUE(b->LoadImageFile(picture));
    EXPECT_TRUE(b->SetSelected(TRUE));
    b->Invalidate();
    // Hot: each channel x 1.05 + 0.05 of full scale, clamped: red keeps 255, gains 13 green and blue.
    EXPECT_COLOUR(Probe(b, 4, 4), RGB(255, 13, 13));
    EXPECT_COLOUR(Probe(b, 12, 4), kWhite);
    EXPECT_COLOUR(Probe(b, 4, 17), kParentColour);
    // The frame is two pixels wide on each side (rows and columns 0, 1, 28 and 29), while 27 is
    // left as background.
    for (CPoint p : {CPoint(15, 0), CPoint(15, 1), CPoint(0, 15), CPoint(1, 15), CPoint(29, 15), CPoint(28, 15),
                     CPoint(15, 29), CPoint(15, 28)})
        EXPECT_COLOUR(Probe(b, p.x, p.y), kRed) << p.x << "," << p.y;
    EXPECT_COLOUR(Probe(b, 27, 15), kParentColour);
    EXPECT_COLOUR(Probe(b, 15, 27), kParentColour);

    // Pressed while selected: the pressed look, still framed.
    user.Press(b->GetSafeHwnd(), CPoint(15, 15));
    EXPECT_COLOUR(Probe(b, 20, 4), kWhite);
    // While pressed, the pixel at (4,4) is plain red, not the hot tint: the pressed look replaces
    // the hot one, but the frame stays.
    EXPECT_COLOUR(Probe(b, 4, 4), kRed);
    EXPECT_COLOUR(Probe(b, 29, 15), kRed);
    user.Release(b->GetSafeHwnd(), CPoint(15, 15));

    b->SetSelected(FALSE);
    b->Invalidate();
    EXPECT_COLOUR(Probe(b, 29, 15), kParentColour);
    EXPECT_COLOUR(Probe(b, 4, 4), kRed);
}

TEST_F(ImageButtonTest, GreyLookWeighsTheChannels) {
    CGdipButton* b = Make<CGdipButton>();
    ASSERT_TRUE(b->LoadImageFile(picture));
    // Button type 2 gives the grey look, as IsGrey confirms, and type 0 brings the normal look
    // back.
    b->SetButtonType(2);
    EXPECT_TRUE(b->IsGrey());
    // Red becomes 0.3 of full scale in every channel; white stays white.
    EXPECT_COLOUR(Probe(b, 2, 2), RGB(77, 77, 77));
    EXPECT_COLOUR(Probe(b, 12, 2), kWhite);
    EXPECT_COLOUR(Probe(b, 2, 17), kParentColour);
    user.Press(b->GetSafeHwnd(), CPoint(15, 15));
    EXPECT_COLOUR(Probe(b, 0, 0), RGB(77, 77, 77));
    user.Release(b->GetSafeHwnd(), CPoint(15, 15));
    b->SetButtonType(0);
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
}

TEST_F(ImageButtonTest, FixedLookGreysEveryPaintUntilRestored) {
    CGdipButtonEx* b = Make<CGdipButtonEx>();
    ASSERT_TRUE(b->LoadImageFile(picture));
    qv::PumpMessages();
    // SetFixedLook(FALSE) greys every later paint, whether the button is selected or pressed.
    b->SetFixedLook(FALSE);
    b->SetSelected(TRUE);
    b->Invalidate();
    EXPECT_COLOUR(Probe(b, 4, 4), RGB(77, 77, 77));
    user.Press(b->GetSafeHwnd(), CPoint(15, 15));
    EXPECT_COLOUR(Probe(b, 0, 15), kRed);  // the frame of a selected button stays
    EXPECT_COLOUR(Probe(b, 4, 4), RGB(77, 77, 77));
    user.Release(b->GetSafeHwnd(), CPoint(15, 15));
    b->SetSelected(FALSE);
    // After SetFixedLook(TRUE) with the selection cleared, the plain picture returns.
    b->SetFixedLook(TRUE);
    b->Invalidate();
    EXPECT_COLOUR(Probe(b, 4, 4), kRed);
}

TEST_F(ImageButtonTest, ClickReachesTheParentAsTheRegisteredMessage) {
    EXPECT_EQ(GetBBRMsg(), ::RegisterWindowMessage(u"ipc_BBRMsg"));
    CGdipButton* b = Make<CGdipButton>();
    b->LoadImageFile(picture);
    user.Click(b);
    ASSERT_EQ(parent.bbr.size(), 1u);
    // wParam is 1 and lParam carries the button object's address.
    EXPECT_EQ(parent.bbr[0].first, 1u);
    EXPECT_EQ(parent.bbr[0].second, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(parent.clicked, 0);  // no BN_CLICKED besides

    parent.bbr.clear();
    user.DoubleClick(b);
    // A double click reports two clicks.
    EXPECT_EQ(parent.bbr.size(), 2u);
}

TEST_F(ImageButtonTest, ExClickReachesTheParentAsBnClicked) {
    CGdipButtonEx* b = Make<CGdipButtonEx>();
    b->LoadImageFile(picture);
    user.Click(b);
    // The Ex button reports through BN_CLICKED, reflected into the parent's message map, and not
    // through the registered message.
    EXPECT_TRUE(parent.bbr.empty());
    EXPECT_EQ(parent.clicked, 1);
}

TEST_F(ImageButtonTest, HoverAndLeaveKeepTheLook) {
    CGdipButton* b = Make<CGdipButton>();
    b->LoadImageFile(picture);
    qv::PumpMessages();
    user.Hover(b->GetSafeHwnd(), CPoint(5, 5));
    EXPECT_TRUE(b->IsHovering());
    // Hovering is tracked without changing the look: the pixel is plain red, not the hot tint.
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);  // hot is the look of a selected button, not of a hovered one
    user.MoveTo(&parent, CPoint(150, 80));
    EXPECT_FALSE(b->IsHovering());
    user.Hover(b->GetSafeHwnd(), CPoint(6, 6));
    EXPECT_TRUE(b->IsHovering());
}

TEST_F(ImageButtonTest, SubclassedPushButtonBecomesOwnerDrawn) {
    HWND h = ::CreateWindowEx(0, u"Button", u"返回", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 10, 30, 30,
                              parent.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<uintptr_t>(234)), nullptr,
                              nullptr);
    ASSERT_TRUE(h);
    auto b = std::make_unique<CGdipButtonEx>();
    ASSERT_TRUE(b->SubclassDlgItem(234, &parent));
    // Subclassing changes a push button's style to owner-drawn, so its drawing goes through the
    // image button.
    EXPECT_EQ(b->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    b->LoadImageFile(picture);
    b->Invalidate();
    EXPECT_COLOUR(Probe(b.get(), 2, 2), kRed);
    // Ownership passes to the fixture, so TearDown destroys this window too.
    buttons.push_back(std::move(b));
}

TEST_F(ImageButtonTest, SamePathKeepsTheLooksAndANewPathRendersAgain) {
    CGdipButton* b = Make<CGdipButton>();
    ASSERT_TRUE(b->LoadImageFile(picture));
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
    CDC* look = b->GetCurrentLook();
    EXPECT_TRUE(b->LoadImageFile(picture));
    b->Invalidate();
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
    // Loading the same path again reuses the rendered look object instead of making a new one.
    EXPECT_EQ(b->GetCurrentLook(), look);

    WriteBluePicture(dir / "blue.png");
    ASSERT_TRUE(b->LoadImageFile(CString::FromUtf8((dir / "blue.png").string())));
    b->Invalidate();
    EXPECT_COLOUR(Probe(b, 2, 2), RGB(0, 0, 255));
    // The blue picture has no transparent rows, so row 17 is blue as well.
    EXPECT_COLOUR(Probe(b, 2, 17), RGB(0, 0, 255));
    b->SetSelected(TRUE);
    b->Invalidate();
    // Selected, blue's zero channels become 13, while 255 stays 255.
    EXPECT_COLOUR(Probe(b, 4, 4), RGB(13, 13, 255));
}

TEST_F(ImageButtonTest, UnreadablePicturesLeaveTheBackground) {
    std::string png = ReadFile(dir / "button.png");
    struct Case {
        const char* name;
        std::string bytes;
        bool write;
    } cases[] = {
        {"missing.png", "", false},
        {"empty.png", "", true},
        {"truncated.png", png.substr(0, png.size() / 3), true},
        {"text.png", "this is not a picture\n", true},
        {"unknown.xyz", "\x01\x02garbage", true},
    };
    int x = 10;
    for (const Case& c : cases) {
        if (c.write) WriteFile(dir / c.name, c.bytes);
        // Id 0 and 32-pixel spacing put each 30-wide button beside the previous one without
        // overlap.
        CGdipButton* b = Make<CGdipButton>(x, 0);
        x += 32;
        EXPECT_FALSE(b->LoadImageFile(CString::FromUtf8((dir / c.name).string()))) << c.name;
        b->Invalidate();
        EXPECT_COLOUR(Probe(b, 2, 2), kParentColour) << c.name;
        user.Click(b);
    }
    // Every button still reports its click even though its picture failed to load: five cases,
    // five messages.
    EXPECT_EQ(parent.bbr.size(), 5u);
}

TEST_F(ImageButtonTest, PictureWithAnUnknownExtensionIsReadByItsContent) {
    std::filesystem::copy_file(dir / "button.png", dir / "button.dat");
    CGdipButton* b = Make<CGdipButton>();
    // The .dat file holds PNG content, and it loads.
    EXPECT_TRUE(b->LoadImageFile(CString::FromUtf8((dir / "button.dat").string())));
    b->Invalidate();
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
}

TEST_F(ImageButtonTest, CapturedBackgroundIsUsedByLaterRenderings) {
    CGdipButton* b = Make<CGdipButton>();
    // A rack paints its own background first and hands each button the pixels under it.
    CBitmap rackBitmap;
    CClientDC screen(&parent);
    CDC rack;
    rack.CreateCompatibleDC(&screen);
    rackBitmap.CreateCompatibleBitmap(&screen, 200, 120);
    CBitmap* old = rack.SelectObject(&rackBitmap);
    rack.FillSolidRect(0, 0, 200, 120, RGB(0, 0, 128));
    // The button keeps the rack's dark blue pixels from under it. The old bitmap is selected back
    // into the rack before it is used again.
    b->CaptureBackground(&rack);
    rack.SelectObject(old);
    b->LoadImageFile(picture);
    b->Invalidate();
    // In the picture's transparent rows the captured background shows, instead of the parent's
    // green.
    EXPECT_COLOUR(Probe(b, 2, 17), RGB(0, 0, 128));
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
}

TEST_F(ImageButtonTest, DataAndButtonTypeAreKept) {
    CGdipButton* b = Make<CGdipButton>();
    EXPECT_EQ(b->GetData(), 0u);
    EXPECT_TRUE(b->SetData(4711));
    EXPECT_EQ(b->GetData(), 4711u);
    // Without an alternate picture a toggle does nothing.
    b->SetToggle(TRUE);
    b->LoadImageFile(picture);
    user.Click(b);
    // The click leaves the same red picture in place.
    EXPECT_COLOUR(Probe(b, 2, 2), kRed);
}

TEST_F(ImageButtonTest, TooltipIsMadeOnDemandAndRemadeOnHover) {
    CGdipButtonEx* b = Make<CGdipButtonEx>();
    b->LoadImageFile(picture);
    b->SetTooltipText(CString());  // an empty text makes nothing
    user.Hover(b->GetSafeHwnd(), CPoint(5, 5));
    EXPECT_EQ(FindTip(), nullptr);
    user.MoveTo(&parent, CPoint(150, 80));

    b->SetTooltipText(u"返回上一页");
    HWND tip = FindTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(::SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessage(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 20000);  // 10 x the automatic delay
    // A hover makes the tooltip anew with the same text.
    user.Hover(b->GetSafeHwnd(), CPoint(5, 5));
    // The hover destroys the earlier tooltip window and makes a new one with the single tool.
    EXPECT_FALSE(::IsWindow(tip));
    HWND again = FindTip();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(::SendMessage(again, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(ImageButtonTest, ButtonWithoutAParentDropsItsClicks) {
    CGdipButton b;
    // A popup with no parent window has nowhere to send its drawing or clicks.
    ASSERT_TRUE(b.CreateEx(0, u"Button", u"", WS_POPUP | WS_VISIBLE | BS_OWNERDRAW, 300, 300, 30, 30, nullptr, nullptr));
    // Nobody is there to ask for its drawing either; it only must not fail.
    EXPECT_TRUE(b.LoadImageFile(picture));
    b.Invalidate();
    qv::PumpMessages();
    user.Click(&b);
    EXPECT_TRUE(parent.bbr.empty());
    EXPECT_TRUE(::IsWindow(b.GetSafeHwnd()));
    b.DestroyWindow();
}

TEST(MemDCTest, DrawsOffScreenAndCopiesBackInTheTargetsCoordinates) {
    CDC screen;
    // The screen DC is attached here and detached before ReleaseDC, so that ReleaseDC is what
    // frees it.
    screen.Attach(::GetDC(nullptr));
    CDC target;
    target.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 40, 40);
    CBitmap* old = target.SelectObject(&bitmap);
    target.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    {
        // TRUE copies the target's pixels into the off-screen area first. GetArea reports the area
        // in the target's coordinates.
        CMemDC mem(&target, CRect(10, 10, 30, 30), TRUE);
        EXPECT_EQ(mem->GetArea(), CRect(10, 10, 30, 30));
        // The copied content is there before drawing, in the target's coordinates.
        EXPECT_EQ(mem.GetPixel(15, 15), RGB(255, 255, 255));
        // The fill uses target coordinates: the 5 by 5 square at (10,10) covers pixels 10 to 14.
        mem.FillSolidRect(10, 10, 5, 5, RGB(255, 0, 0));
        EXPECT_EQ(target.GetPixel(12, 12), RGB(255, 255, 255));  // not yet on the target
    }
    // The destructor copies the area back. The red square appears, and pixels inside the area
    // outside the square, and outside the area, stay white.
    EXPECT_EQ(target.GetPixel(12, 12), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(20, 20), RGB(255, 255, 255));
    EXPECT_EQ(target.GetPixel(5, 5), RGB(255, 255, 255));
    {
        // Without the copy the area starts black and goes back whole.
        CMemDC mem(&target, CRect(0, 0, 5, 5), FALSE);
    }
    // With FALSE nothing is copied in. The area starts black and the whole of it is copied back,
    // so (2,2) turns black.
    EXPECT_EQ(target.GetPixel(2, 2), RGB(0, 0, 0));
    target.SelectObject(old);
    ::ReleaseDC(nullptr, screen.Detach());
}

}  // namespace
}  // namespace qvtest
