// GDI on cairo: shapes and lines by GDI's pixel rules, blits, gradients, clipping and origins,
// fonts from LOGFONT. Drawn into memory bitmaps and probed pixel by pixel.
#include "platform/Afx.h"
#include "platform/gdi/GdiInternal.h"

#include <gtest/gtest.h>

namespace {

// A white memory DC of the given size.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas(int cx, int cy) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, cx, cy);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(GdiTest, RectanglesAndLinesFollowGdiPixelRules) {
    Canvas c(40, 40);
    c.dc.FillSolidRect(CRect(2, 2, 5, 4), kRed);
    EXPECT_EQ(kRed, c.At(2, 2));
    EXPECT_EQ(kRed, c.At(4, 3));
    EXPECT_EQ(kWhite, c.At(5, 3));
    EXPECT_EQ(kWhite, c.At(4, 4));

    CPen pen(PS_SOLID, 1, kBlue);
    CPen* oldPen = c.dc.SelectObject(&pen);
    c.dc.MoveTo(10, 10);
    c.dc.LineTo(20, 10);  // the last point is left out
    EXPECT_EQ(kBlue, c.At(10, 10));
    EXPECT_EQ(kBlue, c.At(19, 10));
    EXPECT_EQ(kWhite, c.At(20, 10));
    EXPECT_EQ(CPoint(20, 10), c.dc.GetCurrentPosition());
    c.dc.LineTo(20, 15);
    EXPECT_EQ(kBlue, c.At(20, 14));
    EXPECT_EQ(kWhite, c.At(20, 15));

    CBrush brush(kRed);
    CBrush* oldBrush = c.dc.SelectObject(&brush);
    c.dc.Rectangle(25, 25, 35, 32);
    EXPECT_EQ(kBlue, c.At(25, 25));
    EXPECT_EQ(kBlue, c.At(34, 31));
    EXPECT_EQ(kRed, c.At(26, 26));
    EXPECT_EQ(kWhite, c.At(35, 31));
    c.dc.SelectObject(oldBrush);
    c.dc.SelectObject(oldPen);

    c.dc.Draw3dRect(CRect(0, 20, 10, 30), kRed, kBlue);
    EXPECT_EQ(kRed, c.At(0, 20));
    EXPECT_EQ(kRed, c.At(8, 20));
    EXPECT_EQ(kBlue, c.At(9, 20));  // the bottom-right colour owns the top-right corner
    EXPECT_EQ(kBlue, c.At(0, 29));
    EXPECT_EQ(kWhite, c.At(5, 25));
    CBrush frame(RGB(0, 128, 0));
    c.dc.FrameRect(CRect(12, 20, 18, 26), &frame);
    EXPECT_EQ(RGB(0, 128, 0), c.At(17, 25));
    EXPECT_EQ(kWhite, c.At(14, 22));
}

TEST(GdiTest, OriginsAndClipping) {
    Canvas c(40, 40);
    c.dc.SetWindowOrg(10, 10);
    c.dc.FillSolidRect(10, 10, 2, 2, kRed);
    EXPECT_EQ(kRed, c.At(10, 10));  // GetPixel takes logical points as well
    c.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(kRed, c.At(0, 0));

    c.dc.IntersectClipRect(5, 5, 10, 10);
    c.dc.FillSolidRect(0, 0, 40, 40, kBlue);
    EXPECT_EQ(CLR_INVALID, c.At(0, 0));  // outside the clip, as GDI answers
    c.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(kRed, c.At(0, 0));
    EXPECT_EQ(kBlue, c.At(5, 5));
    EXPECT_EQ(kWhite, c.At(10, 10));
    CRgn rgn;
    rgn.CreateRectRgn(20, 20, 30, 30);
    c.dc.SelectClipRgn(&rgn);
    c.dc.ExcludeClipRect(20, 20, 25, 30);
    CRect box;
    c.dc.GetClipBox(&box);
    EXPECT_EQ(CRect(25, 20, 30, 30), box);
    c.dc.FillSolidRect(0, 0, 40, 40, kRed);
    c.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(kWhite, c.At(22, 22));
    EXPECT_EQ(kRed, c.At(27, 22));
}

// A checker and a focus rectangle are each drawn as a few patterned fills: the pixels are those
// of drawing them one by one, at odd and even places and sizes and under a shifted origin.
TEST(GdiTest, CheckersAndFocusRectanglesSetTheirPixelsOneByOne) {
    const CRect rects[] = {{3, 2, 10, 7}, {4, 4, 10, 8}, {5, 1, 6, 10}, {2, 9, 11, 10}, {1, 1, 3, 3}};
    for (int origin = 0; origin < 2; ++origin) {
        for (const CRect& r : rects) {
            SCOPED_TRACE(testing::Message() << "origin " << origin << ", rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom);
            Canvas checker(14, 14), dots(14, 14), focus(14, 14);
            for (Canvas* c : {&checker, &dots, &focus}) c->dc.SetViewportOrg(origin, origin);
            qv::FillChecker(checker.dc.m_hDC, &r, kBlue, kRed);
            qv::FillChecker(dots.dc.m_hDC, &r, kBlue, CLR_NONE);
            focus.dc.DrawFocusRect(&r);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    const bool inside = r.PtInRect(CPoint(x, y)) != FALSE;
                    const bool on = ((x - r.left) + (y - r.top)) % 2 == 0;
                    EXPECT_EQ(!inside ? kWhite : on ? kBlue : kRed, checker.At(x, y)) << x << "," << y;
                    EXPECT_EQ(inside && on ? kBlue : kWhite, dots.At(x, y)) << x << "," << y;
                    // The focus rectangle inverts every second pixel of its sides, from the top left corner.
                    const bool row = inside && (y == r.top || y == r.bottom - 1) && (x - r.left) % 2 == 0;
                    const bool column = inside && (x == r.left || x == r.right - 1) && y >= r.top + 2 && y < r.bottom - 1 &&
                                        (y - r.top) % 2 == 0;
                    EXPECT_EQ(row || column ? RGB(0, 0, 0) : kWhite, focus.At(x, y)) << x << "," << y;
                }
        }
    }
}

TEST(GdiTest, BlitsStretchesAndTransparentKeys) {
    Canvas src(4, 4);
    src.dc.FillSolidRect(0, 0, 2, 4, kRed);
    src.dc.FillSolidRect(2, 0, 2, 4, RGB(0, 255, 0));  // the key colour
    Canvas dst(20, 20);
    dst.dc.BitBlt(1, 1, 4, 4, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(kRed, dst.At(1, 1));
    EXPECT_EQ(RGB(0, 255, 0), dst.At(4, 4));
    dst.dc.StretchBlt(10, 0, 8, 8, &src.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(kRed, dst.At(13, 7));
    EXPECT_EQ(RGB(0, 255, 0), dst.At(14, 0));
    dst.dc.TransparentBlt(0, 10, 8, 8, &src.dc, 0, 0, 4, 4, RGB(0, 255, 0));
    EXPECT_EQ(kRed, dst.At(3, 12));
    EXPECT_EQ(kWhite, dst.At(5, 12));
    // Copying within one bitmap reads the source before writing.
    dst.dc.BitBlt(2, 1, 4, 4, &dst.dc, 1, 1, SRCCOPY);
    EXPECT_EQ(kRed, dst.At(3, 1));
}

TEST(GdiTest, GradientFillRunsFromColourToColour) {
    Canvas c(101, 10);
    TRIVERTEX v[2];
    v[0].x = 0; v[0].y = 0; v[0].Red = 0; v[0].Green = 0; v[0].Blue = 0xFF00;
    v[1].x = 101; v[1].y = 10; v[1].Red = 0xFF00; v[1].Green = 0; v[1].Blue = 0;
    GRADIENT_RECT r{0, 1};
    c.dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_H);
    EXPECT_EQ(kBlue, c.At(0, 5));
    EXPECT_EQ(kRed, c.At(100, 5));
    COLORREF mid = c.At(50, 5);
    EXPECT_NEAR(128, GetRValue(mid), 3);
    EXPECT_NEAR(128, GetBValue(mid), 3);
}

TEST(GdiTest, FontHeightsAsGdiGivesThem) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    struct Case {
        const char16_t* face;
        int height;
    } cases[] = {{u"宋体", -12}, {u"宋体", 16}, {u"Arial", -13}, {u"黑体", -14}, {u"Times New Roman", 20}, {u"微软雅黑", -12}};
    for (const auto& k : cases) {
        CFont font;
        LOGFONT lf;
        lf.lfHeight = k.height;
        std::u16string f(k.face);
        std::copy(f.begin(), f.end(), lf.lfFaceName);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        if (k.height < 0) EXPECT_EQ(-k.height, tm.tmHeight - tm.tmInternalLeading) << CString(k.face).ToUtf8();
        else EXPECT_NEAR(k.height, tm.tmHeight, 1) << CString(k.face).ToUtf8();
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        CSize chinese = dc.GetTextExtent(u"中文");
        EXPECT_GT(chinese.cx, 0);
        dc.SelectObject(old);
    }
    // Arial and Liberation Sans share their metrics: the same text is the same width.
    CFont arial, liberation;
    arial.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    liberation.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Liberation Sans");
    dc.SelectObject(&arial);
    CSize a = dc.GetTextExtent(u"Product catalogue 1234");
    dc.SelectObject(&liberation);
    EXPECT_EQ(a, dc.GetTextExtent(u"Product catalogue 1234"));
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(GdiTest, TheScreenDcMeasuresText) {
    CClientDC screen(nullptr);
    ASSERT_TRUE(screen.GetSafeHdc());
    EXPECT_EQ(96, screen.GetDeviceCaps(LOGPIXELSX));
    CFont font;
    font.CreatePointFont(90, u"宋体");
    CFont* old = screen.SelectObject(&font);
    EXPECT_EQ(24, screen.GetTextExtent(u"中文").cx);  // two 12-pixel ideographs
    screen.SelectObject(old);
}

TEST(GdiTest, SimSunCaptionsMeasureAsOnWindows) {
    // A 9-point SimSun caption: ideographs 12 pixels, ASCII half-width 6 pixels, so that captions
    // measured and sized by the program take the widths its dialogs were laid out for.
    CClientDC screen(nullptr);
    CFont font;
    font.CreatePointFont(90, u"宋体");
    CFont* old = screen.SelectObject(&font);
    const struct {
        const char16_t* text;
        int width;
    } cases[] = {{u"外形图 DWG", 60}, {u"TerminalPad", 66}, {u"PDF", 18}, {u"标注设定", 48}, {u"ETIM", 24}};
    for (const auto& c : cases) EXPECT_EQ(c.width, screen.GetTextExtent(c.text).cx) << CString(c.text).ToUtf8();
    screen.SelectObject(old);
}

TEST(GdiTest, PointFontsAndStockObjects) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, u"宋体"));
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(-12, lf.lfHeight);
    LOGFONT gui;
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_EQ(CString(u"宋体"), CString(gui.lfFaceName));
    EXPECT_EQ(RGB(212, 208, 200), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(::DeleteObject(GetStockObject(WHITE_BRUSH)));
}

}  // namespace

namespace {

TEST(GdiTest, DibSectionsShareTheirPixelsWithDrawing) {
    // An 8-bit grey DIB, bottom-up: the caller writes indexes, drawing sees colours, and back.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    info.header.biWidth = 6;
    info.header.biHeight = 4;
    info.header.biBitCount = 8;
    for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    void* raw = nullptr;
    HBITMAP h = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_TRUE(h);
    auto* bits = static_cast<BYTE*>(raw);
    const int stride = 8;  // 6 bytes padded to 4
    bits[0 * stride + 1] = 200;  // bottom row, x 1
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(h));
    EXPECT_EQ(RGB(200, 200, 200), dc.GetPixel(1, 3));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(1, 0));
    dc.FillSolidRect(0, 0, 6, 1, RGB(255, 255, 255));  // the top row
    EXPECT_EQ(255, bits[3 * stride + 4]);
    Canvas target(10, 10);
    target.dc.BitBlt(0, 0, 6, 4, &dc, 0, 0, SRCCOPY);
    EXPECT_EQ(RGB(200, 200, 200), target.At(1, 3));
    EXPECT_EQ(kWhite, target.At(5, 0));
    dc.SelectObject(old);
    ::DeleteObject(h);

    // Pixels the caller keeps, drawn directly: a 24-bit top-down DIB of one red and one blue pixel.
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = 24;
    BYTE pixels[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    Canvas c(10, 10);
    EXPECT_EQ(1, ::StretchDIBits(c.dc, 2, 2, 4, 2, 0, 0, 2, 1, pixels, &bi, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(kRed, c.At(3, 3));
    EXPECT_EQ(kBlue, c.At(4, 2));
    bi.bmiHeader.biCompression = 1;  // run-length encoded: not drawn, nothing written
    EXPECT_EQ(0, ::StretchDIBits(c.dc, 0, 0, 2, 1, 0, 0, 2, 1, pixels, &bi, DIB_RGB_COLORS, SRCCOPY));
}

}  // namespace

#include "platform/host/WindowImage.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(GdiTest, LoadImageReadsBitmapFiles) {
    // A picture made here and saved as PNG, loaded back as a bitmap under a Windows-style path.
    qvtest::TempDir dir;
    {
        Canvas c(8, 6);
        c.dc.FillSolidRect(0, 0, 4, 6, RGB(255, 0, 0));
        HWND popup = ::CreateWindowEx(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 8, 6, nullptr, nullptr, nullptr, nullptr);
        ::UpdateWindow(popup);  // its own painting first, then ours over it
        HDC wdc = ::GetDC(popup);
        ::BitBlt(wdc, 0, 0, 8, 6, c.dc, 0, 0, SRCCOPY);
        ::ReleaseDC(popup, wdc);
        ASSERT_TRUE(qv::RenderWindowToPng(popup, (dir / "Pic.png").string()));
        ::DestroyWindow(popup);
    }
    CString path = CString::FromUtf8(dir.path().string()) + u"\\PIC.PNG";
    auto bitmap = static_cast<HBITMAP>(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    ASSERT_TRUE(bitmap);
    BITMAP bm;
    ::GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(8, bm.bmWidth);
    EXPECT_EQ(6, bm.bmHeight);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
    EXPECT_EQ(kRed, dc.GetPixel(1, 1));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(6, 1));
    dc.SelectObject(old);
    ::DeleteObject(bitmap);
    EXPECT_EQ(nullptr, ::LoadImage(nullptr, u"C:\\nowhere\\missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    EXPECT_NE(nullptr, ::LoadImage(nullptr, MAKEINTRESOURCE(163), IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace
