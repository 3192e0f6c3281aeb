// The tab pane's look: button, caption and splitter colours of each colour style, probed on the
// rendered window, the hover and pressed looks, and text cut with an ellipsis.
#include "browser/OutlookTabCtrlExCustom.h"
#include "tests/browser/BrowserTestSupport.h"

#include <set>

namespace {

using browsertest::BrowserTest;
using browsertest::ColourNear;
using browsertest::NavigationSink;

// Fixture for the pane's look: MakePane builds a frame and a pane of three text-only buttons (icon
// index -1), and At, Top and Bottom read one rendered pixel of the pane through the base fixture's
// Pixel.
class TabPaneDrawingTest : public BrowserTest {
protected:
    // The main window's arrangement: layout 2, no menu button, fixed splitter, no empty strip.
    void MakePane(int style, int width = 180, const CString& firstText = u"产品目录") {
        // The frame is 10 pixels wider than the pane and 300 high, so the pane's 300-pixel height
        // fits in it; with the default width of 180 the frame is 190 wide.
        ASSERT_TRUE(frame.CreateFrame(CRect(40, 40, 40 + width + 10, 340)));
        pane = std::make_unique<OutlookTabCtrlExCustom>();
        ASSERT_TRUE(pane->Create(&frame, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 300), 3001));
        const CString texts[3] = {firstText, u"选型配置", u"图纸资料库"};
        for (const CString& text : texts) pane->AddItem(nullptr, text, -1, -1);
        pane->SetLayout(2);
        pane->SetColorStyle(style);
        pane->ShowMenuButton(false);
        pane->SetSplitterMovable(false);
        pane->HideEmptyStrip(true);
        // Button 1 is selected so that each style shows a selected button between two unselected
        // ones, 0 and 2.
        pane->SelectItem(pane->GetItem(1));
        pane->Update();
        // The pointer stays away from the pane.
        user.MoveTo(CPoint(700, 700));
        // Messages are pumped so the pane has painted before any pixel is read.
        qv::PumpMessages();
    }

    COLORREF At(int x, int y) { return Pixel(pane.get(), x, y); }
    // Top and bottom rows of a button's background, away from its text.
    COLORREF Top(int index, int skip = 0) {
        // The probe sits 4 pixels left of the button's right edge, which is clear of the text;
        // with skip 1 it moves down one row, past the separator line that a selected button
        // carries on top.
        CRect r = pane->GetItemRect(pane->GetItem(index));
        return At(r.right - 4, r.top + skip);
    }
    COLORREF Bottom(int index) {
        CRect r = pane->GetItemRect(pane->GetItem(index));
        // CRect's bottom is exclusive, so r.bottom - 1 is the button's last drawn row.
        return At(r.right - 4, r.bottom - 1);
    }

    NavigationSink frame;
    std::unique_ptr<OutlookTabCtrlExCustom> pane;
};

TEST_F(TabPaneDrawingTest, SystemColourStyleFillsButtonsWithFaceAndLightColours) {
    MakePane(0);
    EXPECT_EQ(Top(0), ::GetSysColor(COLOR_BTNFACE));
    // The selected button: its separator line on top, then the light colour.
    EXPECT_EQ(Top(1), ::GetSysColor(COLOR_BTNSHADOW));
    // Row 1 of the selected button is the first row under its separator.
    EXPECT_EQ(Top(1, 1), pane->GetLightColor());
    EXPECT_EQ(Bottom(1), pane->GetLightColor());
    // Caption and the fixed splitter: a face-coloured band between two separator lines.
    EXPECT_EQ(At(pane->GetCaptionRect().right - 3, 2), ::GetSysColor(COLOR_BTNSHADOW));
    const CRect s = pane->GetSplitterRect();
    // A fixed splitter is 5 rows high (a movable one is 7): separator, three face rows, separator.
    // So top + 2 is the middle of the band.
    EXPECT_EQ(s.Height(), 5);
    EXPECT_EQ(At(s.CenterPoint().x, s.top), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(s.CenterPoint().x, s.top + 2), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(s.CenterPoint().x, s.bottom - 1), ::GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(TabPaneDrawingTest, DerivedColoursFollowTheSystemColours) {
    MakePane(0);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // The expected light colour for one channel: window and face are mixed 219:36, that mix is
    // blended with the highlight 78:178... the divisions are integer and run left to right.
    // Example, window 255, face 240, highlight 0: base = 64485 / 255 = 252, then 44856 / 255 =
    // 175, then 175 * 102 / 100 = 178.
    auto light = [&](BYTE w, BYTE f, BYTE h) {
        const int base = (w * 219 + f * 36) / 255;
        // The mix is brightened by 2 percent, and the result is capped at 255 so that it stays a
        // valid channel.
        return std::min(255, (h * 77 + base * 178) / 255 * 102 / 100);
    };
    const int r = light(GetRValue(window), GetRValue(face), GetRValue(highlight));
    const int g = light(GetGValue(window), GetGValue(face), GetGValue(highlight));
    const int b = light(GetBValue(window), GetBValue(face), GetBValue(highlight));
    EXPECT_EQ(pane->GetLightColor(), RGB(r, g, b));
    // The pressed colour is the light colour at 87 percent per channel, for example 178 * 87 / 100
    // = 154.
    EXPECT_EQ(pane->GetPressedColor(), RGB(r * 87 / 100, g * 87 / 100, b * 87 / 100));
}

// Expected colours for one fixed style. The gradient pairs are the colours of a button's top and
// bottom rows; separator is the selected button's top line; caption is the colour a few pixels in
// from the caption's right end.
struct StyleColours {
    int style;
    COLORREF normalTop, normalBottom;
    COLORREF highlightTop, highlightBottom;
    COLORREF pressedTop, pressedBottom;
    COLORREF separator, caption, splitterTop, splitterBottom;
};

TEST_F(TabPaneDrawingTest, FixedPalettesDrawGradientsSeparatorsCaptionAndSplitter) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const StyleColours cases[] = {
        {1, RGB(255, 255, 255), RGB(213, 209, 201), RGB(248, 230, 182), RGB(241, 189, 111), RGB(247, 227, 171),
         RGB(225, 142, 24), RGB(77, 115, 61), ::GetSysColor(COLOR_BTNSHADOW), RGB(127, 127, 127), RGB(71, 71, 71)},
        // Style 2 tiles a background picture behind normal buttons; none is loaded, so they show the face.
        {2, face, face, RGB(207, 225, 251), RGB(116, 163, 228), RGB(167, 199, 248), RGB(97, 151, 224),
         RGB(29, 112, 224), RGB(121, 80, 72), RGB(145, 96, 87), RGB(121, 80, 72)},
    };
    // Gradient samples go through ColourNear, not exact equality. Separator and caption are
    // single-colour lines and are compared exactly.
    for (const StyleColours& t : cases) {
        SCOPED_TRACE(t.style);
        MakePane(t.style);
        EXPECT_TRUE(ColourNear(Top(0), t.normalTop));
        EXPECT_TRUE(ColourNear(Bottom(0), t.normalBottom));
        EXPECT_EQ(Top(1), t.separator);
        EXPECT_TRUE(ColourNear(Top(1, 1), t.highlightTop));
        EXPECT_TRUE(ColourNear(Bottom(1), t.highlightBottom));
        EXPECT_EQ(At(pane->GetCaptionRect().right - 3, 2), t.caption);
        const CRect s = pane->GetSplitterRect();
        // The splitter's top and bottom rows get a wider tolerance of 14.
        EXPECT_TRUE(ColourNear(At(s.left + 2, s.top), t.splitterTop, 14));
        EXPECT_TRUE(ColourNear(At(s.left + 2, s.bottom - 1), t.splitterBottom, 14));

        // The selected tab under the pointer shows the pressed gradient; a hovered one the highlight.
        user.MoveTo(pane.get(), pane->GetItemRect(pane->GetItem(1)).CenterPoint());
        EXPECT_TRUE(ColourNear(Top(1, 1), t.pressedTop));
        EXPECT_TRUE(ColourNear(Bottom(1), t.pressedBottom));
        user.MoveTo(pane.get(), pane->GetItemRect(pane->GetItem(2)).CenterPoint());
        EXPECT_TRUE(ColourNear(Top(2, 1), t.highlightTop));
        EXPECT_TRUE(ColourNear(Top(1, 1), t.highlightTop));
        // The frame is destroyed so that the next case's MakePane can create a new frame in the
        // same member.
        frame.DestroyWindow();
    }
}

// The darkest pixel of a button's text area: the text colour where the strokes are solid.
COLORREF Darkest(const qv::WindowImage& image, const CRect& r) {
    // The search starts at white (sum 765), so only a strictly darker pixel replaces it. On a tie,
    // the first pixel found in row-major order is kept.
    COLORREF best = RGB(255, 255, 255);
    int bestSum = 255 * 3;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = image.ClientPixel(x, y);
            const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            if (sum < bestSum) {
                bestSum = sum;
                best = c;
            }
        }
    }
    return best;
}

TEST_F(TabPaneDrawingTest, StyleOneTextIsBlackUnderThePointerAndGreyOtherwise) {
    MakePane(1);
    CRect text = pane->GetItemRect(pane->GetItem(0));
    // Shrinking the rect by 4 and 3 pixels keeps the search off the button's edges and its
    // separator line, so the darkest pixel comes from the text.
    text.DeflateRect(4, 3);
    {
        qv::WindowImage image(pane->GetSafeHwnd());
        // Without the pointer the text is a dark grey. The tolerance of 12 allows for anti-aliased
        // strokes.
        EXPECT_TRUE(ColourNear(Darkest(image, text), RGB(60, 60, 60), 12));
    }
    user.MoveTo(pane.get(), pane->GetItemRect(pane->GetItem(0)).CenterPoint());
    qv::PumpMessages();
    qv::WindowImage image(pane->GetSafeHwnd());
    EXPECT_TRUE(ColourNear(Darkest(image, text), RGB(0, 0, 0), 12));
}

TEST_F(TabPaneDrawingTest, SwitchingBackToStyleZeroBringsBackSystemColoursAndSplitterLines) {
    MakePane(1);
    // The style is changed after the pane is built and laid out, which checks that the style 1
    // colours do not linger.
    pane->SetColorStyle(0);
    pane->Update();
    EXPECT_EQ(Top(0), ::GetSysColor(COLOR_BTNFACE));
    const CRect s = pane->GetSplitterRect();
    EXPECT_EQ(At(s.CenterPoint().x, s.top), ::GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(TabPaneDrawingTest, LongTextEndsWithAnEllipsisInsideTheButton) {
    // At 90 pixels wide the first button cannot hold this text.
    MakePane(0, 90, u"ETIM 分类浏览与产品组以及更多的产品资料");
    const CRect r = pane->GetItemRect(pane->GetItem(0));
    qv::PumpMessages();
    qv::WindowImage image(pane->GetSafeHwnd());
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Nothing is drawn in the two pixels kept free at the right edge...
    for (int y = r.top; y < r.bottom; ++y) {
        EXPECT_EQ(image.ClientPixel(r.right - 1, y), face) << y;
        EXPECT_EQ(image.ClientPixel(r.right - 2, y), face) << y;
    }
    // ...and the text ends in the dots of an ellipsis: its last columns have ink on one or two
    // rows only, where a cut glyph would fill many.
    int last = -1;
    // Scanning leftward from r.right - 3, the outer loop stops as soon as a column holding any
    // non-face pixel is found, so last is the rightmost inked column, or -1 if there is none.
    for (int x = r.right - 3; x > r.left && last < 0; --x)
        for (int y = r.top; y < r.bottom; ++y)
            if (image.ClientPixel(x, y) != face) last = x;
    // The ink must reach past the button's middle, which rules out an empty or very short drawing.
    ASSERT_GT(last, r.CenterPoint().x);
    std::set<int> rows;
    // The eight columns ending at last are checked; an ellipsis puts ink there on one or two rows
    // only.
    for (int x = last - 7; x <= last; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (image.ClientPixel(x, y) != face) rows.insert(y);
    EXPECT_GE(rows.size(), 1u);
    EXPECT_LE(rows.size(), 2u);
}

}  // namespace

namespace {

// Fixture for the tests that build their own frame and pane in the test body; it adds nothing to
// BrowserTest.
class IconPaneTest : public browsertest::BrowserTest {};

// A 16 x 16 red square on a white margin; white is the mask.
TabIconList RedSquareIcons() {
    // Builds a one-image list: the bitmap is filled white, then a red square is drawn inset by one
    // pixel, so red covers pixels 1 to 14 in both directions.
    TabIconList icons(16, 16);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&mem, 16, 16);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    mem.FillSolidRect(1, 1, 14, 14, RGB(200, 0, 0));
    // The bitmap is selected back out of the memory DC before it is added to the list.
    mem.SelectObject(old);
    // White is passed as the mask colour, so the one-pixel margin is masked out.
    icons.Add(static_cast<HBITMAP>(bitmap.GetSafeHandle()), RGB(255, 255, 255));
    return icons;
}

TEST_F(IconPaneTest, AHoveredButtonRaisesItsIconOverASilhouette) {
    browsertest::NavigationSink frame;
    ASSERT_TRUE(frame.CreateFrame(CRect(40, 40, 240, 340)));
    OutlookTabCtrlExCustom pane;
    ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 300), 3001));
    TabIconList icons = RedSquareIcons();
    // The same list serves as both of the first two image lists; the other two are null.
    pane.SetImageLists(&icons, &icons, nullptr, nullptr);
    pane.AddItem(nullptr, u"产品目录", 0, 0);
    pane.AddItem(nullptr, u"选型配置", 0, 0);
    pane.SetLayout(2);
    pane.SetColorStyle(1);
    pane.ShowMenuButton(false);
    pane.HideEmptyStrip(true);
    pane.Update();
    user.MoveTo(CPoint(700, 700));
    const CRect r = pane.GetItemRect(pane.GetItem(1));
    // x is 5 pixels in from the button's left edge. y centres a 16-pixel icon in the rows under
    // the separator: for a 33-pixel rect, y = top + 1 + (32 - 16) / 2 = top + 9.
    const int x = r.left + 5, y = r.top + 1 + (r.Height() - 1 - 16) / 2;  // below its separator line
    EXPECT_EQ(Pixel(&pane, x + 8, y + 8), RGB(200, 0, 0));
    // The icon is not raised yet: its red spans x + 1 to x + 14, so both probes are red.
    EXPECT_EQ(Pixel(&pane, x + 14, y + 14), RGB(200, 0, 0));

    // The pointer rests near the button's right edge, away from the icon, so it does not cover any
    // probed pixel.
    user.MoveTo(&pane, CPoint(r.right - 10, r.CenterPoint().y));
    // The icon moved 2 pixels up and left; the silhouette stays where the icon was.
    EXPECT_EQ(Pixel(&pane, x + 8, y + 8), RGB(200, 0, 0));
    // Raised by 2, the red now spans x - 1 to x + 12. So x - 1 turns red, and x + 14 falls on the
    // silhouette, drawn in style 1's separator colour.
    EXPECT_EQ(Pixel(&pane, x - 1, y - 1), RGB(200, 0, 0));
    EXPECT_EQ(Pixel(&pane, x + 14, y + 14), RGB(77, 115, 61));
}

// Subclass that counts menu button clicks and keeps the rectangle passed with the last one.
class MenuPane : public OutlookTabCtrlExCustom {
public:
    int menuClicks = 0;
    void OnMenuButtonClicked(RECT* rect) override {
        ++menuClicks;
        lastRect = *rect;
    }
    CRect lastRect;
};

TEST_F(IconPaneTest, TheMenuButtonReportsItsClickAndAnotherCaptureEndsAPress) {
    browsertest::NavigationSink frame;
    ASSERT_TRUE(frame.CreateFrame(CRect(40, 40, 240, 340)));
    MenuPane pane;
    ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 300), 3001));
    pane.AddItem(nullptr, u"产品目录", -1, -1);
    pane.AddItem(nullptr, u"选型配置", -1, -1);
    pane.Update();
    // A click at the centre of the menu button must be reported exactly once, with the button's
    // own rectangle.
    user.Click(&pane, pane.GetMenuButtonRect().CenterPoint());
    EXPECT_EQ(pane.menuClicks, 1);
    EXPECT_EQ(pane.lastRect, pane.GetMenuButtonRect());

    // A press whose capture another window takes selects nothing when the button comes up.
    user.Press(pane.GetSafeHwnd(), pane.GetItemRect(pane.GetItem(1)).CenterPoint());
    EXPECT_EQ(CWnd::GetCapture(), &pane);
    // SetCapture takes the capture away from the pane while the press is held; ReleaseCapture then
    // leaves it with no window, so the later release is not captured by the pane.
    frame.SetCapture();
    ::ReleaseCapture();
    user.Release(pane.GetSafeHwnd(), pane.GetItemRect(pane.GetItem(1)).CenterPoint());
    EXPECT_EQ(pane.GetSelectedItem(), pane.GetItem(0));
}

}  // namespace

namespace {

TEST_F(IconPaneTest, TheOwnBorderIsDrawnInTheStylesBorderColour) {
    browsertest::NavigationSink frame;
    ASSERT_TRUE(frame.CreateFrame(CRect(40, 40, 240, 340)));
    OutlookTabCtrlExCustom pane;
    // The pane is created with WS_BORDER, so the border it draws itself has to appear.
    ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 180, 300), 3001));
    pane.AddItem(nullptr, u"产品目录", -1, -1);
    const struct {
        int style;
        COLORREF border;
    } cases[] = {{0, ::GetSysColor(COLOR_BTNSHADOW)}, {1, RGB(77, 115, 61)}, {2, RGB(29, 112, 224)}};
    for (const auto& t : cases) {
        pane.SetColorStyle(t.style);
        pane.Update();
        // SWP_FRAMECHANGED makes Windows recompute and repaint the non-client area without moving
        // or resizing the pane, so the border is redrawn in the new style.
        pane.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        qv::PumpMessages();
        qv::WindowImage image(pane.GetSafeHwnd());
        // The three points, the top-left corner, the right edge and the bottom edge, all lie on
        // the 180 x 300 window's outer one-pixel edge.
        EXPECT_EQ(image.Pixel(0, 0), t.border) << t.style;
        EXPECT_EQ(image.Pixel(179, 150), t.border) << t.style;
        EXPECT_EQ(image.Pixel(90, 299), t.border) << t.style;
    }
}

}  // namespace

namespace {

// Subclass that exposes the pane's tooltip control.
class TipPane : public OutlookTabCtrlExCustom {
public:
    CToolTipCtrl* Tip() const { return m_pToolTip; }
};

TEST_F(IconPaneTest, TheColourStyleColoursTheTooltips) {
    browsertest::NavigationSink frame;
    ASSERT_TRUE(frame.CreateFrame(CRect(40, 40, 240, 340)));
    TipPane pane;
    // The style is set before Create, so the check at 350 and the first case show that the kept
    // style reaches the tooltip made by Create.
    pane.SetColorStyle(1);  // no tooltip window yet: only the style is kept
    ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 300), 3001));
    ASSERT_TRUE(pane.Tip() && pane.Tip()->GetSafeHwnd());
    const struct {
        int style;
        COLORREF back, text;
    } cases[] = {{1, RGB(228, 225, 220), RGB(50, 50, 50)},
                 {0, ::GetSysColor(COLOR_INFOBK), ::GetSysColor(COLOR_INFOTEXT)},
                 {2, RGB(228, 225, 220), RGB(50, 50, 50)}};
    for (const auto& t : cases) {
        pane.SetColorStyle(t.style);
        EXPECT_EQ(pane.Tip()->GetTipBkColor(), t.back) << t.style;
        EXPECT_EQ(pane.Tip()->GetTipTextColor(), t.text) << t.style;
    }
}

}  // namespace
