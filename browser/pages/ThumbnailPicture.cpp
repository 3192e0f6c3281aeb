/*
 * Decodes picture files with GDI+ into thumbnails, paints a mark picture onto their top-left
 * corner, and turns the result into a bitmap handle that replaces one image-list slot. The caller
 * owns the bitmap MakeThumbnailPicture returns and passes it to the other two.
 */
#include "browser/pages/ThumbnailPicture.h"

#include "platform/gdiplus/Gdiplus.h"

#include <memory>

Gdiplus::Bitmap* MakeThumbnailPicture(const CString& path, int thumbWidth, int thumbHeight) {
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    const int w = static_cast<int>(picture->GetWidth());
    const int h = static_cast<int>(picture->GetHeight());
    if (w <= 0 || h <= 0) return nullptr;
    // An exact size is copied in 24-bit RGB, so it has the same pixel format as the stretched
    // thumbnails.
    if (w == thumbWidth && h == thumbHeight) return picture->Clone(0, 0, w, h, Gdiplus::PixelFormat24bppRGB);
    // The box is one pixel larger than the slot: the image list keeps the slot's top-left part.
    const int tw = static_cast<int>(w / (w / static_cast<double>(thumbWidth)) + 1);
    const int th = static_cast<int>(h / (h / static_cast<double>(thumbHeight)) + 1);
    auto thumbnail = std::make_unique<Gdiplus::Bitmap>(tw, th, Gdiplus::PixelFormat24bppRGB);
    Gdiplus::Graphics graphics(thumbnail.get());
    graphics.DrawImage(picture.get(), 0, 0, tw, th);
    return thumbnail.release();
}

void OverlayNewMark(Gdiplus::Bitmap* thumbnail, const CString& markPath) {
    if (!thumbnail) return;
    std::unique_ptr<Gdiplus::Bitmap> mark(Gdiplus::Bitmap::FromFile(markPath));
    if (!mark || mark->GetLastStatus() != Gdiplus::Ok) return;
    const int w = static_cast<int>(mark->GetWidth());
    const int h = static_cast<int>(mark->GetHeight());
    const int tw = static_cast<int>(thumbnail->GetWidth());
    const int th = static_cast<int>(thumbnail->GetHeight());
    // Pixels outside the thumbnail are skipped, so a mark larger than the thumbnail is cut at the
    // right and bottom edges.
    for (int y = 0; y < h && y < th; ++y) {
        for (int x = 0; x < w && x < tw; ++x) {
            Gdiplus::Color colour;
            mark->GetPixel(x, y, &colour);
            if (colour.GetValue() != Gdiplus::Color::MakeARGB(255, 255, 255, 255)) thumbnail->SetPixel(x, y, colour);
        }
    }
}

BOOL PutThumbnail(CImageList& list, int index, Gdiplus::Bitmap* thumbnail) {
    if (!thumbnail) return FALSE;
    HBITMAP handle = nullptr;
    // Transparent parts are laid over the given white; the handle is attached to a CBitmap, which
    // deletes the GDI object when it goes out of scope after Replace.
    if (thumbnail->GetHBITMAP(Gdiplus::Color(255, 255, 255), &handle) != Gdiplus::Ok || !handle) return FALSE;
    CBitmap bitmap;
    bitmap.Attach(handle);
    return list.Replace(index, &bitmap, nullptr);
}
