/*
 * Wraps an ArgbBuffer's pixels in a cairo image surface without copying them. It uses such
 * surfaces to draw into a buffer, or to paint a region of one, scaled and clipped, onto a cairo
 * context. ScaleArgbBuffer combines both.
 */
#include "platform/gdi/ArgbCairo.h"

#include <cairo.h>

#include <cmath>

namespace qv {

namespace {

// A surface over the buffer's own pixels; the buffer outlives every use below.
cairo_surface_t* SurfaceFor(const ArgbBuffer& buffer)
{
    // cairo takes non-const data; a surface made from a source buffer is only read from.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(buffer.pixels.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, buffer.width, buffer.height,
                                               buffer.Stride());
}

}  // namespace

cairo_t* CreateCairoForBuffer(ArgbBuffer& target)
{
    if (target.IsEmpty())
        return nullptr;
    cairo_surface_t* surface = SurfaceFor(target);
    cairo_t* cr = cairo_create(surface);
    // The context keeps its own reference, so the surface lives until cairo_destroy.
    cairo_surface_destroy(surface);
    return cr;
}

bool ScaleArgbBuffer(const ArgbBuffer& src, int width, int height, ArgbBuffer* out)
{
    // The new buffer starts fully transparent (fill 0).
    if (src.IsEmpty() || !out->Allocate(width, height))
        return false;
    cairo_t* cr = CreateCairoForBuffer(*out);
    PaintArgbBuffer(cr, src, 0, 0, src.width, src.height, 0, 0, width, height);
    cairo_destroy(cr);
    return true;
}

void PaintArgbBuffer(cairo_t* cr, const ArgbBuffer& src, double srcX, double srcY, double srcW, double srcH,
                     double dstX, double dstY, double dstW, double dstH)
{
    // A zero destination size would give a scale of zero, which cairo cannot invert.
    if (!cr || src.IsEmpty() || srcW <= 0 || srcH <= 0 || dstW == 0 || dstH == 0)
        return;
    cairo_surface_t* surface = SurfaceFor(src);
    cairo_save(cr);
    cairo_rectangle(cr, dstX, dstY, dstW, dstH);
    cairo_clip(cr);
    cairo_translate(cr, dstX, dstY);
    // Maps source pixels to destination units; the -srcX, -srcY offset puts the source point
    // (srcX, srcY) at (dstX, dstY).
    cairo_scale(cr, dstW / srcW, dstH / srcH);
    cairo_set_source_surface(cr, surface, -srcX, -srcY);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // Edge pixels repeat outwards so a stretched picture keeps solid borders instead of
    // fading into transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Nearest-neighbour is used only for a 1:1 copy at whole-pixel offsets, where it copies pixels
    // exactly; any other case is filtered.
    const bool onGrid = dstW == srcW && dstH == srcH && dstX == std::floor(dstX) && dstY == std::floor(dstY) &&
                        srcX == std::floor(srcX) && srcY == std::floor(srcY);
    cairo_pattern_set_filter(pattern, onGrid ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

}  // namespace qv
