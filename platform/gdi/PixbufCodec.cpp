/*
 * Loads picture files into premultiplied ARGB buffers and writes such buffers back out, both
 * through gdk-pixbuf. Loading goes in a fixed order: resolve the path, cap the file size, read the
 * bytes and check the declared format and size with ReadPictureHeader and IsPictureSizeAllowed,
 * then decode the whole file and check the decoded size again, then copy the rows. Saving works
 * the other way round: unpremultiplied rows are written into a fresh RGB or RGBA pixbuf, which is
 * handed to the named saver. GObjectUnref and ErrorHolder release the pixbuf and any GError on
 * every return path.
 */
#include "platform/gdi/PixbufCodec.h"

#include "platform/gdi/PictureHeader.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/TextEncoding.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace qv {

namespace {

struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, GObjectUnref>;

// Frees the GError a gdk-pixbuf call may have set, so early returns need no cleanup of their own.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
};

}  // namespace

// The outputs are cleared first, so every failure leaves an empty buffer and hasAlpha false.
PictureStatus LoadPictureFile(const CString& path, ArgbBuffer* pixels, bool* hasAlpha)
{
    *pixels = ArgbBuffer();
    *hasAlpha = false;
    const std::string native = ResolvePath(path);
    std::error_code ec;
    if (native.empty() || !std::filesystem::is_regular_file(native, ec))
        return PictureStatus::FileNotFound;

    // Our own look at the header first: nothing is handed to a decoder (not even its header
    // reader) that declares more pixels than we allow.
    constexpr std::uintmax_t kMaxFileBytes = 256u * 1024 * 1024;
    // On error file_size returns the largest uintmax_t, which passes the limit test; ec then turns
    // that case into FileNotFound instead of OutOfMemory.
    if (std::filesystem::file_size(native, ec) > kMaxFileBytes || ec)
        return ec ? PictureStatus::FileNotFound : PictureStatus::OutOfMemory;
    std::string bytes;
    if (!ReadFileBytes(native, bytes))
        return PictureStatus::FileNotFound;
    const PictureHeader header = ReadPictureHeader(bytes);
    // A header the reader could not size, or one declaring a zero or negative side, is treated as
    // an unknown format, not as a size problem.
    if (header.format.empty() || !header.sized || header.width <= 0 || header.height <= 0)
        return PictureStatus::UnknownImageFormat;
    if (!IsPictureSizeAllowed(header))
        return PictureStatus::OutOfMemory;

    // The whole-file decoder (not the progressive one, which takes a cut file for a whole one).
    ErrorHolder err;
    PixbufPtr pixbuf(gdk_pixbuf_new_from_file(native.c_str(), &err.error));
    if (!pixbuf || err.error)
        return PictureStatus::UnknownImageFormat;
    // The limit is checked again on the size the decoder produced, because that size, not the
    // declared one, is what gets copied into the buffer.
    if (!IsPictureSizeAllowed({header.format, gdk_pixbuf_get_width(pixbuf.get()), gdk_pixbuf_get_height(pixbuf.get()), true}))
        return PictureStatus::OutOfMemory;
    if (gdk_pixbuf_get_colorspace(pixbuf.get()) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8)
        return PictureStatus::UnknownImageFormat;

    const int w = gdk_pixbuf_get_width(pixbuf.get());
    const int h = gdk_pixbuf_get_height(pixbuf.get());
    const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf.get());
    // The copy loop reads R, G, B at p[0..2] and alpha at p[3], so it needs 3 channels without
    // alpha or 4 with alpha; any other layout is refused.
    if ((channels != 3 && channels != 4) || (channels == 4) != alpha)
        return PictureStatus::UnknownImageFormat;
    if (!pixels->Allocate(w, h))
        return PictureStatus::OutOfMemory;

    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf.get());
    for (int y = 0; y < h; ++y) {
        // The row start is computed in size_t, and rowstride is used rather than w * channels
        // because gdk-pixbuf may pad rows.
        const guchar* p = src + static_cast<std::size_t>(y) * rowstride;
        std::uint32_t* out = pixels->Row(y);
        for (int x = 0; x < w; ++x, p += channels) {
            const std::uint32_t a = alpha ? p[3] : 255;
            // Each pixel is packed as 0xAARRGGBB (no alpha means 255), so (10, 20, 30) becomes
            // 0xFF0A141E before PremultiplyArgb.
            out[x] = PremultiplyArgb((a << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
        }
    }
    *hasAlpha = alpha;
    return PictureStatus::Ok;
}

PictureStatus SavePictureFile(const ArgbBuffer& pixels, const CString& path, const char* saver, int jpegQuality)
{
    if (pixels.IsEmpty() || !saver)
        return PictureStatus::InvalidParameter;
    // Only the png saver gets an alpha channel; for other savers the pixbuf has 3 channels and the
    // alpha in the buffer is dropped.
    const bool keepAlpha = std::string(saver) == "png";
    PixbufPtr pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, keepAlpha, 8, pixels.width, pixels.height));
    if (!pixbuf)
        return PictureStatus::OutOfMemory;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf.get());
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf.get());
    guchar* dst = gdk_pixbuf_get_pixels(pixbuf.get());
    for (int y = 0; y < pixels.height; ++y) {
        guchar* p = dst + static_cast<std::size_t>(y) * rowstride;
        const std::uint32_t* in = pixels.Row(y);
        for (int x = 0; x < pixels.width; ++x, p += channels) {
            // The buffer holds premultiplied pixels, as LoadPictureFile fills it, so they are
            // unpremultiplied before the straight RGB(A) bytes are written.
            const std::uint32_t argb = UnpremultiplyArgb(in[x]);
            p[0] = static_cast<guchar>(argb >> 16);
            p[1] = static_cast<guchar>(argb >> 8);
            p[2] = static_cast<guchar>(argb);
            if (keepAlpha)
                p[3] = static_cast<guchar>(argb >> 24);
        }
    }

    const std::string native = ResolvePath(path);
    ErrorHolder err;
    gboolean saved = FALSE;
    // gdk_pixbuf_save takes options as string key/value pairs ended by nullptr, so the quality
    // number is turned into text first.
    if (std::string(saver) == "jpeg") {
        const std::string quality = std::to_string(jpegQuality);
        saved = gdk_pixbuf_save(pixbuf.get(), native.c_str(), saver, &err.error, "quality", quality.c_str(), nullptr);
    } else {
        saved = gdk_pixbuf_save(pixbuf.get(), native.c_str(), saver, &err.error, nullptr);
    }
    // The GError text is not passed on; every saver failure becomes WriteFailed, and ErrorHolder
    // frees the error.
    return saved ? PictureStatus::Ok : PictureStatus::WriteFailed;
}

}  // namespace qv
