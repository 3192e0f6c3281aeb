// Drawing ArgbBuffer pixels with cairo: scaling a picture and painting a part of it into a
// rectangle of a cairo context.
#pragma once

#include "platform/gdi/ArgbBuffer.h"

typedef struct _cairo cairo_t;

namespace qv {

// The picture stretched to width x height with a smooth filter; false (out empty) when the
// size is not drawable.
bool ScaleArgbBuffer(const ArgbBuffer& src, int width, int height, ArgbBuffer* out);

// Paints the source rectangle (srcX, srcY, srcW, srcH) of the picture over the destination
// rectangle of cr (user coordinates), blending by alpha. Pixels exactly on the grid (no scaling,
// whole-pixel offsets) are copied unfiltered.
void PaintArgbBuffer(cairo_t* cr, const ArgbBuffer& src, double srcX, double srcY, double srcW, double srcH,
                     double dstX, double dstY, double dstW, double dstH);

// A cairo context drawing into the buffer; the caller destroys it with cairo_destroy before the
// buffer changes size. Null when the buffer is empty.
cairo_t* CreateCairoForBuffer(ArgbBuffer& target);

}  // namespace qv
