// The QR pictures: the file MakeQrBitmap writes, read back by a real decoder, and the QR-code page
// that shows one.
#include "browser/pages/CDlgQREncode.h"
#include "browser/pages/MakeQrBitmap.h"
#include "common/Globals.h"
#include "platform/host/WindowImage.h"
#include "platform/sys/PathResolve.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"

#include <memory>

namespace fs = std::filesystem;

namespace thumbtest {
namespace {

// Turns a path returned by the code under test into a filesystem path, through qv::ResolvePath, so
// the test helpers can open the file.
fs::path Local(const CString& path) { return fs::path(qv::ResolvePath(path)); }

// Reads four bytes at the given offset as a little-endian unsigned value, the byte order of BMP
// header fields.
std::uint32_t Le32At(const std::string& data, size_t at) {
    // The top byte is widened to 32 bits before the shift by 24, because a byte promoted only to
    // int could overflow into the sign bit.
    return static_cast<std::uint8_t>(data[at]) | static_cast<std::uint8_t>(data[at + 1]) << 8 |
           static_cast<std::uint8_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[at + 3])) << 24;
}

using QrFileTest = ThumbnailTest;

// Each text goes through a file, a decoder and the file's removal; the texts cover plain letters,
// a URL with query characters, Chinese and an emoji outside the 16-bit range.
TEST_F(QrFileTest, DecodesBackToItsText) {
    const CString texts[] = {
        u"ABC",
        u"http://www.quarvelin.example/m/products?user=u42&lang=chs",
        u"扫码咨询：夸维林低压电器 400-800-1234",
        u"QVB1-63 C16 小型断路器 😀",
    };
    for (const CString& text : texts) {
        SCOPED_TRACE(text.ToUtf8());
        const CString path = MakeQrBitmap(text);
        ASSERT_FALSE(path.IsEmpty());
        EXPECT_EQ(u"bmp", path.Right(3));
        // The decoder reports UTF-8, so a match shows the CString reached the symbol without loss.
        EXPECT_EQ(std::optional<std::string>(text.ToUtf8()), DecodeQr(Local(path)));
        RemoveQrBitmap(path);
    }
    EXPECT_EQ(std::vector<std::string>{}, FileNames(tempDir)) << "removed with the name it was taken from";
}

// 168 pixels per row times 3 bytes is 504 bytes, already a multiple of 4, so rows carry no
// padding. The pixels start at 54, which is a 14-byte file header plus a 40-byte info header.
TEST_F(QrFileTest, FileLayoutOfASmallCode) {
    // "ABC" at level H fits the smallest symbol: 21 x 21 modules, 168 x 168 pixels.
    const CString path = MakeQrBitmap(u"ABC");
    const std::string data = qvtest::ReadFile(Local(path));
    ASSERT_EQ(54u + 168u * 504u, data.size());
    EXPECT_EQ('B', data[0]);
    EXPECT_EQ('M', data[1]);
    // The size field at offset 2 must equal the whole file length checked above.
    EXPECT_EQ(54u + 168u * 504u, Le32At(data, 2));
    EXPECT_EQ(0u, Le32At(data, 6));
    EXPECT_EQ(54u, Le32At(data, 10));
    EXPECT_EQ(40u, Le32At(data, 14));
    EXPECT_EQ(168u, Le32At(data, 18));
    EXPECT_EQ(static_cast<std::uint32_t>(-168), Le32At(data, 22)) << "rows top-down";
    // 24 bits per pixel gives the 3 bytes per pixel that the row length of 504 assumes.
    EXPECT_EQ(24, static_cast<std::uint8_t>(data[28]));
    // The top-left finder pattern: dark modules in blue (blue, green, red bytes 255, 0, 0), the
    // ring inside it white.
    auto pixel = [&](int x, int y) { return data.substr(54 + static_cast<size_t>(y) * 504 + static_cast<size_t>(x) * 3, 3); };
    // At 168 / 21 = 8 pixels per module, pixels 0 and 7 lie in module 0 of the dark outer ring,
    // pixel 8 in module 1 of the white ring, and pixel 20 in module 2, the dark centre.
    EXPECT_EQ(std::string("\xFF\x00\x00", 3), pixel(0, 0));
    EXPECT_EQ(std::string("\xFF\x00\x00", 3), pixel(7, 7));
    EXPECT_EQ(std::string("\xFF\xFF\xFF", 3), pixel(8, 8));
    EXPECT_EQ(std::string("\xFF\x00\x00", 3), pixel(20, 20));
    RemoveQrBitmap(path);
}

// Both failures must return an empty path and leave no file in the temp folder.
TEST_F(QrFileTest, NothingForAnEmptyOrOverlongText) {
    EXPECT_TRUE(MakeQrBitmap(u"").IsEmpty());
    CString overlong;
    for (int i = 0; i < 2000; ++i) overlong += u'x';
    EXPECT_TRUE(MakeQrBitmap(overlong).IsEmpty()) << "more than the largest symbol holds at level H";
    EXPECT_EQ(std::vector<std::string>{}, FileNames(tempDir));
}

class QrPageTest : public ThumbnailTest {
protected:
    // The program folder's Start.ini supplies appName and an InfMng template with placeholders,
    // which the page uses when it is opened with no text.
    void SetUp() override {
        ThumbnailTest::SetUp();
        qvtest::WriteFile(programDir / "Start.ini",
                          "[REGPROV]\nappName=QuarvelinPelloric\nInfMng=http://www.quarvelin.example/info?app=<%appName%>&u=<%vip%>\n");
    }
    // Replacing page destroys any page opened before. Pumping messages lets creation and the first
    // paint finish before the test inspects the page.
    CDlgQREncode* Open(const CString& text, CWnd* owner = nullptr) {
        page = std::make_unique<CDlgQREncode>();
        page->m_strText = text;
        page->m_pOwner = owner;
        EXPECT_TRUE(page->Create(IDD_QRENCODE, &Frame()));
        page->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return page.get();
    }
    // The page is a child of Frame(), so it is destroyed before the base fixture tears down.
    void TearDown() override {
        page.reset();
        ThumbnailTest::TearDown();
    }
    std::unique_ptr<CDlgQREncode> page;
};

TEST_F(QrPageTest, ShowsTheCodeOfItsTextAndRemovesThePictureWithThePage) {
    Open(u"QVB1-63 小型断路器");
    const fs::path file = Local(page->GetPictureFile());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(std::optional<std::string>("QVB1-63 小型断路器"), DecodeQr(file));

    // Drawn over the whole picture area: blue and white, the corner module blue.
    CWnd* area = page->GetDlgItem(IDC_QR_PICTURE);
    ASSERT_NE(nullptr, area);
    page->Invalidate();
    page->UpdateWindow();
    qv::PumpMessages();
    CRect r;
    area->GetClientRect(&r);
    const qv::WindowImage image(area->GetSafeHwnd());
    EXPECT_EQ(RGB(0, 0, 255), image.ClientPixel(3, 3));
    EXPECT_EQ(RGB(0, 0, 255), image.ClientPixel(r.right - 4, 3)) << "scaled to the area's width";
    // The white ring inside the top-left finder pattern: module (1, 1).
    ASSERT_NE(nullptr, page->m_pImage);
    // The bitmap has 8 pixels per module, so its width over 8 is the module count. The area width
    // divided by that count gives the drawn size of one module, and 1.5 modules lands in the
    // middle of module (1, 1).
    const double module = r.Width() / (page->m_pImage->GetWidth() / 8.0);
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(static_cast<int>(module * 1.5), static_cast<int>(module * 1.5)));

    // Destroying the page must delete its picture file, as the two checks below confirm.
    page->DestroyWindow();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(std::vector<std::string>{}, FileNames(tempDir));
}

TEST_F(QrPageTest, WithoutTextTheInformationTextWithItsPlaceholders) {
    Open(u"");
    EXPECT_EQ(u"http://www.quarvelin.example/info?app=QuarvelinPelloric&u=u42", page->m_strText);
    EXPECT_EQ(std::optional<std::string>("http://www.quarvelin.example/info?app=QuarvelinPelloric&u=u42"),
              DecodeQr(Local(page->GetPictureFile())));
}

// Without an InfMng entry and without text there is nothing to encode. The repaint then runs with
// a null image.
TEST_F(QrPageTest, NoTextAtAllNoPicture) {
    qvtest::WriteFile(programDir / "Start.ini", "[REGPROV]\nappName=QuarvelinPelloric\n");
    Open(u"");
    EXPECT_TRUE(page->GetPictureFile().IsEmpty());
    EXPECT_EQ(nullptr, page->m_pImage);
    page->Invalidate();
    page->UpdateWindow();
    EXPECT_EQ(std::vector<std::string>{}, FileNames(tempDir));
}

TEST_F(QrPageTest, BackButtonOnlyWithAnOwnerAndTheAreaKeepsItsSize) {
    Open(u"ABC");
    EXPECT_FALSE(page->m_btnBack.IsWindowVisible());
    EXPECT_FALSE(page->m_btnBack.IsWindowEnabled());
    // Opening with an owner replaces the first page. The back button then shows, and the page
    // answers message 0x7101 with 1.
    Open(u"ABC", &Frame());
    EXPECT_TRUE(page->m_btnBack.IsWindowVisible());
    EXPECT_EQ(1, page->SendMessage(0x7101));

    CRect before;
    page->GetDlgItem(IDC_QR_PICTURE)->GetWindowRect(&before);
    CRect outer;
    page->GetWindowRect(&outer);
    page->MoveWindow(0, 0, outer.Width() + 80, outer.Height() + 40);
    CRect after;
    page->GetDlgItem(IDC_QR_PICTURE)->GetWindowRect(&after);
    EXPECT_EQ(before.Size(), after.Size());

    // A page smaller than the code: the code becomes the largest square that fits, never cut.
    page->MoveWindow(0, 0, 200, 150);
    CRect client, small;
    page->GetClientRect(&client);
    page->GetDlgItem(IDC_QR_PICTURE)->GetWindowRect(&small);
    page->ScreenToClient(&small);
    EXPECT_EQ(small.Width(), small.Height());
    EXPECT_LE(small.right, client.right);
    EXPECT_EQ(small.bottom, client.bottom);
    // Room again: the code's own size comes back.
    page->MoveWindow(0, 0, outer.Width() + 80, outer.Height() + 40);
    page->GetDlgItem(IDC_QR_PICTURE)->GetWindowRect(&after);
    EXPECT_EQ(before.Size(), after.Size());
}

}  // namespace
}  // namespace thumbtest
