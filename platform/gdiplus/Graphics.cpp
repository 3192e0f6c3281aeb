/*
 * Draws images either onto a device context or into another image's pixels, using cairo in both
 * cases. A Graphics built from an image owns a cairo context on that image's buffer and destroys
 * it in the destructor. A Graphics built from an HDC borrows the context's cairo surface for each
 * draw, between Begin and End. Every DrawImage overload ends in the private Draw, which can
 * recolour a copy of the pixels before painting. Failures are kept in m_lastResult until
 * GetLastStatus reads and clears them.
 */
#include "platform/gdiplus/Graphics.h"

#include "platform/gdi/ArgbCairo.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageAttributes.h"
#include "platform/gdi/GdiInternal.h"

#include <cairo.h>

#include <new>

namespace Gdiplus {

Graphics::Graphics(HDC hdc) : m_hdc(hdc)
{
    // The object is still built with a null context; every later Draw then fails, because neither
    // m_hdc nor m_cr is set.
    if (!hdc)
        m_lastResult = InvalidParameter;
}

Graphics* Graphics::FromHDC(HDC hdc) { return new (std::nothrow) Graphics(hdc); }

Graphics::Graphics(Image* image)
{
    if (!image || image->m_pixels.IsEmpty()) {
        m_lastResult = InvalidParameter;
        return;
    }
    m_cr = qv::CreateCairoForBuffer(image->m_pixels);
}

Graphics* Graphics::FromImage(Image* image) { return new (std::nothrow) Graphics(image); }

Graphics::~Graphics()
{
    if (m_cr)
        cairo_destroy(m_cr);
}

// Only failures are stored, so a later success does not hide an earlier error before GetLastStatus
// reads it.
Status Graphics::SetStatus(Status status) const
{
    if (status != Ok)
        m_lastResult = status;
    return status;
}

Status Graphics::GetLastStatus() const
{
    const Status last = m_lastResult;
    m_lastResult = Ok;
    return last;
}

Status Graphics::Draw(Image* image, double srcX, double srcY, double srcW, double srcH, double dstX, double dstY,
                      double dstW, double dstH, const ImageAttributes* attributes)
{
    if (!image || image->Pixels().IsEmpty())
        return SetStatus(InvalidParameter);
    // The pixels are copied only when the attributes change colours, so the source image is never
    // recoloured in place.
    qv::ArgbBuffer changed;
    const qv::ArgbBuffer* pixels = &image->Pixels();
    if (attributes && attributes->HasEffect()) {
        changed = *pixels;
        attributes->Apply(changed);
        pixels = &changed;
    }
    // A device-context target wins over the cairo context; the constructors set only one of the
    // two.
    if (m_hdc) {
        qv::DeviceContext* dc = qv::DCOf(m_hdc);
        cairo_t* cr = dc ? dc->Begin() : nullptr;
        if (!cr)
            return SetStatus(InvalidParameter);
        // Logical to device coordinates: the DC's origins shift every point alike.
        const CPoint shift = dc->ToDevice(0, 0);
        // If the origin maps to device point (10,5), a destination at (2,3) is painted at (12,8).
        qv::PaintArgbBuffer(cr, *pixels, srcX, srcY, srcW, srcH, dstX + shift.x, dstY + shift.y, dstW, dstH);
        dc->End();
        return Ok;
    }
    if (!m_cr)
        return SetStatus(InvalidParameter);
    qv::PaintArgbBuffer(m_cr, *pixels, srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH);
    // The flush makes sure the drawing has reached the image's pixel memory before other code
    // reads that memory directly.
    cairo_surface_flush(cairo_get_target(m_cr));
    return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    if (!image || image->Pixels().IsEmpty())
        return SetStatus(InvalidParameter);
    // The image is drawn at its natural size: a 64x48 image placed at (10,20) maps source
    // 0,0,64,48 onto destination 10,20,64,48.
    const int w = image->Pixels().width;
    const int h = image->Pixels().height;
    return Draw(image, 0, 0, w, h, x, y, w, h, nullptr);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    // The integer rectangle is converted to float so that the RectF overload can stretch the whole
    // image over it.
    return DrawImage(image, RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                                  static_cast<REAL>(height)));
}

Status Graphics::DrawImage(Image* image, const Rect& destRect)
{
    return DrawImage(image, destRect.X, destRect.Y, destRect.Width, destRect.Height);
}

Status Graphics::DrawImage(Image* image, const RectF& destRect)
{
    if (!image || image->Pixels().IsEmpty())
        return SetStatus(InvalidParameter);
    return Draw(image, 0, 0, image->Pixels().width, image->Pixels().height, destRect.X, destRect.Y, destRect.Width,
                destRect.Height, nullptr);
}

Status Graphics::DrawImage(Image* image, const Rect& destRect, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                           Unit srcUnit, const ImageAttributes* imageAttributes, DrawImageAbort callback,
                           void* callbackData)
{
    // Only pixel units are handled; any other unit is rejected before anything is drawn.
    if (srcUnit != UnitPixel)
        return SetStatus(NotImplemented);
    // The abort callback is asked once, before drawing; if it returns true, nothing is drawn.
    if (callback && callback(callbackData))
        return SetStatus(Aborted);
    return Draw(image, srcX, srcY, srcWidth, srcHeight, destRect.X, destRect.Y, destRect.Width, destRect.Height,
                imageAttributes);
}

}  // namespace Gdiplus
