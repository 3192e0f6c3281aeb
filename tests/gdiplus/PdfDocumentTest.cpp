/*
 * Tests qv::PdfDocument on a two-page PDF written by cairo. It opens the file by a path with other
 * case and backslashes, checks page sizes in points, and renders pages at a scale into an
 * ArgbBuffer that is probed pixel by pixel. A second test checks that missing, garbage, cut and
 * empty files open with no pages and render nothing. It also checks that a failed Open leaves a
 * document that was open before with no pages.
 */
#include "PictureFiles.h"

#include "platform/pdf/PdfDocument.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

CString PathText(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

}  // namespace

TEST(PdfDocumentTest, PagesHaveTheirSizesAndRenderAtAScale)
{
    qvtest::TempDir dir;
    std::filesystem::create_directory(dir / "Docs");
    gdiplustest::WriteTwoPagePdf(dir / "Docs" / "Manual.pdf");

    qv::PdfDocument pdf;
    // The file is Docs/Manual.pdf; this path differs in case and uses backslashes.
    ASSERT_TRUE(pdf.Open(PathText(dir.path()) + u"\\docs\\MANUAL.PDF"));
    ASSERT_EQ(pdf.GetPageCount(), 2);

    struct Case {
        int page;
        double width, height, scale;
        int pixelsWide, pixelsHigh;
        struct {
            int x, y;
            std::uint32_t argb;
        } probes[2];
    };
    // Pixel size is points times scale: 200 x 100 at 2.0 gives 400 x 200. So (50, 100) is point
    // (25, 50), inside the red left half, and (350, 100) is x = 175, white.
    const Case cases[] = {
        {0, 200, 100, 2.0, 400, 200, {{50, 100, 0xFFFF0000u}, {350, 100, 0xFFFFFFFFu}}},
        {1, 100, 300, 0.5, 50, 150, {{1, 1, 0xFF0000FFu}, {49, 149, 0xFF0000FFu}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        double w = 0, h = 0;
        ASSERT_TRUE(pdf.GetPageSize(c.page, &w, &h));
        EXPECT_DOUBLE_EQ(w, c.width);
        EXPECT_DOUBLE_EQ(h, c.height);
        qv::ArgbBuffer pixels;
        ASSERT_TRUE(pdf.RenderPage(c.page, c.scale, &pixels));
        EXPECT_EQ(pixels.width, c.pixelsWide);
        EXPECT_EQ(pixels.height, c.pixelsHigh);
        for (const auto& p : c.probes)
            EXPECT_EQ(pixels.Row(p.y)[p.x], p.argb) << p.x << "," << p.y;
    }

    qv::ArgbBuffer pixels;
    // Page indexes out of range and a zero scale fail; at scale 1000 the first page would be
    // 200000 x 100000 pixels.
    EXPECT_FALSE(pdf.RenderPage(2, 1.0, &pixels));
    EXPECT_FALSE(pdf.RenderPage(-1, 1.0, &pixels));
    EXPECT_FALSE(pdf.RenderPage(0, 0.0, &pixels));
    EXPECT_FALSE(pdf.RenderPage(0, 1000.0, &pixels)) << "too large for a surface";
    // The failed renders leave the buffer empty.
    EXPECT_TRUE(pixels.IsEmpty());
    EXPECT_FALSE(pdf.GetPageSize(2, nullptr, nullptr));
}

TEST(PdfDocumentTest, MissingOrCorruptFilesHaveNoPages)
{
    qvtest::TempDir dir;
    gdiplustest::WriteTwoPagePdf(dir / "good.pdf");
    const std::string good = qvtest::ReadFile(dir / "good.pdf");
    qvtest::WriteFile(dir / "garbage.pdf", "%PDF-1.4\nthis is not really a document\n");
    qvtest::WriteFile(dir / "cut.pdf", good.substr(0, good.size() / 3));
    qvtest::WriteFile(dir / "empty.pdf", "");
    const char* files[] = {"missing.pdf", "garbage.pdf", "cut.pdf", "empty.pdf"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        qv::PdfDocument pdf;
        EXPECT_FALSE(pdf.Open(PathText(dir / file)));
        EXPECT_EQ(pdf.GetPageCount(), 0);
        qv::ArgbBuffer pixels;
        EXPECT_FALSE(pdf.RenderPage(0, 1.0, &pixels));
    }

    // A failed open closes the document that was open before.
    qv::PdfDocument pdf;
    ASSERT_TRUE(pdf.Open(PathText(dir / "good.pdf")));
    EXPECT_FALSE(pdf.Open(PathText(dir / "garbage.pdf")));
    EXPECT_EQ(pdf.GetPageCount(), 0);
}
