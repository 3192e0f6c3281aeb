// DIB sections: pixels in the caller's layout beside a cairo surface, converted each way when a
// DC reads or draws.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace qv {

namespace {

// Number of palette entries a depth implies: 1 << bitCount up to 8 bits (4 bits gives 16), and 0
// above, where each pixel carries its own colour and no palette is kept.
int PaletteSize(int bitCount) { return bitCount <= 8 ? (1 << bitCount) : 0; }

// These are the only depths the conversions below understand; CreateDIBSection refuses any other,
// so DibToSurface and SurfaceToDib never see one.
bool SupportedDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// The row of the bits that holds line y of the picture (y = 0 at the top).
BYTE* RowOf(DibSectionData& d, int y) {
    // A negative biHeight marks a top-down picture; its magnitude is the line count.
    const int height = d.header.biHeight < 0 ? -d.header.biHeight : d.header.biHeight;
    const int row = d.header.biHeight < 0 ? y : height - 1 - y;
    return d.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(d.stride);
}

// Packs an opaque pixel in cairo's 32-bit layout: alpha in the top byte, then red, green and blue.
uint32_t Rgb(BYTE r, BYTE g, BYTE b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

// Nearest entry by squared RGB distance. Only a strictly smaller distance replaces the best, so
// ties go to the lowest index, and an exact match ends the search. An empty palette yields 0.
int PaletteIndex(const std::vector<RGBQUAD>& palette, uint32_t px) {
    const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].rgbRed - r, dg = palette[i].rgbGreen - g, db = palette[i].rgbBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0) break;
        }
    }
    return best;
}

}  // namespace

// Rebuilds every surface pixel from the bits, always opaque. The flush before writing into the
// data and the mark_dirty after keep cairo from holding pending drawing over the new pixels or
// reusing cached areas.
void DibToSurface(GdiObject* bitmap) {
    DibSectionData& d = *bitmap->dib;
    cairo_surface_t* s = bitmap->surface.get();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int width = cairo_image_surface_get_width(s);
    const int height = cairo_image_surface_get_height(s);
    const int bpp = d.header.biBitCount;
    for (int y = 0; y < height; ++y) {
        const BYTE* src = RowOf(d, y);
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if (bpp <= 8) {
                // Packed depths put the leftmost pixel in the high bits: at 4 bits, x = 3 reads
                // byte 1 with shift 8 - 4 * 2 = 0, its low nibble; at 1 bit, x = 0 reads bit 7.
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (x % perByte + 1);
                const int index = (src[x / perByte] >> shift) & ((1 << bpp) - 1);
                const RGBQUAD& q = d.palette[static_cast<size_t>(index)];
                out[x] = Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            } else if (bpp == 16) {
                // 16-bit pixels are little-endian 5-5-5 words with red in bits 10 to 14; five()
                // widens 5 bits to 8 by repeating the top bits, so 31 becomes 255 and 16 becomes
                // 132.
                const int v = src[x * 2] | (src[x * 2 + 1] << 8);
                auto five = [](int c) { return static_cast<BYTE>((c << 3) | (c >> 2)); };
                out[x] = Rgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
            } else {
                // 24 and 32 bits store blue, green, red in that byte order; the fourth byte of a
                // 32-bit pixel is not read.
                const int n = bpp / 8;
                out[x] = Rgb(src[x * n + 2], src[x * n + 1], src[x * n]);
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

// Writes the surface back into the bits, dropping surface alpha. The surface is only read here, so
// it is flushed but not marked dirty.
void SurfaceToDib(GdiObject* bitmap) {
    DibSectionData& d = *bitmap->dib;
    cairo_surface_t* s = bitmap->surface.get();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int width = cairo_image_surface_get_width(s);
    const int height = cairo_image_surface_get_height(s);
    const int bpp = d.header.biBitCount;
    for (int y = 0; y < height; ++y) {
        BYTE* dst = RowOf(d, y);
        const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t px = in[x];
            if (bpp <= 8) {
                const int perByte = 8 / bpp;
                const int shift = 8 - bpp * (x % perByte + 1);
                const int mask = ((1 << bpp) - 1) << shift;
                BYTE& b = dst[x / perByte];
                // A pixel that still shows its own entry keeps its index, even where the palette
                // holds the same colour twice.
                const RGBQUAD& now = d.palette[static_cast<size_t>((b & mask) >> shift)];
                if ((Rgb(now.rgbRed, now.rgbGreen, now.rgbBlue) & 0xFFFFFF) == (px & 0xFFFFFF)) continue;
                // Otherwise the nearest entry's index replaces only this pixel's bits; the other
                // pixels sharing the byte keep theirs.
                b = static_cast<BYTE>((b & ~mask) | ((PaletteIndex(d.palette, px) << shift) & mask));
            } else if (bpp == 16) {
                // Keeps the top five bits of each channel: red 0xFF gives 31 and red 0x07 gives 0.
                const int v = (((px >> 19) & 31) << 10) | (((px >> 11) & 31) << 5) | ((px >> 3) & 31);
                dst[x * 2] = static_cast<BYTE>(v & 0xFF);
                dst[x * 2 + 1] = static_cast<BYTE>(v >> 8);
            } else {
                const int n = bpp / 8;
                dst[x * n] = static_cast<BYTE>(px & 0xFF);
                dst[x * n + 1] = static_cast<BYTE>((px >> 8) & 0xFF);
                dst[x * n + 2] = static_cast<BYTE>((px >> 16) & 0xFF);
                // The unused fourth byte of a 32-bit pixel is written as zero.
                if (n == 4) dst[x * n + 3] = 0;
            }
        }
    }
}

}  // namespace qv

// Accepts only DIB_RGB_COLORS, uncompressed BI_RGB, no file-mapping section, a supported depth,
// and sides of 1 to 32767. On any refusal *bits stays null.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || section || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Widened before negating so the most negative biHeight cannot overflow.
    const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || !qv::SupportedDepth(h.biBitCount) ||
        h.biWidth <= 0 || h.biWidth > 32767 || height <= 0 || height > 32767)
        return nullptr;

    auto dib = std::make_unique<qv::DibSectionData>();
    dib->header = h;
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits is 72 bits, and (72 + 31) / 32 =
    // 3 words gives 12 bytes.
    dib->stride = static_cast<int>((static_cast<long long>(h.biWidth) * h.biBitCount + 31) / 32 * 4);
    const int colours = qv::PaletteSize(h.biBitCount);
    // A non-zero biClrUsed smaller than the full table limits how many entries are read from
    // bmiColors; the remaining entries stay zero, which is black.
    const int used = h.biClrUsed && static_cast<int>(h.biClrUsed) < colours ? static_cast<int>(h.biClrUsed) : colours;
    dib->palette.resize(static_cast<size_t>(colours));
    for (int i = 0; i < used; ++i) dib->palette[static_cast<size_t>(i)] = info->bmiColors[i];
    dib->bits.assign(static_cast<size_t>(dib->stride) * static_cast<size_t>(height), 0);

    // CreateBitmap supplies the surface-backed object. The DIB data is attached afterwards, and
    // DibToSurface then makes the surface show the zeroed bits.
    HBITMAP bitmap = CreateBitmap(h.biWidth, static_cast<int>(height), 1, h.biBitCount, nullptr);
    if (!bitmap) return nullptr;
    qv::GdiObject* o = qv::ObjectOf(bitmap);
    o->dib = std::move(dib);
    qv::DibToSurface(o);
    // The caller gets the bitmap object's own buffer, so its writes reach the surface only when
    // DibToSurface next runs.
    if (bits) *bits = o->dib->bits.data();
    return bitmap;
}
