/*
 * Reads the leading bytes of a picture to name its format and the largest width and height it
 * declares, without decoding any pixels. ReadPictureHeader picks the format by signature and
 * passes the bytes to a reader for that format. Each reader calls Bytes::Has before reading and
 * reports sizes through Grow, which keeps the maxima and marks the header sized.
 * IsPictureSizeAllowed then accepts a header only if it is sized and its sides and area lie within
 * kMaxPictureSide and kMaxPicturePixels.
 */
#include "platform/gdi/PictureHeader.h"

#include <algorithm>

namespace qv {
namespace {

// The accessors do no bounds checking of their own; readers call Has first.
class Bytes {
public:
    explicit Bytes(std::string_view b) : m_b(b) {}
    // Checks at <= size before comparing n with size - at, so a huge at or n cannot wrap around.
    bool Has(std::size_t at, std::size_t n) const { return at <= m_b.size() && n <= m_b.size() - at; }
    unsigned U8(std::size_t at) const { return static_cast<unsigned char>(m_b[at]); }
    // For bytes 34 12, Le16 gives 0x1234 and Be16 gives 0x3412.
    std::uint32_t Le16(std::size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    std::uint32_t Be16(std::size_t at) const { return (U8(at) << 8) | U8(at + 1); }
    std::uint32_t Le32(std::size_t at) const { return Le16(at) | (Le16(at + 2) << 16); }
    std::uint32_t Be32(std::size_t at) const { return (Be16(at) << 16) | Be16(at + 2); }
    std::string_view View(std::size_t at, std::size_t n) const { return m_b.substr(at, n); }
    std::size_t size() const { return m_b.size(); }

private:
    std::string_view m_b;
};

// Keeps the maximum across calls, so several icon entries or GIF frames give the largest extent.
void Grow(PictureHeader& h, std::int64_t w, std::int64_t ht) {
    h.width = std::max(h.width, w);
    h.height = std::max(h.height, ht);
    h.sized = true;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

bool PngSize(const Bytes& b, std::size_t at, PictureHeader& h) {
    // The layout is the signature, a 4-byte length, "IHDR" at offset 12, then big-endian width at
    // 16 and height at 20.
    if (!b.Has(at, 24) || b.View(at, 8) != kPngSignature || b.View(at + 12, 4) != "IHDR") return false;
    Grow(h, b.Be32(at + 16), b.Be32(at + 20));
    return true;
}

void BmpSize(const Bytes& b, PictureHeader& h) {
    if (!b.Has(14, 4)) return;
    // Only the header sizes bitmaps are written with: a decoder takes this number as the size
    // of a buffer to read the header into.
    const std::uint32_t dib = b.Le32(14);
    // A 12-byte core header is handled separately below.
    const bool known = dib == 16 || dib == 40 || dib == 52 || dib == 56 || dib == 64 || dib == 108 || dib == 124;
    // The pixels' offset and the palette's size are taken as buffer sizes as well: the pixels
    // start inside the file, after the headers, and a palette has at most 65536 colours.
    const std::uint32_t offset = b.Has(10, 4) ? b.Le32(10) : 0;
    // The pixels must start inside the file and after the 14-byte file header plus the DIB header;
    // with a 40-byte header, that means offset 54 or later.
    if (offset > b.size() || offset < 14 + dib) return;
    if (dib >= 40 && (!b.Has(46, 4) || b.Le32(46) > 65536)) return;
    // The core header stores 16-bit width and height at offsets 18 and 20.
    if (dib == 12 && b.Has(18, 4)) {
        Grow(h, b.Le16(18), b.Le16(20));
    } else if (known && b.Has(18, 8)) {
        // A negative height marks rows stored top down, so the absolute value is used: 0xFFFFFF00
        // reads as -256 and gives 256.
        const std::int64_t height = static_cast<std::int32_t>(b.Le32(22));
        Grow(h, static_cast<std::int32_t>(b.Le32(18)) < 0 ? -std::int64_t(static_cast<std::int32_t>(b.Le32(18))) : b.Le32(18),
             height < 0 ? -height : height);
    }
}

void GifSize(const Bytes& b, PictureHeader& h) {
    if (!b.Has(6, 7)) return;
    Grow(h, b.Le16(6), b.Le16(8));
    std::size_t at = 13;
    // Bit 7 of the packed byte flags a global colour table of 3 * 2^(n+1) bytes; with n = 7, that
    // is 768 bytes.
    if (b.U8(10) & 0x80) at += 3u * (2u << (b.U8(10) & 7));
    // Every frame is placed on the screen; the largest extent counts.
    const auto skipSubBlocks = [&](std::size_t& p) {
        while (b.Has(p, 1)) {
            const unsigned n = b.U8(p);
            p += 1 + n;
            if (n == 0) return true;
        }
        return false;
    };
    while (b.Has(at, 1)) {
        const unsigned kind = b.U8(at);
        if (kind == 0x3B) return;
        if (kind == 0x21) {
            // Skips the 0x21 introducer and its label byte.
            at += 2;
            if (!skipSubBlocks(at)) return;
        } else if (kind == 0x2C) {
            if (!b.Has(at, 10)) return;
            // A frame's extent is its offset plus its size: left 10 with width 20 reaches 30.
            Grow(h, std::int64_t(b.Le16(at + 1)) + b.Le16(at + 5), std::int64_t(b.Le16(at + 3)) + b.Le16(at + 7));
            const unsigned packed = b.U8(at + 9);
            at += 10;
            if (packed & 0x80) at += 3u * (2u << (packed & 7));
            at += 1;  // the LZW code size
            if (!skipSubBlocks(at)) return;
        } else {
            // An unknown block byte ends the scan, keeping the sizes found so far.
            return;
        }
    }
}

void JpegSize(const Bytes& b, PictureHeader& h) {
    std::size_t at = 2;
    while (b.Has(at, 2)) {
        if (b.U8(at) != 0xFF) return;
        const unsigned marker = b.U8(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // TEM, the RST markers and SOI carry no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || !b.Has(at + 2, 2)) return;  // image data before any frame header
        const std::uint32_t length = b.Be16(at + 2);
        // SOF markers run from C0 to CF, except C4, C8 and CC.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the length and a precision byte come height at +5 and width at +7.
            if (b.Has(at + 4, 5)) Grow(h, b.Be16(at + 7), b.Be16(at + 5));
            return;
        }
        // The length counts its own two bytes, so anything under 2 is malformed.
        if (length < 2) return;
        at += 2 + length;
    }
}

void IcoSize(const Bytes& b, PictureHeader& h) {
    const unsigned count = b.Le16(4);
    if (count == 0) return;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16u * i;
        if (!b.Has(entry, 16)) {
            // Clearing sized makes IsPictureSizeAllowed refuse the picture even if earlier entries
            // grew it.
            h.sized = false;
            return;
        }
        // A width or height byte of 0 means 256.
        Grow(h, b.U8(entry) ? b.U8(entry) : 256, b.U8(entry + 1) ? b.U8(entry + 1) : 256);
        // What the picture itself declares counts as well: a PNG, or a bitmap header.
        const std::size_t at = b.Le32(entry + 12);
        if (PngSize(b, at, h)) continue;
        const std::uint32_t dib = b.Has(at, 12) ? b.Le32(at) : 0;
        if (dib != 40 && dib != 52 && dib != 56 && dib != 108 && dib != 124) {
            h.sized = false;  // neither a PNG nor a bitmap header we know: nothing to decode safely
            return;
        }
        const std::int64_t w = static_cast<std::int32_t>(b.Le32(at + 4));
        const std::int64_t ht = static_cast<std::int32_t>(b.Le32(at + 8));
        // An icon's bitmap height covers the colour and mask planes stacked together, so it is
        // halved: a 32x64 header gives 32x32.
        Grow(h, w < 0 ? -w : w, (ht < 0 ? -ht : ht) / 2);
    }
}

void TiffSize(const Bytes& b, PictureHeader& h) {
    const bool little = b.U8(0) == 'I';
    const auto u16 = [&](std::size_t at) { return little ? b.Le16(at) : b.Be16(at); };
    const auto u32 = [&](std::size_t at) { return little ? b.Le32(at) : b.Be32(at); };
    if (!b.Has(4, 4)) return;
    // Offset of the first image directory, whose entries are 12 bytes long and follow a 2-byte
    // count.
    const std::size_t ifd = u32(4);
    if (!b.Has(ifd, 2)) return;
    const unsigned entries = u16(ifd);
    std::int64_t width = -1, height = -1;
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t e = ifd + 2 + 12u * i;
        if (!b.Has(e, 12)) return;
        const unsigned tag = u16(e);
        const unsigned type = u16(e + 2);
        // Types 3 and 4 are 16-bit and 32-bit values. Any other type gives -1, which stops Grow
        // below from running.
        const std::int64_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : -1;
        if (tag == 256) width = value;
        if (tag == 257) height = value;
    }
    if (width >= 0 && height >= 0) Grow(h, width, height);
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes) {
    const Bytes b(bytes);
    PictureHeader h;
    if (b.Has(0, 8) && b.View(0, 8) == kPngSignature) {
        h.format = "png";
        PngSize(b, 0, h);
    } else if (b.Has(0, 2) && b.View(0, 2) == "BM") {
        h.format = "bmp";
        BmpSize(b, h);
    } else if (b.Has(0, 6) && (b.View(0, 6) == "GIF87a" || b.View(0, 6) == "GIF89a")) {
        h.format = "gif";
        GifSize(b, h);
    } else if (b.Has(0, 3) && b.U8(0) == 0xFF && b.U8(1) == 0xD8 && b.U8(2) == 0xFF) {
        h.format = "jpeg";
        JpegSize(b, h);
    } else if (b.Has(0, 6) && b.Le16(0) == 0 && (b.Le16(2) == 1 || b.Le16(2) == 2)) {
        h.format = "ico";
        IcoSize(b, h);
    } else if (b.Has(0, 4) && (b.View(0, 4) == std::string_view("II*\0", 4) || b.View(0, 4) == std::string_view("MM\0*", 4))) {
        h.format = "tiff";
        TiffSize(b, h);
    }
    return h;
}

bool IsPictureSizeAllowed(const PictureHeader& header) {
    // Both sides are bounded before their product is taken, and the product is computed in 64
    // bits.
    return header.sized && header.width > 0 && header.height > 0 && header.width <= kMaxPictureSide &&
           header.height <= kMaxPictureSide && header.width * header.height <= kMaxPicturePixels;
}

}  // namespace qv
