/*
 * Checks drawing one Bitmap onto another through Graphics: colour matrices applied via
 * ImageAttributes, drawing at a point with alpha blending, stretching, and choosing a source
 * rectangle. Each test fills small ARGB pictures pixel by pixel, draws them, and reads single
 * pixels back with PixelAt. Near then compares all four bytes against the expected ARGB.
 */
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Gdiplus;

namespace {

// Scales R, G and B by 1.05 and adds 0.05 of full scale from the last row; results above 255 stay
// at 255, so white stays white.
const ColorMatrix kHot = {{{1.05f, 0, 0, 0, 0},
                           {0, 1.05f, 0, 0, 0},
                           {0, 0, 1.05f, 0, 0},
                           {0, 0, 0, 1, 0},
                           {0.05f, 0.05f, 0.05f, 0, 1}}};
const ColorMatrix kGrey = {{{0.3f, 0.3f, 0.3f, 0, 0},
                            {0.59f, 0.59f, 0.59f, 0, 0},
                            {0.11f, 0.11f, 0.11f, 0, 0},
                            {0, 0, 0, 1, 0},
                            {0, 0, 0, 0, 1}}};

ARGB PixelAt(const Bitmap& bmp, int x, int y)
{
    Color c;
    // A failed GetPixel is recorded as a test failure, but whatever c holds is still returned.
    EXPECT_EQ(bmp.GetPixel(x, y, &c), Ok);
    return c.GetValue();
}

::testing::AssertionResult Near(ARGB actual, ARGB expected, int tolerance)
{
    // Steps through the blue, green, red and alpha bytes in turn; any byte further apart than
    // tolerance fails.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xFF;
        const int e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GraphicsTest, ColourMatricesChangeProbedPixels)
{
    struct Case {
        const char* what;
        const ColorMatrix* matrix;
        ARGB in;
        ARGB out;
    };
    // Worked values: 0x96 = 150 gives 170.25 (0xAA) and 0xC8 = 200 gives 222.75 (0xDF); black
    // gains 12.75, read as 0x0D. The grey matrix gives green 0.59 x 255 = 150.45 (0x96) and blue
    // 0.11 x 255 = 28.05 (0x1C).
    const Case cases[] = {
        {"hot keeps white white", &kHot, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"hot brightens", &kHot, 0xFF6496C8u, 0xFF76AADFu},  // 100 x 1.05 + 0.05 x 255 = 117.75 ...
        {"hot lifts black", &kHot, 0xFF000000u, 0xFF0D0D0Du},
        {"hot keeps alpha", &kHot, 0x80000000u, 0x800D0D0Du},
        {"grey of red", &kGrey, 0xFFFF0000u, 0xFF4D4D4Du},  // 0.3 of full scale
        {"grey of green", &kGrey, 0xFF00FF00u, 0xFF969696u},
        {"grey of blue", &kGrey, 0xFF0000FFu, 0xFF1C1C1Cu},
        {"grey keeps alpha", &kGrey, 0x40FF0000u, 0x404D4D4Du},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap picture(3, 2, PixelFormat32bppARGB);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                picture.SetPixel(x, y, Color(c.in));
        Bitmap target(3, 2, PixelFormat32bppARGB);
        Graphics g(&target);
        ImageAttributes attributes;
        ASSERT_EQ(attributes.SetColorMatrix(c.matrix, ColorMatrixFlagsDefault, ColorAdjustTypeDefault), Ok);
        ASSERT_EQ(g.DrawImage(&picture, Rect(0, 0, 3, 2), 0, 0, 3, 2, UnitPixel, &attributes), Ok);
        EXPECT_TRUE(Near(PixelAt(target, 1, 1), c.out, 2));
        EXPECT_EQ(PixelAt(picture, 1, 1), c.in) << "the picture itself is unchanged";
    }
}

TEST(GraphicsTest, DrawAtPointKeepsSizeAndBlendsOverTheBackground)
{
    Bitmap picture(2, 2, PixelFormat32bppARGB);
    picture.SetPixel(0, 0, Color(255, 255, 0, 0));
    picture.SetPixel(1, 0, Color(255, 0, 255, 0));
    picture.SetPixel(0, 1, Color(0, 0, 0, 0));
    picture.SetPixel(1, 1, Color(128, 0, 0, 255));

    // An opaque 24-bit target painted white, so transparent picture pixels read back as white and
    // every read has alpha 0xFF.
    Bitmap target(4, 4, PixelFormat24bppRGB);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            target.SetPixel(x, y, Color(255, 255, 255));
    Graphics g(&target);
    // Drawn at a point, the 2 x 2 picture keeps its size and covers (1, 1) to (2, 2); at (2, 2)
    // half-transparent blue over white gives 255 x 127 / 255 = 127 (0x7F) in red and green.
    ASSERT_EQ(g.DrawImage(&picture, 1, 1), Ok);
    struct Probe {
        int x, y;
        ARGB expected;
    };
    const Probe probes[] = {
        {0, 0, 0xFFFFFFFFu}, {1, 1, 0xFFFF0000u}, {2, 1, 0xFF00FF00u},
        {1, 2, 0xFFFFFFFFu}, {2, 2, 0xFF7F7FFFu}, {3, 3, 0xFFFFFFFFu},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(PixelAt(target, p.x, p.y), p.expected, 1)) << p.x << "," << p.y;
}

TEST(GraphicsTest, StretchAndSourceRectangle)
{
    Bitmap picture(4, 2, PixelFormat32bppARGB);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, x < 2 ? Color(255, 0, 0) : Color(0, 0, 255));

    Bitmap stretched(40, 20, PixelFormat32bppARGB);
    Graphics g1(&stretched);
    // Each source pixel becomes a 10 x 10 block; tolerance 0 checks that (5, 10), inside source
    // pixel (0, 1), is pure red.
    ASSERT_EQ(g1.DrawImage(&picture, Rect(0, 0, 40, 20)), Ok);
    EXPECT_TRUE(Near(PixelAt(stretched, 0, 0), 0xFFFF0000u, 0));
    EXPECT_TRUE(Near(PixelAt(stretched, 39, 19), 0xFF0000FFu, 0));
    EXPECT_TRUE(Near(PixelAt(stretched, 5, 10), 0xFFFF0000u, 0));

    // Only the blue half, stretched over the whole target.
    Bitmap part(8, 8, PixelFormat32bppARGB);
    Graphics g2(&part);
    ASSERT_EQ(g2.DrawImage(&picture, Rect(0, 0, 8, 8), 2, 0, 2, 2, UnitPixel), Ok);
    EXPECT_TRUE(Near(PixelAt(part, 4, 4), 0xFF0000FFu, 0));
    EXPECT_TRUE(Near(PixelAt(part, 7, 7), 0xFF0000FFu, 0));

    // A source rectangle given in inches is refused with NotImplemented.
    EXPECT_EQ(g2.DrawImage(&picture, Rect(0, 0, 8, 8), 0, 0, 2, 2, UnitInch), NotImplemented);
    EXPECT_EQ(g2.DrawImage(nullptr, 0, 0), InvalidParameter);
    // GetLastStatus returns the last failure once and then resets to Ok.
    EXPECT_EQ(g2.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g2.GetLastStatus(), Ok);
}
