// Gdiplus::Graphics: draws pictures onto a device context or into a Bitmap, through cairo.
// Pictures are placed in pixels of the target, at their own pixel size when no size is given.
//
// Thread-safety: a Graphics object and its target belong to one thread.
#pragma once

#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/base/WinDefs.h"

typedef struct _cairo cairo_t;

namespace Gdiplus {

class Image;
class ImageAttributes;

class Graphics {
public:
    // Draws on a device context, in its logical coordinates and within its clipping; the
    // context must outlive the Graphics object.
    explicit Graphics(HDC hdc);
    static Graphics* FromHDC(HDC hdc);
    // Draws into the image's own pixels (a loaded picture or a Bitmap).
    explicit Graphics(Image* image);
    static Graphics* FromImage(Image* image);
    ~Graphics();

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const Rect& destRect);
    Status DrawImage(Image* image, const RectF& destRect);
    // The source rectangle (in pixels: srcUnit must be UnitPixel) stretched over destRect, its
    // colours changed by the attributes when there are any.
    Status DrawImage(Image* image, const Rect& destRect, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
                     const ImageAttributes* imageAttributes = nullptr, DrawImageAbort callback = nullptr,
                     void* callbackData = nullptr);

    Status GetLastStatus() const;

private:
    Status Draw(Image* image, double srcX, double srcY, double srcW, double srcH, double dstX, double dstY, double dstW,
                double dstH, const ImageAttributes* attributes);
    Status SetStatus(Status status) const;

    HDC m_hdc = nullptr;
    cairo_t* m_cr = nullptr;  // the image target's own context
    mutable Status m_lastResult = Ok;
};

}  // namespace Gdiplus
