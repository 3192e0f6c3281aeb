// Gdiplus::Bitmap: an Image that can also be made empty at a size and read or written per pixel.
#pragma once

#include "platform/gdiplus/Image.h"
#include "platform/base/WinDefs.h"

namespace Gdiplus {

class Bitmap : public Image {
public:
    explicit Bitmap(const WCHAR* filename, BOOL useIcm = FALSE);
    // Transparent black for formats with alpha, opaque black otherwise.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE);

    Bitmap* Clone() const override;
    // A copy of a part of the picture in another pixel format (a format without alpha makes
    // every pixel opaque).
    Bitmap* Clone(const Rect& rect, PixelFormat format) const;
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const;

    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);

    // A new GDI bitmap of the picture laid over the background colour (its alpha is ignored);
    // the caller deletes it with DeleteObject.
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) const;

    // The platform builds bitmaps from pixels it already has (thumbnails, copies, pages).
    Bitmap(qv::ArgbBuffer pixels, PixelFormat format);
};

}  // namespace Gdiplus
