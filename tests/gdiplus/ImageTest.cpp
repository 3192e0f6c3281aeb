/*
 * Tests the Gdiplus image layer against files written by independent writers. It covers loading
 * each format with its size and pixels, failures for missing, cut and bogus files, and JPEG and
 * PNG saving through encoder CLSIDs found by MIME type. It also covers thumbnails, clones, and
 * headers that declare huge sizes. Files live in a qvtest::TempDir and are passed as CString paths
 * through PathText. PixelIs reads a pixel with GetPixel and compares all four channels within a
 * tolerance.
 */
#include "PictureFiles.h"

#include "common/EncoderClsid.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace Gdiplus;

namespace {

CString PathText(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// Left half red, right half blue, opaque.
std::uint32_t Halves(int x, int, int width) { return x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu; }

bool Near(const Color& c, std::uint32_t argb, int tolerance)
{
    // Each of A, R, G and B must lie within tolerance of the matching byte of argb.
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(c.GetA(), argb >> 24) && close(c.GetR(), (argb >> 16) & 0xFF) && close(c.GetG(), (argb >> 8) & 0xFF) &&
           close(c.GetB(), argb & 0xFF);
}

::testing::AssertionResult PixelIs(const Bitmap& bmp, int x, int y, std::uint32_t argb, int tolerance = 0)
{
    Color c;
    // A pixel that cannot be read is reported as its own failure, before any colour comparison.
    if (bmp.GetPixel(x, y, &c) != Ok)
        return ::testing::AssertionFailure() << "no pixel at " << x << "," << y;
    if (!Near(c, argb, tolerance))
        return ::testing::AssertionFailure() << std::hex << "pixel " << x << "," << y << " is " << c.GetValue()
                                             << ", expected " << argb;
    return ::testing::AssertionSuccess();
}

CLSID EncoderFor(const char16_t* mime)
{
    CLSID clsid{};
    // A missing encoder is recorded as a failure, and the zeroed CLSID is returned.
    EXPECT_GE(GetEncoderClsid(mime, &clsid), 0);
    return clsid;
}

}  // namespace

TEST(GdiplusStartupTest, GivesATokenForVersionOneOnly)
{
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // A default GdiplusStartupInput asks for version 1, which is accepted and gives a nonzero
    // token.
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    EXPECT_NE(token, 0u);
    GdiplusShutdown(token);

    // Any other version is refused.
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
}

TEST(ImageLoadTest, EveryFormatLoadsWithItsSizeAndPixels)
{
    qvtest::TempDir dir;
    struct Case {
        const char* file;
        const char* saver;  // nullptr: hand-made GIF
        bool alpha;
        int width, height;
        int probeX, probeY;
        std::uint32_t expected;
        int tolerance;
    };
    // Probes sit away from the red and blue split at width / 2: for the 6-wide PNG the split is at
    // x = 3, so x = 1 is red. JPEG is lossy, so it uses tolerance 40 on a larger 16 x 8 picture;
    // in the hand-made 4 x 2 GIF, (2, 0) is blue.
    const Case cases[] = {
        {"p.png", "png", true, 6, 4, 1, 1, 0xFFFF0000u, 0},
        {"p.bmp", "bmp", false, 6, 4, 4, 2, 0xFF0000FFu, 0},
        {"p.jpg", "jpeg", false, 16, 8, 2, 4, 0xFFFF0000u, 40},
        {"p.tif", "tiff", false, 6, 4, 5, 3, 0xFF0000FFu, 0},
        {"p.ico", "ico", true, 16, 16, 3, 3, 0xFFFF0000u, 0},
        {"p.gif", nullptr, false, 4, 2, 2, 0, 0xFF0000FFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = dir / c.file;
        if (c.saver)
            gdiplustest::WritePixbufFile(
                path, c.saver, c.width, c.height, [&](int x, int y) { return Halves(x, y, c.width); }, c.alpha);
        else
            gdiplustest::WriteGifFile(path);

        Bitmap bmp(PathText(path));
        ASSERT_EQ(bmp.GetLastStatus(), Ok);
        EXPECT_EQ(bmp.GetWidth(), static_cast<UINT>(c.width));
        EXPECT_EQ(bmp.GetHeight(), static_cast<UINT>(c.height));
        EXPECT_TRUE(PixelIs(bmp, c.probeX, c.probeY, c.expected, c.tolerance));
        // Successful size and pixel reads leave no failure status behind.
        EXPECT_EQ(bmp.GetLastStatus(), Ok);
    }
}

TEST(ImageLoadTest, GifRowsKeepTheirColours)
{
    qvtest::TempDir dir;
    gdiplustest::WriteGifFile(dir / "g.gif");
    Bitmap bmp(PathText(dir / "g.gif"));
    ASSERT_EQ(bmp.GetLastStatus(), Ok);
    const std::uint32_t row0[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(PixelIs(bmp, x, 0, row0[x]));
        // Row 1 holds row 0 reversed, so its pixel 3 - x matches row0[x].
        EXPECT_TRUE(PixelIs(bmp, 3 - x, 1, row0[x]));
    }
}

TEST(ImageLoadTest, WindowsPathWithOtherCaseAndBackslashes)
{
    qvtest::TempDir dir;
    std::filesystem::create_directory(dir / "Pics");
    gdiplustest::WritePixbufFile(
        dir / "Pics" / "Logo.png", "png", 3, 2, [](int, int) { return 0x80102030u; }, true);
    // The file was written as Pics/Logo.png; this path asks for PICS\logo.PNG with backslashes, so
    // the load succeeds only if the lookup ignores case and separator style.
    const CString windowsPath = PathText(dir.path()) + u"\\PICS\\logo.PNG";
    std::unique_ptr<Image> img(Image::FromFile(windowsPath));
    ASSERT_EQ(img->GetLastStatus(), Ok);
    EXPECT_EQ(img->GetWidth(), 3u);
    // The PNG was saved with alpha, so the image reports 32bpp ARGB; the half-transparent pixel is
    // compared with tolerance 1.
    EXPECT_EQ(img->GetPixelFormat(), PixelFormat32bppARGB);
    std::unique_ptr<Bitmap> bmp(Bitmap::FromFile(windowsPath));
    EXPECT_TRUE(PixelIs(*bmp, 2, 1, 0x80102030u, 1));
}

TEST(ImageLoadTest, BadFilesGiveAnEmptyImageWithAFailure)
{
    qvtest::TempDir dir;
    // Green is x * 8 and blue y * 8, at most 31 x 8 = 248, so each fits in a byte.
    gdiplustest::WritePixbufFile(
        dir / "good.png", "png", 32, 32, [](int x, int y) { return 0xFF000000u | (x * 8 << 8) | y * 8; }, false);
    gdiplustest::WritePixbufFile(
        dir / "good.jpg", "jpeg", 64, 64, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF00FF00u; }, false);
    const std::string png = qvtest::ReadFile(dir / "good.png");
    const std::string jpg = qvtest::ReadFile(dir / "good.jpg");
    qvtest::WriteFile(dir / "empty.png", "");
    qvtest::WriteFile(dir / "text.jpg", "not a picture at all\r\n");
    // Cut copies: the first half of the PNG, and the first 20 bytes of the JPEG.
    qvtest::WriteFile(dir / "cut.png", png.substr(0, png.size() / 2));
    qvtest::WriteFile(dir / "header.jpg", jpg.substr(0, 20));
    qvtest::WriteFile(dir / "readme.xyz", "plain text");
    qvtest::WriteFile(dir / "pic.xpm", "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n");
    // A directory with a picture's name counts as no file, the same as a missing one.
    std::filesystem::create_directory(dir / "folder.png");

    struct Case {
        const char* file;
        Status status;
    };
    const Case cases[] = {
        {"missing.png", FileNotFound},      {"folder.png", FileNotFound},       {"empty.png", UnknownImageFormat},
        {"text.jpg", UnknownImageFormat},   {"cut.png", UnknownImageFormat},    {"header.jpg", UnknownImageFormat},
        {"readme.xyz", UnknownImageFormat}, {"pic.xpm", UnknownImageFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Bitmap bmp(PathText(dir / c.file));
        EXPECT_EQ(bmp.GetLastStatus(), c.status);
        EXPECT_EQ(bmp.GetLastStatus(), Ok) << "the status is reported once";
        // After a failed load the image is 0 x 0, and asking for its size sets InvalidParameter,
        // which the line after reads.
        EXPECT_EQ(bmp.GetWidth(), 0u);
        EXPECT_EQ(bmp.GetHeight(), 0u);
        EXPECT_EQ(bmp.GetLastStatus(), InvalidParameter);
        Color color;
        // Every pixel access, copy and save on the empty image fails, and the save creates no
        // file.
        EXPECT_EQ(bmp.GetPixel(0, 0, &color), InvalidParameter);
        EXPECT_EQ(bmp.SetPixel(0, 0, Color(1, 2, 3)), InvalidParameter);
        EXPECT_EQ(bmp.Clone(), nullptr);
        EXPECT_EQ(bmp.GetThumbnailImage(10, 10), nullptr);
        const CLSID jpeg = EncoderFor(u"image/jpeg");
        EXPECT_EQ(bmp.Save(PathText(dir / "out.jpg"), &jpeg), InvalidParameter);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.jpg"));
    }
    // An Image made from a null path reports InvalidParameter rather than a file status.
    Image nullPath(nullptr);
    EXPECT_EQ(nullPath.GetLastStatus(), InvalidParameter);
}

TEST(ImageSaveTest, JpegQualityReopensWithTheSizeAndSmallerAtLowQuality)
{
    qvtest::TempDir dir;
    gdiplustest::WritePixbufFile(
        dir / "src.png", "png", 120, 80, [](int x, int y) { return 0xFF000000u | ((x * 2) << 16) | ((y * 3) << 8) | ((x ^ y) & 0xFF); },
        false);
    Image img(PathText(dir / "src.png"));
    ASSERT_EQ(img.GetLastStatus(), Ok);
    const CLSID jpeg = EncoderFor(u"image/jpeg");

    // Saves with one EncoderQuality parameter; Value points at the lambda's own quality argument,
    // which lasts for the whole Save call.
    auto saveAt = [&](LONG quality, const char* name) {
        EncoderParameters params;
        params.Count = 1;
        params.Parameter[0].Guid = EncoderQuality;
        params.Parameter[0].Type = EncoderParameterValueTypeLong;
        params.Parameter[0].NumberOfValues = 1;
        params.Parameter[0].Value = &quality;
        return img.Save(PathText(dir / name), &jpeg, &params);
    };
    ASSERT_EQ(saveAt(100, "q100.jpg"), Ok);
    ASSERT_EQ(saveAt(5, "q5.jpg"), Ok);
    // Quality above 100 is refused before any file is created.
    EXPECT_EQ(saveAt(101, "bad.jpg"), InvalidParameter);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.jpg"));
    // Quality 5 must give a smaller file than quality 100 of the same picture.
    EXPECT_LT(std::filesystem::file_size(dir / "q5.jpg"), std::filesystem::file_size(dir / "q100.jpg"));

    for (const char* name : {"q100.jpg", "q5.jpg"}) {
        SCOPED_TRACE(name);
        Bitmap back(PathText(dir / name));
        ASSERT_EQ(back.GetLastStatus(), Ok);
        EXPECT_EQ(back.GetWidth(), 120u);
        EXPECT_EQ(back.GetHeight(), 80u);
        // The saved JPEGs reopen as 24-bit RGB at the original 120 x 80.
        EXPECT_EQ(back.GetPixelFormat(), PixelFormat24bppRGB);
    }
    Bitmap best(PathText(dir / "q100.jpg"));
    // At (50, 40) the source has red 100, green 120 and blue 50 ^ 40 = 26; tolerance 8 allows for
    // JPEG loss even at quality 100.
    EXPECT_TRUE(PixelIs(best, 50, 40, 0xFF000000u | (100 << 16) | (120 << 8) | (50 ^ 40), 8));

    // Without parameters the JPEG encoder uses its default quality; a missing folder fails.
    EXPECT_EQ(img.Save(PathText(dir / "plain.jpg"), &jpeg), Ok);
    EXPECT_EQ(img.Save(PathText(dir / "no" / "such" / "x.jpg"), &jpeg), Win32Error);
}

TEST(ImageSaveTest, PngKeepsAlphaAndUnknownEncoderFails)
{
    qvtest::TempDir dir;
    // A new 32bpp ARGB bitmap starts as all zero, which is transparent black.
    Bitmap bmp(3, 3, PixelFormat32bppARGB);
    ASSERT_EQ(bmp.GetLastStatus(), Ok);
    EXPECT_TRUE(PixelIs(bmp, 1, 1, 0x00000000u));
    ASSERT_EQ(bmp.SetPixel(1, 1, Color(200, 10, 20, 30)), Ok);
    const CLSID png = EncoderFor(u"image/png");
    ASSERT_EQ(bmp.Save(PathText(dir / "a.png"), &png), Ok);
    Bitmap back(PathText(dir / "a.png"));
    // Colour 10, 20, 30 at alpha 200 comes back as 0xC80A141E within 1, and pixels never set stay
    // fully transparent.
    EXPECT_TRUE(PixelIs(back, 1, 1, 0xC80A141Eu, 1));
    EXPECT_TRUE(PixelIs(back, 0, 0, 0x00000000u));

    // An arbitrary CLSID; saving with it, or with a null encoder, must not succeed.
    const CLSID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_NE(bmp.Save(PathText(dir / "b.png"), &unknown), Ok);
    EXPECT_NE(bmp.Save(PathText(dir / "b.png"), nullptr), Ok);
}

TEST(EncoderTest, GetEncoderClsidFindsMimeTypesCaseSensitively)
{
    struct Case {
        const char16_t* mime;
        bool found;
    };
    const Case cases[] = {
        {u"image/jpeg", true}, {u"image/png", true}, {u"image/bmp", true},
        {u"image/JPEG", false}, {u"image/jpg", false}, {u"", false},
    };
    // Keeps the CLSIDs of the first three found types (JPEG, PNG, BMP) so they can be checked as
    // distinct.
    CLSID seen[3]{};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.mime).ToUtf8());
        CLSID clsid{};
        // A negative index means no encoder matched; matching is exact and case-sensitive, so
        // image/JPEG and image/jpg miss.
        const int index = GetEncoderClsid(c.mime, &clsid);
        EXPECT_EQ(index >= 0, c.found);
        if (c.found && n < 3)
            seen[n++] = clsid;
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);

    UINT count = 0, size = 0;
    ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
    // A buffer one byte smaller than the size GetImageEncodersSize reported is refused with
    // InvalidParameter.
    std::vector<BYTE> small(size - 1);
    EXPECT_EQ(GetImageEncoders(count, size - 1, reinterpret_cast<ImageCodecInfo*>(small.data())), InvalidParameter);
}

TEST(ImageCopyTest, ThumbnailStretchesWithoutKeepingTheAspectRatio)
{
    qvtest::TempDir dir;
    gdiplustest::WritePixbufFile(
        dir / "wide.bmp", "bmp", 40, 20, [](int x, int y) { return Halves(x, y, 40); }, false);
    Image img(PathText(dir / "wide.bmp"));
    // Width and height scale independently, 40 to 100 and 20 to 101, so the aspect ratio is not
    // kept.
    std::unique_ptr<Image> thumb(img.GetThumbnailImage(100, 101));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetWidth(), 100u);
    EXPECT_EQ(thumb->GetHeight(), 101u);
    auto* bmp = static_cast<Bitmap*>(thumb.get());
    // Red ends near x = 50 after scaling, with blue to its right; tolerance 2 allows for
    // smoothing, and even the corner (0, 0) must stay red.
    EXPECT_TRUE(PixelIs(*bmp, 10, 50, 0xFFFF0000u, 2));
    EXPECT_TRUE(PixelIs(*bmp, 90, 100, 0xFF0000FFu, 2));
    EXPECT_TRUE(PixelIs(*bmp, 0, 0, 0xFFFF0000u, 2)) << "edges stay solid";
    // The source keeps its size, and a zero width gives no thumbnail.
    EXPECT_EQ(img.GetWidth(), 40u);
    EXPECT_EQ(img.GetThumbnailImage(0, 10), nullptr);
}

TEST(ImageCopyTest, CloneToAnOpaqueFormatDropsAlphaAndKeepsColour)
{
    Bitmap bmp(4, 4, PixelFormat32bppARGB);
    bmp.SetPixel(2, 1, Color(128, 200, 100, 50));
    // The clone's (0, 0) is source (1, 1), so source pixel (2, 1) lands at (1, 0). Converting to
    // 24-bit RGB drops alpha 128 but keeps the colour 0xC86432 unblended.
    std::unique_ptr<Bitmap> rgb(bmp.Clone(Rect(1, 1, 3, 2), PixelFormat24bppRGB));
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetWidth(), 3u);
    EXPECT_EQ(rgb->GetHeight(), 2u);
    EXPECT_TRUE(PixelIs(*rgb, 1, 0, 0xFFC86432u, 1));
    // Source (1, 1) was never set, so transparent black becomes opaque black.
    EXPECT_TRUE(PixelIs(*rgb, 0, 0, 0xFF000000u));
    std::unique_ptr<Bitmap> argb(bmp.Clone(0, 0, 4, 4, PixelFormat32bppARGB));
    EXPECT_TRUE(PixelIs(*argb, 2, 1, 0x80C86432u, 1));
    // The area from (2, 2) spanning 3 x 3 reaches past the 4 x 4 picture, so no clone is made.
    EXPECT_EQ(bmp.Clone(2, 2, 3, 3, PixelFormat24bppRGB), nullptr) << "outside the picture";

    Bitmap opaque(2, 2, PixelFormat24bppRGB);
    EXPECT_TRUE(PixelIs(opaque, 0, 0, 0xFF000000u));
    // A 24-bit bitmap starts opaque black, and setting a colour with alpha 10 stores only the
    // colour.
    opaque.SetPixel(1, 1, Color(10, 1, 2, 3));
    EXPECT_TRUE(PixelIs(opaque, 1, 1, 0xFF010203u));
    // A zero width is refused with InvalidParameter.
    Bitmap none(0, 5);
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
}

namespace {

// Little-endian byte strings; Le32 puts the low 16 bits first.
std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// Big-endian forms, with the high byte first.
std::string Be16(unsigned v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string Be32(unsigned v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// A PNG signature and header chunk declaring w x h, with no image data after them.
std::string PngHead(unsigned w, unsigned h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x06\0\0\0", 5) + Be32(0);
}

}  // namespace

TEST(ImageLoadTest, HugeDeclaredSizesAreRefusedBeforeAnyDecoderAllocates)
{
    // A few bytes each, declaring gigabytes of pixels; each is refused at once as too large.
    // A bitmap header without pixels: gdk-pixbuf's own header reader asked for 4 GB for it.
    std::string bmp = "BM" + Le32(54) + Le32(0) + Le32(54) + Le32(40) + Le32(32767) + Le32(32767) + Le16(1) + Le16(32);
    // Pads the header with zeros to 54 bytes; 32767 x 32767 pixels at 32 bits would take 32767 x
    // 32767 x 4 = 4,294,705,156 bytes.
    bmp.resize(54, '\0');
    // A GIF whose screen is 65535 x 65535, ending right after its header.
    const std::string gifScreen = "GIF89a" + Le16(65535) + Le16(65535) + std::string("\0\0\0", 3) + ";";
    // A 10 x 10 screen holding one 20000 x 20000 frame, so only the frame's size is huge.
    const std::string gifFrame = "GIF89a" + Le16(10) + Le16(10) + std::string("\0\0\0", 3) + "," + Le16(0) + Le16(0) +
                                 Le16(20000) + Le16(20000) + std::string("\0\x02\0", 3) + ";";
    // A JPEG whose frame header declares 30000 x 30000.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + Be16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14) +
                             std::string("\xFF\xC0", 2) + Be16(17) + "\x08" + Be16(30000) + Be16(30000) + "\x03";
    // An icon directory with one entry that points at a PNG header declaring 30000 x 30000.
    const std::string icoPng = Le16(0) + Le16(1) + Le16(1) + std::string("\x10\x10\0\0", 4) + Le16(1) + Le16(32) +
                               Le32(33) + Le32(22) + PngHead(30000, 30000);
    // A little-endian TIFF whose directory gives 40000 and 40000 as its sizes.
    const std::string tiff = std::string("II*\0", 4) + Le32(8) + Le16(2) + Le16(256) + Le16(4) + Le32(1) + Le32(40000) +
                             Le16(257) + Le16(4) + Le32(1) + Le32(40000) + Le32(0);
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"huge.bmp", bmp}, {"huge.png", PngHead(20000, 20000)}, {"screen.gif", gifScreen}, {"frame.gif", gifFrame},
        {"huge.jpg", jpeg}, {"huge.ico", icoPng}, {"huge.tif", tiff},
    };
    qvtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::WriteFile(dir / c.name, c.bytes);
        // Out of memory comes from our own look at the header alone: a decoder that was handed
        // these few bytes would fail as no picture (after asking for the gigabytes).
        Bitmap picture(PathText(dir / c.name));
        EXPECT_EQ(picture.GetLastStatus(), OutOfMemory);
        EXPECT_EQ(picture.GetWidth(), 0u);
    }
    // A bitmap header size no bitmap is written with: a decoder reads the header into a buffer
    // of that size (4 GB here, found by the picture fuzz target). Refused as no picture.
    std::string headerSize = "BM" + Le32(30) + Le32(0) + Le32(54) + Le32(0xFF21FF00u) + Le32(71) + Le32(4);
    qvtest::WriteFile(dir / "header.bmp", headerSize);
    Bitmap odd(PathText(dir / "header.bmp"));
    // An impossible header size counts as no picture, not as a memory failure.
    EXPECT_EQ(odd.GetLastStatus(), UnknownImageFormat);
    // Pixels said to start 3 GB into a file of 90 bytes: the decoder would buffer up to there.
    std::string offset = "BM" + Le32(90) + Le32(0) + Le32(0xCB000037u) + Le32(40) + Le32(4) + Le32(3) + Le16(1) + Le16(24);
    // Fills the file out to the 90 bytes its header gives.
    offset.resize(90, '\x66');
    qvtest::WriteFile(dir / "offset.bmp", offset);
    Bitmap far(PathText(dir / "offset.bmp"));
    // This one is also refused as no picture.
    EXPECT_EQ(far.GetLastStatus(), UnknownImageFormat);
}
