// Painting: only what is invalid is painted again, WM_SETREDRAW holds painting back, each window
// paints into its own surface and the picture is their composition.
#include "WinTestSupport.h"

namespace qvtest {
namespace {

class CColourWnd : public CWnd {
public:
    explicit CColourWnd(COLORREF c) : colour(c) {}
    COLORREF colour;
    int paints = 0;
    CRect lastPaint;
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, colour);
    }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class PaintTest : public WinTest {};

TEST_F(PaintTest, OnlyInvalidWindowsArePaintedAgain) {
    CColourWnd top(RGB(255, 255, 255)), a(RGB(255, 0, 0)), b(RGB(0, 0, 255));
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"t", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 200, 100), nullptr, 0));
    ASSERT_TRUE(a.Create(nullptr, u"a", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &top, 1));
    ASSERT_TRUE(b.Create(nullptr, u"b", WS_CHILD | WS_VISIBLE, CRect(100, 10, 150, 60), &top, 2));
    qv::PumpMessages();
    EXPECT_EQ(1, top.paints);
    EXPECT_EQ(1, a.paints);
    EXPECT_EQ(1, b.paints);

    a.InvalidateRect(CRect(5, 5, 10, 10), FALSE);
    a.InvalidateRect(CRect(20, 20, 30, 25), FALSE);
    qv::PumpMessages();
    EXPECT_EQ(1, top.paints);
    EXPECT_EQ(2, a.paints);
    EXPECT_EQ(1, b.paints);
    EXPECT_EQ(CRect(5, 5, 30, 25), a.lastPaint);

    qv::WindowImage image(top.m_hWnd);
    EXPECT_EQ(RGB(255, 0, 0), image.Pixel(20, 20));
    EXPECT_EQ(RGB(0, 0, 255), image.Pixel(120, 20));
    EXPECT_EQ(RGB(255, 255, 255), image.Pixel(80, 20));

    // Painting held back while redraw is off; the surface keeps the old picture meanwhile.
    b.SetRedraw(FALSE);
    b.colour = RGB(0, 255, 0);
    b.Invalidate();
    qv::PumpMessages();
    EXPECT_EQ(1, b.paints);
    EXPECT_FALSE(b.IsWindowVisible());
    b.SetRedraw(TRUE);
    qv::PumpMessages();
    EXPECT_EQ(2, b.paints);
    EXPECT_EQ(RGB(0, 255, 0), qv::WindowImage(top.m_hWnd).Pixel(120, 20));

    // Hidden children are not composed; moving one needs no painting at all.
    b.ShowWindow(SW_HIDE);
    EXPECT_EQ(RGB(255, 255, 255), qv::WindowImage(top.m_hWnd).Pixel(120, 20));
    a.MoveWindow(20, 70, 50, 50);
    qv::PumpMessages();
    EXPECT_EQ(2, a.paints);
    qv::WindowImage moved(top.m_hWnd);
    EXPECT_EQ(RGB(255, 0, 0), moved.Pixel(25, 75));
    EXPECT_EQ(RGB(255, 255, 255), moved.Pixel(15, 15));
    // A child is clipped to its parent's client area.
    EXPECT_EQ(RGB(255, 0, 0), moved.Pixel(60, 99));
}

TEST_F(PaintTest, ClientDrawingOutsidePaintAndTheFrame) {
    CColourWnd top(RGB(255, 255, 255));
    ASSERT_TRUE(top.CreateEx(WS_EX_CLIENTEDGE, nullptr, u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    qv::PumpMessages();
    {
        CClientDC dc(&top);
        dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
    }
    qv::WindowImage image(top.m_hWnd);
    EXPECT_EQ(RGB(1, 2, 3), image.ClientPixel(0, 0));
    EXPECT_EQ(RGB(1, 2, 3), image.Pixel(2, 2));  // the client edge is two pixels wide
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), image.Pixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(10, 10));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class CStripesWnd : public CWnd {
public:
    int paints = 0;
    int offset = 0;  // the scroll position in pixels
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        // Ten-pixel stripes of content, red on even rows of stripes, blue on odd ones.
        for (int y = 0; y < 100; ++y) dc.FillSolidRect(0, y, 100, 1, ((y + offset) / 10) % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CStripesWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(PaintTest, ScrollWindowMovesPixelsAndChildrenAndPaintsOnlyTheUncoveredStrip) {
    CStripesWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"s", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    HWND child = CreateRecorder(u"c", WS_CHILD | WS_VISIBLE, CRect(10, 50, 30, 60), wnd.m_hWnd);
    qv::PumpMessages();
    wnd.offset = 10;
    wnd.ScrollWindow(0, -10);
    CRect r;
    ::GetWindowRect(child, &r);
    EXPECT_EQ(CRect(10, 40, 30, 50), r);
    RECT update;
    EXPECT_TRUE(::GetUpdateRect(wnd.m_hWnd, &update, FALSE));
    EXPECT_EQ(CRect(0, 90, 100, 100), CRect(update));
    qv::WindowImage image(wnd.m_hWnd);
    EXPECT_EQ(RGB(0, 0, 255), image.Pixel(80, 0));   // was row 10
    EXPECT_EQ(RGB(255, 0, 0), image.Pixel(80, 15));  // was row 25
    EXPECT_EQ(RGB(255, 0, 0), image.Pixel(80, 95));  // painted again: content row 105 (it showed row 95)
}

TEST_F(PaintTest, LayeredWindowsAreSeeThrough) {
    HWND h = CreateRecorder(u"l", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0, WS_EX_LAYERED);
    EXPECT_TRUE(::SetLayeredWindowAttributes(h, 0, 128, LWA_ALPHA));
    qv::WindowImage image(h);
    EXPECT_EQ(RGB(255, 255, 255), image.Pixel(5, 5));  // the colour stays, the coverage halves
    HWND plain = CreateRecorder(u"p", WS_POPUP, CRect(0, 0, 20, 20), nullptr);
    EXPECT_FALSE(::SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(PaintTest, TheCaretBlinksOverItsWindow) {
    HWND h = CreateRecorder(u"e", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 30), nullptr);
    ASSERT_TRUE(::CreateCaret(h, nullptr, 1, 12));
    ::SetCaretPos(10, 5);
    EXPECT_EQ(RGB(255, 255, 255), qv::WindowImage(h).Pixel(10, 8));  // made hidden
    ::ShowCaret(h);
    EXPECT_EQ(RGB(0, 0, 0), qv::WindowImage(h).Pixel(10, 8));
    EXPECT_EQ(RGB(255, 255, 255), qv::WindowImage(h).Pixel(11, 8));
    Host().AdvanceClock(::GetCaretBlinkTime());
    EXPECT_EQ(RGB(255, 255, 255), qv::WindowImage(h).Pixel(10, 8));  // the off half of the blink
    ::SetCaretPos(20, 5);  // moving shows it at once
    EXPECT_EQ(RGB(0, 0, 0), qv::WindowImage(h).Pixel(20, 8));
    CPoint p;
    ::GetCaretPos(&p);
    EXPECT_EQ(CPoint(20, 5), p);
    ::HideCaret(h);
    EXPECT_EQ(RGB(255, 255, 255), qv::WindowImage(h).Pixel(20, 8));
    ::DestroyWindow(h);
    EXPECT_FALSE(::ShowCaret(nullptr));  // the caret went with its window
}

}  // namespace
}  // namespace qvtest
