/*
 * Publishes a fixed table of three built-in encoders in the two-call GDI+ style.
 * GetImageEncodersSize reports the count and the byte size, and the caller allocates that many
 * bytes. GetImageEncoders then fills the buffer with the ImageCodecInfo array, followed by the
 * texts its pointers refer to. PixbufSaverForEncoder maps a CLSID back to a gdk-pixbuf saver name
 * for Image::Save.
 */
#include "platform/gdiplus/ImageCodec.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace Gdiplus {

const GUID EncoderQuality = {0x6A0E51C2, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x20, 0x71}};

namespace {

// One table row: the published identity and texts, plus the saver name that is used when saving.
struct Encoder {
    CLSID clsid;
    GUID format;
    std::u16string_view codecName;
    std::u16string_view description;
    std::u16string_view extensions;
    std::u16string_view mimeType;
    const char* saver;
};

const Encoder kEncoders[] = {
    {{0x6A0E51C0, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x10, 0x01}},
     {0x6A0E51C1, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x10, 0x01}},
     u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", "bmp"},
    {{0x6A0E51C0, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x10, 0x02}},
     {0x6A0E51C1, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x10, 0x02}},
     u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", "jpeg"},
    {{0x6A0E51C0, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x10, 0x03}},
     {0x6A0E51C1, 0x3B7D, 0x4E15, {0x8C, 0x02, 0x51, 0x9F, 0x4A, 0xD3, 0x10, 0x03}},
     u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png", "png"},
};
constexpr UINT kCount = sizeof(kEncoders) / sizeof(kEncoders[0]);
constexpr std::u16string_view kDllName = u"";

// Counts the terminator too; for example, a three-character text takes 8 bytes.
std::size_t TextBytes(std::u16string_view s) { return (s.size() + 1) * sizeof(char16_t); }

// Adds up the same five texts per encoder that GetImageEncoders writes, so the reported size
// matches what it writes.
std::size_t StringsBytes()
{
    std::size_t n = 0;
    for (const Encoder& e : kEncoders)
        n += TextBytes(e.codecName) + TextBytes(kDllName) + TextBytes(e.description) + TextBytes(e.extensions) +
             TextBytes(e.mimeType);
    return n;
}

// The size is the array followed by all of its texts.
UINT TotalBytes() { return static_cast<UINT>(sizeof(ImageCodecInfo) * kCount + StringsBytes()); }

}  // namespace

Status GetImageEncodersSize(UINT* numEncoders, UINT* size)
{
    if (!numEncoders || !size)
        return InvalidParameter;
    *numEncoders = kCount;
    *size = TotalBytes();
    return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders)
{
    // The count must match exactly and the buffer must be at least the reported size, because
    // every text is written without further bounds checks.
    if (!encoders || numEncoders != kCount || size < TotalBytes())
        return InvalidParameter;
    // The texts follow the array; ImageCodecInfo's size keeps them aligned for char16_t.
    auto* text = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(encoders) + sizeof(ImageCodecInfo) * kCount);
    // Copies one text with its terminator and moves the cursor past it. The returned pointer lies
    // inside the caller's buffer, so it is only valid while that buffer lives.
    auto put = [&text](std::u16string_view s) {
        const char16_t* start = text;
        std::memcpy(text, s.data(), s.size() * sizeof(char16_t));
        text += s.size();
        *text++ = u'\0';
        return start;
    };
    for (UINT i = 0; i < kCount; ++i) {
        const Encoder& e = kEncoders[i];
        ImageCodecInfo& info = encoders[i];
        info.Clsid = e.clsid;
        info.FormatID = e.format;
        info.CodecName = put(e.codecName);
        info.DllName = put(kDllName);
        info.FormatDescription = put(e.description);
        info.FilenameExtension = put(e.extensions);
        info.MimeType = put(e.mimeType);
        // Every entry is marked as both an encoder and a decoder.
        info.Flags = ImageCodecFlagsEncoder | ImageCodecFlagsDecoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
        info.Version = 1;
        // No byte signatures are published, so the signature pointers are null.
        info.SigCount = 0;
        info.SigSize = 0;
        info.SigPattern = nullptr;
        info.SigMask = nullptr;
    }
    return Ok;
}

}  // namespace Gdiplus

namespace qv {

// A linear search of the table; for an unknown CLSID it returns nullptr, which Image::Save reports
// as FileNotFound.
const char* PixbufSaverForEncoder(const CLSID& clsid)
{
    for (const auto& e : Gdiplus::kEncoders)
        if (e.clsid == clsid)
            return e.saver;
    return nullptr;
}

}  // namespace qv
