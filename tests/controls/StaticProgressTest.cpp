// Static controls (text, frames, pictures, notify clicks) and the progress bar.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

// Builds the "id:code" form that parent.Notes() is compared against; for example N(11,
// STN_CLICKED) gives "11:0", since STN_CLICKED is 0 and STN_DBLCLK is 1.
std::string N(int id, UINT code) { return std::to_string(id) + ":" + std::to_string(code); }

class StaticTest : public ControlTest {};

TEST_F(StaticTest, OnlyANotifyingStaticTakesClicks) {
    HWND plain = parent.Add(u"Static", u"名称：", SS_LEFT, CRect(10, 10, 100, 30), 10);
    HWND notify = parent.Add(u"Static", u"点击这里", SS_LEFT | SS_NOTIFY, CRect(10, 40, 100, 60), 11);
    // A static without SS_NOTIFY does not take part in hit testing, so the screen point over it
    // resolves to the parent window.
    EXPECT_EQ(parent.m_hWnd, ::WindowFromPoint(qv::ScriptedUser::ToScreen(plain, CPoint(5, 5))));
    user.Click(notify);
    EXPECT_EQ(N(11, STN_CLICKED), parent.Notes());
    parent.Clear();
    // A double click reports the click first and then the double click; Notes() joins the two with
    // a space.
    user.DoubleClick(notify);
    EXPECT_EQ(N(11, STN_CLICKED) + " " + N(11, STN_DBLCLK), parent.Notes());
}

TEST_F(StaticTest, TextAlignmentAndFramesDrawWhereTheyShould) {
    struct Case {
        DWORD style;
        // The control is 200 pixels wide (10 to 210), so each alignment is checked in its own
        // third: left 0–60, centre 70–130, right 140–200.
        int inkFrom, inkTo;   // x range (client) where text ink must be found
    } cases[] = {
        {SS_LEFT, 0, 60},
        {SS_CENTER, 70, 130},
        {SS_RIGHT, 140, 200},
    };
    for (const Case& c : cases) {
        HWND s = parent.Add(u"Static", u"文字", c.style, CRect(10, 10, 210, 30), 20);
        qv::WindowImage image(s);
        int inkAt = -1;
        // Columns are scanned left to right. The inner break leaves only the y loop, and the outer
        // condition inkAt < 0 then stops the x loop, so inkAt is the first column that holds a
        // pixel other than the button face colour.
        for (int x = 0; x < 200 && inkAt < 0; ++x)
            for (int y = 0; y < 20; ++y)
                if (image.ClientPixel(x, y) != GetSysColor(COLOR_BTNFACE)) { inkAt = x; break; }
        EXPECT_GE(inkAt, c.inkFrom) << c.style;
        EXPECT_LE(inkAt, c.inkTo) << c.style;
        ::DestroyWindow(s);
    }
    HWND black = parent.Add(u"Static", u"", SS_BLACKFRAME, CRect(10, 40, 60, 80), 21);
    HWND grey = parent.Add(u"Static", u"", SS_GRAYRECT, CRect(70, 40, 120, 80), 22);
    qv::WindowImage b(black), g(grey);
    // The black frame draws only its outline, so the pixel is taken on the left edge; the grey
    // rectangle is filled, so its centre is used.
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), b.ClientPixel(0, 10));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), g.ClientPixel(20, 20));
}

TEST_F(StaticTest, BitmapStaticTakesThePictureAndItsSize) {
    CStatic picture;
    ASSERT_TRUE(picture.Create(u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 200, 200), &parent, 30));
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 90, 90);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 90, 90};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(mem, &all, blue);
    // The bitmap is taken out of the memory DC before SetBitmap, because GDI lets a bitmap be
    // selected into only one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
    // SetBitmap returns the previous bitmap, which is null for a new control.
    EXPECT_EQ(nullptr, picture.SetBitmap(bmp));
    EXPECT_EQ(bmp, reinterpret_cast<HBITMAP>(picture.SendMessage(STM_GETIMAGE, IMAGE_BITMAP)));
    CRect rc;
    picture.GetClientRect(&rc);
    // SS_BITMAP shrinks the control to the bitmap's 90x90, although it was created 190x190.
    EXPECT_EQ(CRect(0, 0, 90, 90), rc);
    EXPECT_EQ(RGB(0, 0, 255), qv::WindowImage(picture.m_hWnd).ClientPixel(45, 45));
    // Replacing it gives the old one back for the caller to delete.
    EXPECT_EQ(bmp, picture.SetBitmap(nullptr));
    // The control is destroyed before the bitmap and brush are deleted.
    picture.DestroyWindow();
    DeleteObject(bmp);
    DeleteObject(blue);
}

class ProgressTest : public ControlTest {};

TEST_F(ProgressTest, RangePositionAndStep) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 210, 30), &parent, 12));
    int low = -1, high = -1;
    // Before any SetRange call, the range is the default 0 to 100.
    bar.GetRange(low, high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(100, high);
    bar.SetRange32(0, 200000);   // beyond 16 bits
    bar.GetRange(low, high);
    EXPECT_EQ(200000, high);
    // SetPos returns the old position, 0 here; positions out of range are clamped, so 300000
    // becomes 200000 and -5 becomes 0.
    EXPECT_EQ(0, bar.SetPos(150000));
    EXPECT_EQ(150000, bar.GetPos());
    bar.SetPos(300000);
    EXPECT_EQ(200000, bar.GetPos());
    bar.SetPos(-5);
    EXPECT_EQ(0, bar.GetPos());
    // SetStep returns the old step, whose default is 10. StepIt then returns the old position 0
    // and moves to 50000.
    EXPECT_EQ(10, bar.SetStep(50000));
    EXPECT_EQ(0, bar.StepIt());
    EXPECT_EQ(50000, bar.GetPos());
    bar.OffsetPos(25000);
    EXPECT_EQ(75000, bar.GetPos());
    bar.SetPos(200000);
    bar.StepIt();   // past the end: starts again
    EXPECT_LT(bar.GetPos(), 200000);
    bar.DestroyWindow();
}

TEST_F(ProgressTest, SmoothBarFillsItsShare) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 210, 30), &parent, 12));
    // With a range of 0–4 and a position of 1, a quarter of the 200-pixel bar is filled, about the
    // first 50 pixels. So x=20 lies in the highlight and x=120 lies on the face colour.
    bar.SetRange32(0, 4);
    bar.SetPos(1);
    qv::WindowImage image(bar.m_hWnd);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), image.ClientPixel(20, 10));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), image.ClientPixel(120, 10));
    bar.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
