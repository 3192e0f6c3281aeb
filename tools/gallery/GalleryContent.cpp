/*
 * Fills the gallery dialog's controls with fixed content. Controls are found by their IDs from the
 * dialog template. The combo boxes get font names, the two progress bars get positions, and the
 * picture static gets a bitmap that MakePicture draws with GDI in a memory device context. The
 * bitmap is handed back to the caller, who owns it.
 */
#include "tools/gallery/GalleryContent.h"

#include "tools/gallery/GalleryDialog.h"

namespace {

// A small picture for the bitmap static: a sky-to-sea gradient with a sun.
HBITMAP MakePicture(int cx, int cy) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
    HGDIOBJ old = SelectObject(dc, bitmap);
    TRIVERTEX v[2] = {};
    v[0].Red = 0x6000;
    v[0].Green = 0xA000;
    v[0].Blue = 0xF000;
    // v[0] keeps position (0, 0) and v[1] sits at (cx, cy). Colour channels are 16-bit, and
    // GRADIENT_FILL_RECT_V blends from top to bottom.
    v[1].x = cx;
    v[1].y = cy;
    v[1].Red = 0x1000;
    v[1].Green = 0x4000;
    v[1].Blue = 0x9000;
    GRADIENT_RECT g{0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
    HBRUSH sun = CreateSolidBrush(RGB(255, 210, 60));
    HGDIOBJ oldBrush = SelectObject(dc, sun);
    // The null pen leaves the sun without an outline.
    SelectObject(dc, GetStockObject(NULL_PEN));
    // A 14-pixel circle, 8 pixels from the right edge and 5 from the top.
    Ellipse(dc, cx - 22, 5, cx - 8, 19);
    SelectObject(dc, oldBrush);
    DeleteObject(sun);
    // The bitmap is deselected before the device context is deleted, so it can be returned and
    // placed in the static.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

HBITMAP FillGalleryControls(CWnd& dialog) {
    auto* fonts = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_GALLERY_FONTS));
    for (const char16_t* s : {u"宋体", u"黑体", u"楷体", u"仿宋"}) fonts->AddString(s);
    // The drop list selects its second entry.
    fonts->SetCurSel(1);
    auto* fontEdit = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_GALLERY_FONT_EDIT));
    for (const char16_t* s : {u"隶书", u"幼圆"}) fontEdit->AddString(s);
    // The editable combo gets its text directly rather than through a selection.
    fontEdit->SetWindowText(u"隶书");

    auto* smooth = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_GALLERY_PROGRESS));
    // Both bars range from 0 to 100; the smooth one stands at 65 and the block one at 40.
    smooth->SetRange32(0, 100);
    smooth->SetPos(65);
    auto* blocks = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_GALLERY_PROGRESS_BLOCKS));
    blocks->SetRange32(0, 100);
    blocks->SetPos(40);

    CRect frame;
    dialog.GetDlgItem(IDC_GALLERY_PICTURE)->GetClientRect(&frame);
    // The picture is 8 pixels smaller than the static's client area in each direction, leaving a
    // border around it.
    HBITMAP picture = MakePicture(frame.Width() - 8, frame.Height() - 8);
    static_cast<CStatic*>(dialog.GetDlgItem(IDC_GALLERY_PICTURE))->SetBitmap(picture);
    return picture;
}
