// Device-independent bitmaps: DIB sections (a bitmap whose pixels the caller also writes in DIB
// layout) and drawing DIB pixels held by the caller.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cairo.h>

#include <cstring>

namespace qv {

namespace {

// Rows are padded to whole 4-byte words. Width 3 at 24 bits gives (72+31)/32 = 3 words, 12 bytes.
// Width 10 at 1 bit gives 4 bytes.
int Stride(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool Supported(const BITMAPINFOHEADER& h) {
    // Only uncompressed BI_RGB at 1, 4, 8, 24 or 32 bits is accepted. Width must be positive and
    // height nonzero, where negative means top-down. Each dimension may be at most 32767.
    return h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0 && h.biWidth <= 32767 &&
           (h.biHeight < 0 ? -h.biHeight : h.biHeight) <= 32767 &&
           (h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 24 || h.biBitCount == 32);
}

int ColourCount(const BITMAPINFOHEADER& h) {
    // Above 8 bits there is no colour table. Otherwise biClrUsed counts when it lies between 1 and
    // 2^bits-1, else the full table: an 8-bit DIB with 16 gives 16, with 0 gives 256.
    if (h.biBitCount > 8) return 0;
    int full = 1 << h.biBitCount;
    return (h.biClrUsed > 0 && static_cast<int>(h.biClrUsed) < full) ? static_cast<int>(h.biClrUsed) : full;
}

// The colour of pixel (x, y), y counted from the top, as 0x00RRGGBB.
uint32_t ReadPixel(const BYTE* bits, int width, int height, int bitCount, const RGBQUAD* colours, int nColours, int x, int y) {
    int rows = height < 0 ? -height : height;
    // A positive height stores the bottom row first, so y = 0 reads row rows-1.
    int row = height < 0 ? y : rows - 1 - y;
    const BYTE* p = bits + static_cast<size_t>(row) * Stride(width, bitCount);
    int index = 0;
    switch (bitCount) {
    case 32:
    case 24: {
        const BYTE* q = p + x * (bitCount / 8);
        return (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
    }
    case 8: index = p[x]; break;
    // In 4-bit rows the high nibble holds the even pixel. In 1-bit rows the top bit comes first.
    case 4: index = (p[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF; break;
    default: index = (p[x / 8] >> (7 - x % 8)) & 1; break;
    }
    // An index past the colour table reads as black.
    if (index >= nColours) return 0;
    const RGBQUAD& c = colours[index];
    return (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
}

// The surface of DIB pixels (RGB24), caller destroys it.
cairo_surface_t* SurfaceFromDib(const BYTE* bits, const BITMAPINFOHEADER& h, const RGBQUAD* colours, int nColours) {
    int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, h.biWidth, rows);
    // Flush before touching the data and mark it dirty after, so cairo sees the writes.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < rows; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < h.biWidth; ++x) out[x] = ReadPixel(bits, h.biWidth, h.biHeight, h.biBitCount, colours, nColours, x, y);
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

// Rewrites the whole surface from the DIB bits. Target calls this before each drawing, so the
// caller's direct writes show up.
void DibToSurface(GdiObject* b) {
    if (!b->dib || !b->surface) return;
    const auto& d = *b->dib;
    cairo_surface_t* s = b->surface.get();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int rows = d.height < 0 ? -d.height : d.height;
    for (int y = 0; y < rows; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < d.width; ++x)
            out[x] = ReadPixel(d.bits.data(), d.width, d.height, d.bitCount, d.colours.data(), static_cast<int>(d.colours.size()), x, y);
    }
    cairo_surface_mark_dirty(s);
}

void SurfaceToDib(GdiObject* b) {
    if (!b->dib || !b->surface) return;
    auto& d = *b->dib;
    cairo_surface_t* s = b->surface.get();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int rows = d.height < 0 ? -d.height : d.height;
    int dibStride = Stride(d.width, d.bitCount);
    for (int y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
        BYTE* p = d.bits.data() + static_cast<size_t>(d.height < 0 ? y : rows - 1 - y) * dibStride;
        for (int x = 0; x < d.width; ++x) {
            // The surface's top byte is dropped. For 32-bit DIBs the fourth byte of each pixel
            // stays as it was.
            uint32_t c = in[x] & 0xFFFFFF;
            if (d.bitCount >= 24) {
                BYTE* q = p + x * (d.bitCount / 8);
                q[0] = c & 0xFF;
                q[1] = (c >> 8) & 0xFF;
                q[2] = (c >> 16) & 0xFF;
                continue;
            }
            // A pixel that still shows its own entry keeps its index, even where the table holds
            // the same colour twice.
            if (ReadPixel(d.bits.data(), d.width, d.height, d.bitCount, d.colours.data(),
                          static_cast<int>(d.colours.size()), x, y) == c)
                continue;
            // The nearest colour of the table.
            int best = 0;
            long bestDistance = -1;
            for (size_t i = 0; i < d.colours.size(); ++i) {
                long dr = long((c >> 16) & 0xFF) - d.colours[i].rgbRed;
                long dg = long((c >> 8) & 0xFF) - d.colours[i].rgbGreen;
                long db = long(c & 0xFF) - d.colours[i].rgbBlue;
                long dist = dr * dr + dg * dg + db * db;
                // Nearest by squared RGB distance, with ties going to the lower index. For
                // (250,0,0) against black and (255,0,0), the distances are 62500 and 25, so index
                // 1 wins. An empty table writes index 0.
                if (bestDistance < 0 || dist < bestDistance) {
                    bestDistance = dist;
                    best = static_cast<int>(i);
                }
            }
            if (d.bitCount == 8) p[x] = static_cast<BYTE>(best);
            else if (d.bitCount == 4) p[x / 2] = static_cast<BYTE>((p[x / 2] & ((x % 2) ? 0xF0 : 0x0F)) | (best << ((x % 2) ? 0 : 4)));
            else p[x / 8] = static_cast<BYTE>((p[x / 8] & ~(0x80 >> (x % 8))) | ((best & 1) << (7 - x % 8)));
        }
    }
}

}  // namespace qv

using qv::GdiObject;

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
    // On failure *bits stays null and null is returned.
    if (bits) *bits = nullptr;
    if (!info || !qv::Supported(info->bmiHeader)) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto* o = new GdiObject(GdiObject::Kind::Bitmap);
    o->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, h.biWidth, rows));
    o->bitsPerPixel = h.biBitCount;
    o->dib = std::make_unique<GdiObject::Dib>();
    o->dib->width = h.biWidth;
    o->dib->height = h.biHeight;
    o->dib->bitCount = h.biBitCount;
    o->dib->colours.assign(info->bmiColors, info->bmiColors + qv::ColourCount(h));
    // The pixels start as zero, i.e. table entry 0 or black, and the surface is filled from them.
    o->dib->bits.assign(static_cast<size_t>(qv::Stride(h.biWidth, h.biBitCount)) * rows, 0);
    if (bits) *bits = o->dib->bits.data();
    qv::DibToSurface(o);
    return reinterpret_cast<HBITMAP>(o);
}

int StretchDIBits(HDC dc, int x, int y, int cx, int cy, int sx, int sy, int scx, int scy, const void* bits,
                  const BITMAPINFO* info, UINT, DWORD rop) {
    if (!bits || !info || !qv::Supported(info->bmiHeader)) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    cairo_surface_t* s = qv::SurfaceFromDib(static_cast<const BYTE*>(bits), h, info->bmiColors, qv::ColourCount(h));
    // Drawn through a memory DC holding the pixels, so that clipping and origins apply as for BitBlt.
    auto* tmp = new GdiObject(GdiObject::Kind::Bitmap);
    tmp->surface.reset(s);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, qv::HandleOf(tmp));
    int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Source coordinates count from the bottom row for bottom-up DIBs, as GDI takes them.
    int top = h.biHeight > 0 ? rows - sy - scy : sy;
    StretchBlt(dc, x, y, cx, cy, mem, sx, top, scx, scy, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(qv::HandleOf(tmp));
    // Returns the source height asked for.
    return scy;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD cx, DWORD cy, int sx, int sy, UINT, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
    // A same-size copy with SRCCOPY. The start scan line is not used, and lines is returned as
    // given.
    StretchDIBits(dc, x, y, static_cast<int>(cx), static_cast<int>(cy), sx, sy, static_cast<int>(cx), static_cast<int>(cy),
                  bits, info, usage, SRCCOPY);
    return static_cast<int>(lines);
}
