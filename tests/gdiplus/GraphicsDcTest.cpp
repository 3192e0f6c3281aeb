// Pictures drawn on device contexts: memory DCs with their window origin and clipping, and GDI
// bitmaps made from pictures.
#include "platform/Afx.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Gdiplus;

namespace {

// A memory DC with a w x h bitmap selected into it and painted white, so any pixel a Graphics on
// the DC leaves untouched reads back as RGB(255, 255, 255).
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas(int w, int h)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    // Selects the previous bitmap back first, so that bitmap, which is destroyed before dc, is no
    // longer selected into it by then.
    ~Canvas() { dc.SelectObject(old); }
};

// A w x h picture of one colour.
std::unique_ptr<Bitmap> Solid(int w, int h, const Color& c)
{
    auto bmp = std::make_unique<Bitmap>(w, h, PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp->SetPixel(x, y, c);
    return bmp;
}

::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance = 1)
{
    // Compares only the red, green and blue bytes; each may differ by up to tolerance (default 1)
    // to allow for rounding.
    if (std::abs(GetRValue(actual) - GetRValue(expected)) > tolerance ||
        std::abs(GetGValue(actual) - GetGValue(expected)) > tolerance ||
        std::abs(GetBValue(actual) - GetBValue(expected)) > tolerance)
        return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GraphicsDcTest, DrawsAtLogicalPositionsWithinTheClip)
{
    Canvas canvas(20, 20);
    auto red = Solid(4, 4, Color(255, 0, 0));
    canvas.dc.SetWindowOrg(10, 10);  // logical (12, 12) is device (2, 2)
    {
        Graphics g(canvas.dc.GetSafeHdc());
        ASSERT_EQ(g.DrawImage(red.get(), 12, 12), Ok);
    }
    canvas.dc.SetWindowOrg(0, 0);
    // Clips to x < 12: the 4 x 4 picture drawn at (10, 10) keeps only its columns 10 and 11, which
    // the probes (11, 11) red and (12, 11) white check.
    canvas.dc.IntersectClipRect(0, 0, 12, 20);
    Graphics g(canvas.dc.GetSafeHdc());
    ASSERT_EQ(g.DrawImage(red.get(), Rect(10, 10, 4, 4)), Ok);

    struct Probe {
        int x, y;
        COLORREF expected;
    };
    // The first drawing covers device pixels 2 to 5 on each axis, so (2, 2) and (5, 5) are red
    // while (1, 1) and (6, 6) stay white.
    const Probe probes[] = {
        {1, 1, RGB(255, 255, 255)}, {2, 2, RGB(255, 0, 0)},     {5, 5, RGB(255, 0, 0)},
        {6, 6, RGB(255, 255, 255)}, {11, 11, RGB(255, 0, 0)},   {12, 11, RGB(255, 255, 255)},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(canvas.dc.GetPixel(p.x, p.y), p.expected)) << p.x << "," << p.y;
}

TEST(GraphicsDcTest, ButtonLooksOnAWhiteBackground)
{
    // Each output channel becomes 0.3 R + 0.59 G + 0.11 B with alpha unchanged; for opaque red
    // that is 0.3 x 255 = 76.5, read back as 77.
    const ColorMatrix grey = {{{0.3f, 0.3f, 0.3f, 0, 0},
                               {0.59f, 0.59f, 0.59f, 0, 0},
                               {0.11f, 0.11f, 0.11f, 0, 0},
                               {0, 0, 0, 1, 0},
                               {0, 0, 0, 0, 1}}};
    Canvas canvas(8, 8);
    auto picture = Solid(2, 2, Color(255, 255, 0, 0));
    picture->SetPixel(1, 1, Color(0, 0, 0, 0));  // transparent: the background shows
    ImageAttributes attributes;
    attributes.SetColorMatrix(&grey);
    Graphics g(canvas.dc.GetSafeHdc());
    // Only this draw uses the grey attributes; the later draw at (5, 5) has none, so it stays red.
    ASSERT_EQ(g.DrawImage(picture.get(), Rect(0, 0, 2, 2), 0, 0, 2, 2, UnitPixel, &attributes), Ok);
    ASSERT_EQ(g.DrawImage(picture.get(), 5, 5), Ok);  // pressed look: moved right and down
    EXPECT_TRUE(Near(canvas.dc.GetPixel(0, 0), RGB(77, 77, 77)));
    EXPECT_TRUE(Near(canvas.dc.GetPixel(1, 1), RGB(255, 255, 255)));
    EXPECT_TRUE(Near(canvas.dc.GetPixel(5, 5), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(canvas.dc.GetPixel(6, 6), RGB(255, 255, 255)));

    // A Graphics can be made on a null DC, but drawing with it reports InvalidParameter.
    Graphics none(static_cast<HDC>(nullptr));
    EXPECT_EQ(none.DrawImage(picture.get(), 0, 0), InvalidParameter);
}

TEST(GraphicsDcTest, GetHBITMAPLaysThePictureOverTheBackground)
{
    Bitmap picture(3, 1, PixelFormat32bppARGB);
    picture.SetPixel(0, 0, Color(255, 0, 0, 255));
    picture.SetPixel(1, 0, Color(128, 0, 0, 0));
    picture.SetPixel(2, 0, Color(0, 10, 20, 30));
    HBITMAP hbm = nullptr;
    // Each picture pixel is blended over white: opaque blue stays blue, black at alpha 128 gives
    // 255 x (255 - 128) / 255 = 127, and alpha 0 leaves the white background.
    ASSERT_EQ(picture.GetHBITMAP(Color(255, 255, 255), &hbm), Ok);
    ASSERT_NE(hbm, nullptr);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The bitmap is selected into a memory DC only to read its pixels, and it is selected out
    // again before DeleteObject.
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(hbm));
    EXPECT_TRUE(Near(dc.GetPixel(0, 0), RGB(0, 0, 255)));
    EXPECT_TRUE(Near(dc.GetPixel(1, 0), RGB(127, 127, 127)));
    EXPECT_TRUE(Near(dc.GetPixel(2, 0), RGB(255, 255, 255)));
    dc.SelectObject(old);
    DeleteObject(hbm);

    // An image made from a null path holds no picture, so GetHBITMAP refuses it.
    Bitmap empty(nullptr);
    EXPECT_EQ(empty.GetHBITMAP(Color(255, 255, 255), &hbm), InvalidParameter);
}
