/*
 * Gdiplus::Bitmap keeps its picture in m_pixels, an ArgbBuffer whose pixels are stored
 * premultiplied: GetPixel unpremultiplies on the way out and SetPixel premultiplies on the way in.
 * Constructors build from a file, from a size and format, or from a buffer already filled. Each
 * other method first checks CheckLoaded and reports bad arguments through SetStatus. For formats
 * without alpha every stored pixel is kept at alpha 255, whether it is set, cloned or allocated.
 * GetHBITMAP lays the pixels over a background colour to make an opaque GDI bitmap.
 */
#include "platform/gdiplus/Bitmap.h"

#include "platform/gdi/GdiApi.h"

#include <new>
#include <vector>

namespace Gdiplus {

namespace {

// Formats without alpha hold opaque pixels: the colour stays, the transparency goes.
void DropAlpha(qv::ArgbBuffer& pixels)
{
    for (std::uint32_t& p : pixels.pixels)
        p = qv::UnpremultiplyArgb(p) | 0xFF000000u;
}

bool KnownFormat(PixelFormat f)
{
    return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
           f == PixelFormat32bppPARGB;
}

}  // namespace

Bitmap::Bitmap(const WCHAR* filename, BOOL useIcm) : Image(filename, useIcm) {}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) : Image(qv::ArgbBuffer(), format, Ok)
{
    // An unknown format or a failed allocation leaves the format undefined with status
    // InvalidParameter. The fill is transparent black (0) for alpha formats and opaque black
    // otherwise.
    if (!KnownFormat(format) || !m_pixels.Allocate(width, height, IsAlphaPixelFormat(format) ? 0u : 0xFF000000u)) {
        m_format = PixelFormatUndefined;
        m_lastResult = InvalidParameter;
    }
}

Bitmap::Bitmap(qv::ArgbBuffer pixels, PixelFormat format) : Image(std::move(pixels), format, Ok)
{
    if (m_pixels.IsEmpty())
        m_lastResult = InvalidParameter;
}

// nothrow new gives null instead of throwing when the object itself cannot be allocated.
Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useIcm) { return new (std::nothrow) Bitmap(filename, useIcm); }

Bitmap* Bitmap::Clone() const
{
    if (!CheckLoaded())
        return nullptr;
    // m_pixels is const here, so it is copied into the new bitmap's buffer and the format is kept.
    return new (std::nothrow) Bitmap(m_pixels, m_format);
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const
{
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const
{
    if (!CheckLoaded())
        return nullptr;
    // The bounds are written as x > width - w, so no x + width sum can overflow: in an image 100
    // wide, x 90 with width 20 fails since 90 > 80.
    if (!KnownFormat(format) || x < 0 || y < 0 || width <= 0 || height <= 0 || x > m_pixels.width - width ||
        y > m_pixels.height - height) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    qv::ArgbBuffer part;
    if (!part.Allocate(width, height)) {
        SetStatus(OutOfMemory);
        return nullptr;
    }
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* from = m_pixels.Row(y + row) + x;
        std::copy(from, from + width, part.Row(row));
    }
    // The colour is kept and the transparency dropped when the target format has no alpha.
    if (!IsAlphaPixelFormat(format))
        DropAlpha(part);
    return new (std::nothrow) Bitmap(std::move(part), format);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!CheckLoaded())
        return InvalidParameter;
    if (!color || x < 0 || y < 0 || x >= m_pixels.width || y >= m_pixels.height)
        return SetStatus(InvalidParameter);
    // The stored value is premultiplied; callers get the straight ARGB colour.
    color->SetValue(qv::UnpremultiplyArgb(m_pixels.Row(y)[x]));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!CheckLoaded())
        return InvalidParameter;
    if (x < 0 || y < 0 || x >= m_pixels.width || y >= m_pixels.height)
        return SetStatus(InvalidParameter);
    ARGB value = color.GetValue();
    // Without an alpha channel the colour is forced opaque before storing.
    if (!IsAlphaPixelFormat(m_format))
        value |= 0xFF000000u;
    m_pixels.Row(y)[x] = qv::PremultiplyArgb(value);
    return Ok;
}

Status Bitmap::GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) const
{
    if (!CheckLoaded())
        return InvalidParameter;
    if (!hbmReturn)
        return SetStatus(InvalidParameter);
    const std::uint32_t back = colorBackground.GetValue();
    std::vector<std::uint32_t> opaque(m_pixels.pixels.size());
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const std::uint32_t p = m_pixels.pixels[i];
        // The compositing is p + back * (255 - a) / 255, rounded, with the background's own alpha
        // ignored. A pixel of alpha 128 and red 64 over red 255 gives 64 + 32512 / 255 = 64 + 127
        // = 191, and a fully transparent pixel gives the background.
        const std::uint32_t rest = 255 - (p >> 24);
        auto channel = [&](int shift) {
            return ((p >> shift) & 0xFF) + (((back >> shift) & 0xFF) * rest + 127) / 255;
        };
        opaque[i] = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
    *hbmReturn = ::CreateBitmap(m_pixels.width, m_pixels.height, 1, 32, opaque.data());
    return *hbmReturn ? Ok : SetStatus(OutOfMemory);
}

}  // namespace Gdiplus
