/*
 * Exercises the image list layer: adding strips with a mask colour or a mask bitmap, growing and
 * replacing images, and drawing transparently or over a background colour. It also covers colour
 * depth reduction, loading bitmaps and icons from files by their content, and cutting resource
 * bitmaps found through a locator callback. The last test checks that bad files, handles and sizes
 * are refused. Each test builds its own pixels, either as 32-bit arrays passed to CreateBitmap or
 * as BMP files written into a temporary directory. Results are read back through
 * qv::ImageListPixels, whose values carry alpha in the top byte. The resource test installs its
 * locator before creating the list and removes it at the end.
 */
#include "CommonCtlTestSupport.h"

#include "tests/support/TestSupport.h"

namespace qvtest {
namespace {

class ImageListTest : public WinTest {};

// A 2 x 1 strip of 2 x 2 images: red with a white corner, then blue.
HBITMAP Strip() {
    // Row by row, top row first: the four pixels across each row are the two images side by side.
    std::uint32_t px[8] = {0xFFFF0000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu};
    // Width 4 and height 2 make the strip two 2 x 2 images wide, and Add cuts it at the list's
    // image width.
    return CreateBitmap(4, 2, 1, 32, px);
}

TEST_F(ImageListTest, AddWithMaskColourReplaceAndDraw) {
    CImageList list;
    // Starts with no images and grows by 4 when full; ILC_MASK keeps the mask that makes the white
    // corner transparent.
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 0, 4));
    CBitmap strip;
    // Attach makes the CBitmap own the handle, so it is deleted with strip at the end of the test.
    strip.Attach(Strip());
    // Add returns the index of the first new image; the strip yields two, so the count goes from 0
    // to 2.
    EXPECT_EQ(list.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    const std::uint32_t* first = qv::ImageListPixels(list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], 0xFFFF0000u);
    EXPECT_EQ(first[1], 0u);   // the mask colour is transparent
    // Growing by one leaves image 2 blank until Replace fills it below.
    EXPECT_TRUE(list.SetImageCount(3));
    EXPECT_EQ(list.GetImageCount(), 3);
    // Replace takes the first 2 x 2 of the strip, the red image with its white corner, and with no
    // mask bitmap keeps every pixel opaque.
    EXPECT_TRUE(list.Replace(2, &strip, nullptr));
    EXPECT_EQ(qv::ImageListPixels(list, 2)[1], 0xFFFFFFFFu);   // no mask bitmap: nothing transparent

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    // A 4 x 4 target, filled green next, so that any transparent image pixel shows as green.
    target.CreateBitmap(4, 4, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 4, 4, RGB(0, 255, 0));
    // Drawn at (1, 1), image pixel (0, 0) lands on (1, 1) and the white corner (1, 0) lands on (2,
    // 1).
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(1, 1), ILD_TRANSPARENT));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(0, 255, 0));   // shows through
    // With a background colour set, ILD_NORMAL paints masked pixels in that colour instead of
    // leaving the target as it was.
    list.SetBkColor(RGB(255, 255, 255));
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(1, 1), ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 255, 255));   // the background fills the mask
    // Selecting the old bitmap back frees target from the DC before both are destroyed.
    dc.SelectObject(old);
}

TEST_F(ImageListTest, SixteenBitListsDropLowColourBits) {
    CImageList list;
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR16, 0, 1));
    // Worked for green: 0x34 is 00110100, its top five bits 00110 widen to 00110 followed by 001,
    // the top three of them again, giving 0x31.
    std::uint32_t px[4] = {0xFF123457u, 0xFF123457u, 0xFF123457u, 0xFF123457u};
    CBitmap bmp;
    bmp.Attach(CreateBitmap(2, 2, 1, 32, px));
    // The cast picks the overload with a mask bitmap; a null mask means no transparency.
    list.Add(&bmp, static_cast<CBitmap*>(nullptr));
    // Five bits a channel, widened back by repeating the high bits: 12 34 57 becomes 10 31 52.
    EXPECT_EQ(qv::ImageListPixels(list, 0)[0], 0xFF103152u);
}

TEST_F(ImageListTest, IconsAndBitmapsFromFilesByTheirContent) {
    qvtest::TempDir dir;
    // A 2 x 2 24-bit BMP file written by hand; named .ico it is still a bitmap, not an icon.
    std::string bmp = {'B', 'M'};
    // Little-endian writers, as the BMP format stores its fields.
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](std::uint16_t v) { bmp.push_back(static_cast<char>(v & 0xFF)); bmp.push_back(static_cast<char>(v >> 8)); };
    // BITMAPFILEHEADER then BITMAPINFOHEADER: file size 70 = 54 header bytes + 16 pixel bytes,
    // pixels at offset 54, info header size 40, width 2, height 2, one plane, 24 bits, no
    // compression, 16 bytes of pixel data.
    put32(70); put32(0); put32(54); put32(40); put32(2); put32(2); put16(1); put16(24); put32(0); put32(16);
    // Resolution and palette fields, all zero.
    put32(0); put32(0); put32(0); put32(0);
    // Each row is 2 pixels of 3 bytes plus 2 padding bytes, since BMP rows are padded to a
    // multiple of 4: 8 bytes a row, 16 for both.
    for (int row = 0; row < 2; ++row) {
        // Bytes go blue, green, red, so 0, 0, 0xFF is pure red.
        for (int x = 0; x < 2; ++x) { bmp.push_back(0); bmp.push_back(0); bmp.push_back(static_cast<char>(0xFF)); }
        bmp.push_back(0); bmp.push_back(0);
    }
    std::string bmpPath = (dir / "pic.bmp").string(), fakeIcon = (dir / "pic.ico").string();
    WriteFile(bmpPath, bmp);
    WriteFile(fakeIcon, bmp);
    CString bmpW = CString::FromUtf8(bmpPath), iconW = CString::FromUtf8(fakeIcon);
    // Asked for an icon, the loader looks at the bytes, finds a bitmap and returns null whatever
    // the extension.
    EXPECT_EQ(LoadImage(nullptr, iconW, IMAGE_ICON, 16, 16, LR_LOADFROMFILE), nullptr);
    // Asking for 16 x 16 stretches the 2 x 2 picture, as the width check below shows.
    HANDLE b = LoadImage(nullptr, bmpW, IMAGE_BITMAP, 16, 16, LR_LOADFROMFILE);
    ASSERT_NE(b, nullptr);
    BITMAP bm;
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    CImageList list;
    list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 10);
    CBitmap wrapped;
    // wrapped now owns b and deletes it along with itself.
    wrapped.Attach(b);
    // No pixel is white, so the mask colour hides nothing.
    EXPECT_EQ(list.Add(&wrapped, RGB(255, 255, 255)), 0);
    // Index 8 * 16 + 8 = 136 is pixel (8, 8), in the middle of the 16-pixel-wide image; the mask
    // drops the alpha byte from the comparison.
    EXPECT_EQ(qv::ImageListPixels(list, 0)[8 * 16 + 8] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(qv::ImageListPixels(list, 0)[0] & 0xFFFFFFu, 0xFF0000u);   // stretched edges keep their colour
    EXPECT_EQ(LoadImage(nullptr, CString(u"/no/such/file.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::uint32_t px[4] = {0x80800000u, 0xFF00FF00u, 0u, 0xFF0000FFu};
    // Four pixels in the same alpha-in-top-byte form: a partly transparent one, then opaque, fully
    // transparent and opaque ones.
    HICON icon = qv::CreateIconFromPixels(2, 2, px);
    CImageList icons;
    icons.Create(2, 2, ILC_COLOR32 | ILC_MASK, 0, 1);
    // ILC_COLOR32 keeps the alpha byte as it is instead of reducing it to the mask.
    EXPECT_EQ(icons.Add(icon), 0);
    EXPECT_EQ(qv::ImageListPixels(icons, 0)[0], 0x80800000u);   // 32-bit lists keep partial alpha
    EXPECT_TRUE(DestroyIcon(icon));
    // The first DestroyIcon frees the handle, so a second call on it fails.
    EXPECT_FALSE(DestroyIcon(icon));
}

CString g_resourceFile;
// Resolves only bitmap resource number 245 to the BMP file the test writes; any other type, name
// or number gives an empty path, and the loaders then find nothing.
CString LocateForTest(UINT type, LPCTSTR name) {
    return type == IMAGE_BITMAP && IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == 245 ? g_resourceFile : CString();
}

TEST_F(ImageListTest, BitmapResourcesAreCutIntoImages) {
    qvtest::TempDir dir;
    // A 4 x 2 24-bit BMP: two 2 x 2 images, green and magenta; magenta is the mask colour.
    std::string bmp = {'B', 'M'};
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](std::uint16_t v) { bmp.push_back(static_cast<char>(v & 0xFF)); bmp.push_back(static_cast<char>(v >> 8)); };
    // Pixel data is 4 pixels x 3 bytes = 12 bytes a row, already a multiple of 4 so no padding,
    // and 24 bytes for two rows, hence 54 + 24.
    put32(54 + 24); put32(0); put32(54); put32(40); put32(4); put32(2); put16(1); put16(24); put32(0); put32(24);
    put32(0); put32(0); put32(0); put32(0);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x) {
            // Left half green (blue 0, green 0xFF, red 0), right half magenta (0xFF, 0, 0xFF), in
            // the file's blue-green-red order.
            bool left = x < 2;
            bmp.push_back(static_cast<char>(left ? 0 : 0xFF));
            bmp.push_back(static_cast<char>(left ? 0xFF : 0));
            bmp.push_back(static_cast<char>(left ? 0 : 0xFF));
        }
    std::string path = (dir / "strip.bmp").string();
    WriteFile(path, bmp);
    // The locator reads this global, so it has to be set before the list is created.
    g_resourceFile = CString::FromUtf8(path);
    qv::SetImageResourceLocator(&LocateForTest);
    CImageList list;
    // Created from resource 245, 2 pixels wide, growing by 1, with magenta as the mask colour; the
    // 4-pixel-wide bitmap becomes two images.
    ASSERT_TRUE(list.Create(245, 2, 1, RGB(255, 0, 255)));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(qv::ImageListPixels(list, 0)[0], 0xFF00FF00u);
    // The magenta image is all mask, so its pixels come back as zero.
    EXPECT_EQ(qv::ImageListPixels(list, 1)[0], 0u);
    CBitmap b;
    // CBitmap::LoadBitmap goes through the same locator, so 245 loads and 246 does not.
    EXPECT_TRUE(b.LoadBitmap(245));
    EXPECT_FALSE(CBitmap().LoadBitmap(246));
    // Removing the locator keeps later tests from resolving resources through this one.
    qv::SetImageResourceLocator(nullptr);
}

TEST_F(ImageListTest, BadFilesAndHandlesGiveNothing) {
    qvtest::TempDir dir;
    std::string broken = (dir / "broken.bmp").string();
    // Only the signature is right; what follows is no header, and loading fails.
    WriteFile(broken, std::string("BM\x10\x00garbage that is no bitmap"));
    EXPECT_EQ(LoadImage(nullptr, CString::FromUtf8(broken), IMAGE_BITMAP, 16, 16, LR_LOADFROMFILE), nullptr);
    std::string empty = (dir / "empty.ico").string();
    WriteFile(empty, std::string());
    EXPECT_EQ(LoadImage(nullptr, CString::FromUtf8(empty), IMAGE_ICON, 16, 16, LR_LOADFROMFILE), nullptr);
    // A handle that no Create returned: each call reports failure with its own value, 0, FALSE or
    // -1.
    auto bogus = reinterpret_cast<HIMAGELIST>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(ImageList_GetImageCount(bogus), 0);
    EXPECT_FALSE(ImageList_Draw(bogus, 0, nullptr, 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_Add(bogus, nullptr, nullptr), -1);
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24, 0, 1));
    // No bitmap to add gives -1, the failure index.
    EXPECT_EQ(list.Add(static_cast<CBitmap*>(nullptr), RGB(0, 0, 0)), -1);
    // An empty list has no image 3 to replace.
    EXPECT_FALSE(list.Replace(3, static_cast<CBitmap*>(nullptr), nullptr));
    // A zero width is refused at creation.
    EXPECT_FALSE(CImageList().Create(0, 16, ILC_COLOR24, 0, 1));
}

}  // namespace
}  // namespace qvtest
