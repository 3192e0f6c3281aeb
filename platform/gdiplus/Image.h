// Gdiplus::Image: a picture loaded from a file, with its size, thumbnails, copies and saving.
// The pixels live in an ArgbBuffer (the cairo ARGB32 layout), so drawing one is a blit.
//
// An image that failed to load is empty: its size is 0 x 0, GetLastStatus gives the failure once,
// and every later call on it answers InvalidParameter. GetLastStatus returns the last failure and
// then forgets it, as the program expects of GDI+.
//
// Thread-safety: one image belongs to one thread at a time; different images are independent.
#pragma once

#include "platform/gdi/ArgbBuffer.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/ImageCodec.h"

namespace Gdiplus {

class Image {
public:
    // The file is a Windows-style path; its format is read from its content.
    explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual Image* Clone() const;
    // A copy stretched to exactly thumbWidth x thumbHeight (the aspect ratio is not kept).
    Image* GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, GetThumbnailImageAbort callback = nullptr,
                             void* callbackData = nullptr);
    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const;
    Status GetLastStatus() const;
    // Encodes with the encoder found through GetImageEncoders; the JPEG encoder takes
    // EncoderQuality (0..100, 75 when not given).
    Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = nullptr);

    // For the platform's drawing code: the pixels, empty for an image that failed to load.
    const qv::ArgbBuffer& Pixels() const { return m_pixels; }

protected:
    friend class Graphics;

    Image(qv::ArgbBuffer pixels, PixelFormat format, Status status);
    Status SetStatus(Status status) const;
    // The answer of a call on an empty image.
    bool CheckLoaded() const;

    qv::ArgbBuffer m_pixels;
    PixelFormat m_format = PixelFormatUndefined;
    mutable Status m_lastResult = Ok;
};

}  // namespace Gdiplus
