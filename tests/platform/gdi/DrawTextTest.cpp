// DrawText: measuring, alignment, word breaks, ellipses, prefixes and clipping, checked on pixels.
#include "platform/Afx.h"

#include <gtest/gtest.h>

namespace {

// A white memory DC with a bitmap and a font selected. The destructor selects the old objects back
// before the members are destroyed, so the bitmap and font are no longer in the DC when they go.
struct TextCanvas {
    CDC dc;
    CBitmap bitmap;
    CFont font;
    CBitmap* oldBitmap = nullptr;
    CFont* oldFont = nullptr;
    int cx, cy;
    TextCanvas(int w, int h, const char16_t* face = u"宋体", int height = -12) : cx(w), cy(h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        oldBitmap = dc.SelectObject(&bitmap);
        font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        oldFont = dc.SelectObject(&font);
        Clear();
    }
    ~TextCanvas() {
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
    }
    void Clear() { dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255)); }
    // The bounding box of the dark pixels.
    CRect Ink() {
        // The box starts inverted, so the first dark pixel sets all four edges. A single dark
        // pixel at (3,5) gives (3,5,4,6); with none, right stays -1 and an empty rectangle is
        // returned.
        CRect box(cx, cy, -1, -1);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (GetRValue(dc.GetPixel(x, y)) < 160) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right < 0 ? CRect() : box;
    }
    int LineHeight() {
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return tm.tmHeight;
    }
};

TEST(DrawTextTest, CalcRectMeasuresLikeTextExtent) {
    TextCanvas c(300, 100);
    CString text(u"产品目录 Catalogue");
    CRect r(10, 10, 20, 20);
    // DT_CALCRECT resizes (10,10,20,20) to the text's extent and the line height, and the return
    // value equals that height.
    int h = c.dc.DrawText(text, &r, DT_SINGLELINE | DT_CALCRECT);
    CSize extent = c.dc.GetTextExtent(text);
    EXPECT_EQ(extent.cx, r.Width());
    EXPECT_EQ(c.LineHeight(), r.Height());
    EXPECT_EQ(r.Height(), h);
    EXPECT_EQ(CRect(), c.Ink());  // measuring draws nothing
    // A word break keeps to the width and stacks lines.
    CRect narrow(0, 0, extent.cx / 2 + 4, 0);
    // The text has no spaces, yet it must still break into at least two whole lines within the
    // narrow width.
    c.dc.DrawText(u"选择所需的模块系统会自动检查", &narrow, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_LE(narrow.Width(), extent.cx / 2 + 4);
    EXPECT_GE(narrow.Height(), 2 * c.LineHeight());
    EXPECT_EQ(0, narrow.Height() % c.LineHeight());
}

TEST(DrawTextTest, CentredTextSitsInTheMiddle) {
    TextCanvas c(200, 60);
    CRect r(0, 0, 200, 60);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.DrawText(u"确定", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect ink = c.Ink();
    ASSERT_FALSE(ink.IsRectEmpty());
    // The tolerances (2 px across, 3 px down) allow for glyph ink not filling its cell.
    EXPECT_NEAR(100, (ink.left + ink.right) / 2, 2);
    EXPECT_NEAR(30, (ink.top + ink.bottom) / 2, 3);

    c.Clear();
    c.dc.DrawText(u"确定", &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    ink = c.Ink();
    EXPECT_GE(ink.right, 195);
    // The bottom check is looser than the right one, since the font's descent leaves blank rows
    // under the glyphs.
    EXPECT_GE(ink.bottom, 52);
}

TEST(DrawTextTest, ClippingAndEllipsis) {
    TextCanvas c(200, 40);
    CString longText(u"这是一段很长的说明文字，一定放不下");
    CRect r(10, 10, 60, 30);
    c.dc.SetBkMode(TRANSPARENT);
    // The 50-pixel rectangle can't hold the text, so by default the ink must stay inside it.
    c.dc.DrawText(longText, &r, DT_SINGLELINE);
    CRect ink = c.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 60);  // clipped to the rectangle
    c.Clear();
    c.dc.DrawText(longText, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(c.Ink().right, 100);
    c.Clear();
    c.dc.DrawText(longText, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    ink = c.Ink();
    EXPECT_LE(ink.right, 60);
    // With an ellipsis the drawing still stays inside the rectangle but reaches past 40, close to
    // its right edge.
    EXPECT_GT(ink.right, 40);  // the text is cut before the end with room for the ellipsis
}

TEST(DrawTextTest, PrefixesAndOpaqueBackground) {
    TextCanvas c(200, 40, u"Arial", -13);
    CRect a(0, 0, 0, 0), b(0, 0, 0, 0), n(0, 0, 0, 0);
    c.dc.DrawText(u"&File", &a, DT_SINGLELINE | DT_CALCRECT);
    c.dc.DrawText(u"File", &b, DT_SINGLELINE | DT_CALCRECT);
    c.dc.DrawText(u"&File", &n, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // Prefix processing drops the &, so "&File" measures as "File"; with DT_NOPREFIX the & is
    // drawn and widens the text.
    EXPECT_EQ(b.Width(), a.Width());
    EXPECT_GT(n.Width(), a.Width());
    CRect amp(0, 0, 0, 0);
    c.dc.DrawText(u"A&&B", &amp, DT_SINGLELINE | DT_CALCRECT);
    CRect plain(0, 0, 0, 0);
    c.dc.DrawText(u"A&B", &plain, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // "&&" shows as one &, so it matches "A&B" drawn with no prefix processing.
    EXPECT_EQ(plain.Width(), amp.Width());

    // OPAQUE fills the text's cells with the background colour; TRANSPARENT leaves them.
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(RGB(0, 0, 255));
    CRect r(0, 0, 200, 40);
    c.dc.DrawText(u"File", &r, DT_SINGLELINE);
    // Row 0 is inside the text's cell: the last column of "File" is filled blue, while two pixels
    // past the text stays white.
    EXPECT_EQ(RGB(0, 0, 255), c.dc.GetPixel(b.Width() - 1, 0));
    EXPECT_EQ(RGB(255, 255, 255), c.dc.GetPixel(b.Width() + 2, 0));
}

TEST(DrawTextTest, ExtentsUnitByUnit) {
    TextCanvas c(10, 10, u"Arial", -13);
    CString text(u"AB中文");
    int dx[4] = {};
    int fit = 0;
    SIZE size{};
    // dx receives running widths, one per unit: dx[1] is the width of "AB" and dx[3] the whole
    // string. A 1000-pixel limit fits all four units.
    ASSERT_TRUE(::GetTextExtentExPoint(c.dc, text, text.GetLength(), 1000, &fit, dx, &size));
    EXPECT_EQ(4, fit);
    EXPECT_EQ(c.dc.GetTextExtent(u"A").cx, dx[0]);
    EXPECT_EQ(c.dc.GetTextExtent(u"AB").cx, dx[1]);
    EXPECT_EQ(c.dc.GetTextExtent(text).cx, dx[3]);
    EXPECT_EQ(dx[3], size.cx);
    ::GetTextExtentExPoint(c.dc, text, text.GetLength(), dx[1], &fit, nullptr, nullptr);
    EXPECT_EQ(2, fit);
}

TEST(DrawTextTest, TextOutAlignment) {
    TextCanvas c(200, 60);
    c.dc.SetBkMode(TRANSPARENT);
    // With TA_RIGHT, x is the text's right edge, so the ink must end within 4 pixels left of 100.
    c.dc.SetTextAlign(TA_RIGHT | TA_TOP);
    c.dc.TextOut(100, 10, CString(u"名称"));
    CRect ink = c.Ink();
    EXPECT_LE(ink.right, 100);
    EXPECT_GE(ink.right, 96);
    EXPECT_GE(ink.top, 10);
    c.Clear();
    // With TA_BASELINE, y 40 is the baseline; the ink bottom may lie a little above or below it
    // (36 to 43).
    c.dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    c.dc.TextOut(10, 40, CString(u"名称"));
    ink = c.Ink();
    EXPECT_LE(ink.bottom, 43);
    EXPECT_GE(ink.bottom, 36);
}

}  // namespace
