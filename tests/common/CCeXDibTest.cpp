// The in-memory bitmap: its layout, palette operations, drawing through a DIB section and the BMP
// file it saves; and the guard that hides a window while it lives.
#include "tests/platform/win/WinTestSupport.h"

#include "common/CCeXDib.h"
#include "common/CHideDlg.h"
#include "tests/support/TestSupport.h"

#include <cstring>

namespace qvtest {
namespace {

// The header, palette and pixels lie in one block. Stepping back from the bits pointer by the
// palette and the header finds its start, and GetSize spans all three, so the whole block can be
// compared byte for byte.
std::vector<BYTE> Buffer(const CCeXDib& dib) {
    const BYTE* start = dib.GetBits() - dib.GetPaletteSize() - sizeof(BITMAPINFOHEADER);
    return std::vector<BYTE>(start, start + dib.GetSize());
}

// Palette entries sit just before the pixels, 4 bytes each.
RGBQUAD PaletteEntry(const CCeXDib& dib, int i) {
    RGBQUAD q;
    std::memcpy(&q, dib.GetBits() - dib.GetPaletteSize() + i * 4, 4);
    return q;
}

// Reads a little-endian 32-bit value starting at `at`, taking its highest byte first. For example,
// bytes 4E 04 00 00 give 0x044E, which is 1102.
DWORD LE32(const std::string& bytes, size_t at) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

TEST(CCeXDibTest, LayoutOfAnEightBitBitmapAndItsFile) {
    CCeXDib dib;
    ASSERT_TRUE(dib.Create(10, 2, 8));
    // Ten pixels of one byte are 10 bytes, and rows are rounded up to a multiple of 4, giving 12.
    // Two rows make 24 bytes of pixels. The palette is 256 × 4 = 1024 bytes, so the size is 40 +
    // 1024 + 24 = 1088.
    EXPECT_EQ(12u, dib.GetLineWidth());
    EXPECT_EQ(256, dib.GetNumColors());
    EXPECT_EQ(1024u, dib.GetPaletteSize());
    EXPECT_EQ(40u + 1024u + 24u, dib.GetSize());
    EXPECT_EQ(10u, dib.GetWidth());
    EXPECT_EQ(2u, dib.GetHeight());
    EXPECT_EQ(8, dib.GetBitCount());

    TempDir dir;
    const std::filesystem::path file = dir / "bild.bmp";
    ASSERT_TRUE(dib.Save(CString::FromUtf8(file.string())));
    const std::string bytes = ReadFile(file);
    // The file adds a 14-byte file header: 1088 + 14 = 1102 in all. The pixels start at 14 + 40 +
    // 1024 = 1078, and the image size is stored 20 bytes into the 40-byte header.
    ASSERT_EQ(1102u, bytes.size());
    EXPECT_EQ("BM", bytes.substr(0, 2));
    EXPECT_EQ(1102u, LE32(bytes, 2));
    EXPECT_EQ(0u, LE32(bytes, 6));
    EXPECT_EQ(1078u, LE32(bytes, 10));
    EXPECT_EQ(40u, LE32(bytes, 14));
    EXPECT_EQ(24u, LE32(bytes, 14 + 20)) << "image size in the header";
}

TEST(CCeXDibTest, SaveRefusesWhatItCannotWrite) {
    CCeXDib empty;
    TempDir dir;
    // A bitmap that was never created cannot be saved. Nor can a created one be saved under an
    // empty name, a null name, or into a missing folder.
    EXPECT_FALSE(empty.Save(CString::FromUtf8((dir / "a.bmp").string())));
    CCeXDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 24));
    EXPECT_FALSE(dib.Save(u""));
    EXPECT_FALSE(dib.Save(nullptr));
    EXPECT_FALSE(dib.Save(CString::FromUtf8((dir / "no" / "such" / "a.bmp").string())));
}

TEST(CCeXDibTest, WithoutPaletteTheIndexOperationsChangeNothing) {
    CCeXDib dib;
    ASSERT_TRUE(dib.Create(10, 2, 24));
    EXPECT_EQ(0, dib.GetNumColors());
    // At 24 bits there is no palette, and one row is 10 × 3 = 30 bytes, rounded up to 32.
    EXPECT_EQ(32u, dib.GetLineWidth());
    dib.Clear(7);
    const std::vector<BYTE> before = Buffer(dib);
    dib.SetGrayPalette();
    dib.SetPaletteIndex(0, 1, 2, 3);
    dib.SetPixelIndex(0, 0, 9);
    dib.BlendPalette(RGB(1, 2, 3), 50);
    EXPECT_EQ(before, Buffer(dib));
}

TEST(CCeXDibTest, PaletteOperations) {
    CCeXDib dib;
    ASSERT_TRUE(dib.Create(3, 3, 4));
    ASSERT_EQ(16, dib.GetNumColors());
    dib.SetGrayPalette();
    for (int i = 0; i < 15; ++i) {
        const RGBQUAD q = PaletteEntry(dib, i);
        EXPECT_EQ(i, q.rgbRed);
        EXPECT_EQ(i, q.rgbGreen);
        EXPECT_EQ(i, q.rgbBlue);
    }
    EXPECT_EQ(255, PaletteEntry(dib, 15).rgbRed);
    EXPECT_EQ(255, PaletteEntry(dib, 15).rgbBlue);

    dib.SetPaletteIndex(3, 200, 100, 50);
    dib.SetPaletteIndex(16, 1, 1, 1);  // past the palette: ignored
    EXPECT_EQ(200, PaletteEntry(dib, 3).rgbRed);
    EXPECT_EQ(100, PaletteEntry(dib, 3).rgbGreen);
    EXPECT_EQ(50, PaletteEntry(dib, 3).rgbBlue);
    EXPECT_EQ(0, PaletteEntry(dib, 3).rgbReserved);

    // At 50 percent each channel moves halfway toward the colour. Red goes (200+100)/2 = 150,
    // green (100+0)/2 = 50, blue (50+0)/2 = 25, and entry 0's red goes from 0 to 50.
    dib.BlendPalette(RGB(100, 0, 0), 50);
    EXPECT_EQ(150, PaletteEntry(dib, 3).rgbRed);
    EXPECT_EQ(50, PaletteEntry(dib, 3).rgbGreen);
    EXPECT_EQ(25, PaletteEntry(dib, 3).rgbBlue);
    EXPECT_EQ(50, PaletteEntry(dib, 0).rgbRed);

    dib.BlendPalette(RGB(10, 20, 30), 150);  // capped at 100: every entry becomes the colour
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(10, PaletteEntry(dib, i).rgbRed);
        EXPECT_EQ(20, PaletteEntry(dib, i).rgbGreen);
        EXPECT_EQ(30, PaletteEntry(dib, i).rgbBlue);
    }
}

TEST(CCeXDibTest, PixelIndexesCountRowsFromTheTopAndStayInsideTheirRow) {
    CCeXDib dib;
    ASSERT_TRUE(dib.Create(5, 3, 8));
    // Rows are 8 bytes here (5 rounded up). y = 0 lands in the buffer's last row, at 2 × 8 + 1.
    // The three calls after this one fall outside the 5 × 3 area and change nothing.
    dib.SetPixelIndex(1, 0, 9);
    dib.SetPixelIndex(5, 0, 9);   // outside: ignored
    dib.SetPixelIndex(0, -1, 9);
    dib.SetPixelIndex(0, 3, 9);
    const BYTE* bits = dib.GetBits();
    EXPECT_EQ(9, bits[2 * 8 + 1]) << "y = 0 is the last row of the buffer";
    int set = 0;
    for (DWORD i = 0; i < 3 * 8; ++i) set += bits[i] != 0;
    EXPECT_EQ(1, set);

    // Four bits per pixel: the index goes into its half of the byte, never past the row.
    CCeXDib nibbles;
    ASSERT_TRUE(nibbles.Create(8, 1, 4));
    ASSERT_EQ(4u, nibbles.GetLineWidth());
    // Eight pixels at 4 bits fill 4 bytes. Pixel 2 is the high half of byte 1 (0x30), and pixel 7
    // is the low half of byte 3 (0x0F).
    nibbles.SetPixelIndex(7, 0, 0xF);
    nibbles.SetPixelIndex(2, 0, 0x3);
    const BYTE* row = nibbles.GetBits();
    EXPECT_EQ(0x30, row[1]);
    EXPECT_EQ(0x0F, row[3]);
}

TEST(CCeXDibTest, CloneCopiesTheWholeBufferAndAnImpossibleSizeGivesNothing) {
    CCeXDib a;
    ASSERT_TRUE(a.Create(6, 2, 8));
    a.SetGrayPalette();
    a.SetPixelIndex(2, 1, 44);
    CCeXDib b;
    b.Clone(a);
    EXPECT_EQ(Buffer(a), Buffer(b));

    CCeXDib huge;
    // Create with sizes that cannot fit returns null. The bitmap then has no bits and a size of 0.
    EXPECT_EQ(nullptr, huge.Create(0x7FFFFFFF, 0x7FFFFFFF, 32));
    EXPECT_EQ(nullptr, huge.GetBits());
    EXPECT_EQ(0u, huge.GetSize());
}

class CCeXDibDrawTest : public WinTest {};

TEST_F(CCeXDibDrawTest, DrawShowsThePalettedPixelsAndCaptureLeavesTheBuffer) {
    CCeXDib dib;
    ASSERT_TRUE(dib.Create(4, 3, 8));
    dib.SetPaletteIndex(1, 255, 0, 0);
    dib.SetPaletteIndex(2, 0, 0, 255);
    dib.SetPixelIndex(1, 0, 1);
    dib.SetPixelIndex(3, 2, 2);

    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP target = ::CreateCompatibleBitmap(screen, 10, 10);
    HGDIOBJ old = ::SelectObject(mem, target);
    RECT all{0, 0, 10, 10};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(mem, &all, white);

    // Drawn at (2,3), pixel (1,0) shows at (3,3) because row 0 is the top, and pixel (3,2) shows
    // at (5,5). Pixel (0,0) uses the unset entry 0, which is black. Column 6 lies past the 4-pixel
    // width, so it stays white.
    dib.Draw(mem, 2, 3);
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(mem, 3, 3));
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(mem, 5, 5));
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem, 2, 3));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem, 6, 3)) << "nothing beyond the bitmap's own size";

    // A change to the buffer shows at the next draw.
    dib.SetPixelIndex(0, 0, 2);
    dib.Draw(mem, 2, 3);
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(mem, 2, 3));

    const std::vector<BYTE> before = Buffer(dib);
    ::FillRect(mem, &all, white);
    // The capture reads from the freshly whitened DC, yet the buffer stays byte for byte as
    // before.
    dib.CaptureFromDC(mem, 0, 0);
    EXPECT_EQ(before, Buffer(dib));

    ::SelectObject(mem, old);
    ::DeleteObject(white);
    ::DeleteObject(target);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
}

// A 1-bit section 9 pixels wide takes 2 bytes per row, padded to 4. With a positive height the
// rows run bottom-up. The near-red brush matches palette entry 1, so the top row's first eight
// pixels read 0xFF and the ninth pixel is the high bit of 0x80.
TEST_F(CCeXDibDrawTest, DrawingIntoADibSectionWritesItsPaletteIndexes) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 9;
    info.header.biHeight = 2;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.colours[1].rgbRed = 255;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP section = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(section);
    ASSERT_TRUE(bits);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, section);
    RECT topRow{0, 0, 9, 1};
    HBRUSH red = ::CreateSolidBrush(RGB(250, 10, 0));
    ::FillRect(mem, &topRow, red);
    const BYTE* b = static_cast<const BYTE*>(bits);
    // Rows bottom-up, 4 bytes each: the top row is the second one.
    EXPECT_EQ(0xFF, b[4]);
    EXPECT_EQ(0x80, b[5]);
    EXPECT_EQ(0x00, b[0]);
    // Pixels the drawing did not touch keep their indexes, even with a colour twice in the palette.
    info.colours[0] = info.colours[1];
    // The second section reuses the header, now with both palette entries the same colour. `bits`
    // is moved to point at this section's pixels.
    HBITMAP twice = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(twice);
    static_cast<BYTE*>(bits)[0] = 0xA5;
    ::SelectObject(mem, twice);
    RECT topLeft{0, 0, 1, 1};
    ::FillRect(mem, &topLeft, red);
    // Byte 0 belongs to the bottom row, which the top-left fill does not touch, so its preset 0xA5
    // pattern survives.
    EXPECT_EQ(0xA5, static_cast<const BYTE*>(bits)[0]);
    ::DeleteObject(::SelectObject(mem, section));
    ::SelectObject(mem, old);
    ::DeleteObject(red);
    ::DeleteObject(section);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
}

using HideDlgTest = WinTest;

// While the guard lives, the window is hidden, and it is shown again when the guard ends. The
// guard also accepts a window destroyed during its life, a CWnd with no window, and a null
// pointer.
TEST_F(HideDlgTest, HiddenWhileTheGuardLives) {
    CWnd wnd;
    wnd.Attach(CreateRecorder(u"w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr));
    {
        CHideDlg hide(&wnd);
        EXPECT_FALSE(wnd.IsWindowVisible());
    }
    EXPECT_TRUE(wnd.IsWindowVisible());
    {
        CHideDlg hide(&wnd);
        wnd.DestroyWindow();
    }  // gone meanwhile: nothing to show
    CWnd none;
    { CHideDlg hide(&none); }
    { CHideDlg hide(nullptr); }
}

}  // namespace
}  // namespace qvtest
