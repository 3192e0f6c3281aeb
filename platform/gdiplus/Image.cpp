/*
 * Holds a decoded picture as an ArgbBuffer, together with its pixel format and a sticky status.
 * Loading and saving go through the qv picture functions, and StatusOf maps their results to GDI+
 * statuses. Every query first calls CheckLoaded, so an empty image answers with zeros or nullptr
 * and records InvalidParameter. Clone and GetThumbnailImage return new Bitmap objects. Save looks
 * up a gdk-pixbuf saver from the encoder CLSID, and for JPEG it reads a quality from the encoder
 * parameters.
 */
#include "platform/gdiplus/Image.h"

#include "platform/gdi/ArgbCairo.h"
#include "platform/gdiplus/Bitmap.h"
#include "platform/gdi/PixbufCodec.h"

#include <new>
#include <string_view>

namespace Gdiplus {

namespace {

constexpr int kDefaultJpegQuality = 75;

// The quality asked for, or -1 when the parameters are not ones the encoder understands.
int JpegQuality(const EncoderParameters* params)
{
    // Each parameter must be a quality with one long value from 0 to 100, and any other parameter
    // rejects the whole set. When several are given, the last one wins. For example, one parameter
    // of 90 gives 90, one of 101 gives -1, and Count 0 gives 75.
    if (!params)
        return kDefaultJpegQuality;
    int quality = kDefaultJpegQuality;
    for (UINT i = 0; i < params->Count; ++i) {
        const EncoderParameter& p = params->Parameter[i];
        if (p.Guid != EncoderQuality)
            return -1;
        if (p.Type != EncoderParameterValueTypeLong || p.NumberOfValues < 1 || !p.Value)
            return -1;
        const LONG value = *static_cast<const LONG*>(p.Value);
        if (value < 0 || value > 100)
            return -1;
        quality = value;
    }
    return quality;
}

// A write failure is reported as Win32Error, and any value not listed here falls through to
// GenericError.
Status StatusOf(qv::PictureStatus status) {
    switch (status) {
    case qv::PictureStatus::Ok: return Ok;
    case qv::PictureStatus::InvalidParameter: return InvalidParameter;
    case qv::PictureStatus::OutOfMemory: return OutOfMemory;
    case qv::PictureStatus::FileNotFound: return FileNotFound;
    case qv::PictureStatus::UnknownImageFormat: return UnknownImageFormat;
    case qv::PictureStatus::WriteFailed: return Win32Error;
    }
    return GenericError;
}

}  // namespace

Image::Image(const WCHAR* filename, BOOL)
{
    if (!filename) {
        m_lastResult = InvalidParameter;
        return;
    }
    bool hasAlpha = false;
    // The colour management flag is ignored. A loaded file is 32bppARGB when it has alpha and
    // 24bppRGB when it does not; a failed load is Undefined with empty pixels.
    m_lastResult = StatusOf(qv::LoadPictureFile(CString(filename), &m_pixels, &hasAlpha));
    m_format = m_lastResult == Ok ? (hasAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB) : PixelFormatUndefined;
}

Image::Image(qv::ArgbBuffer pixels, PixelFormat format, Status status)
    : m_pixels(std::move(pixels)), m_format(format), m_lastResult(status)
{
}

Image::~Image() = default;

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    return new (std::nothrow) Image(filename, useEmbeddedColorManagement);
}

Status Image::SetStatus(Status status) const
{
    if (status != Ok)
        m_lastResult = status;
    return status;
}

// Besides answering, this records InvalidParameter, so GetWidth on an empty image returns 0 and
// leaves that failure for GetLastStatus to report.
bool Image::CheckLoaded() const
{
    if (!m_pixels.IsEmpty())
        return true;
    SetStatus(InvalidParameter);
    return false;
}

Image* Image::Clone() const
{
    if (!CheckLoaded())
        return nullptr;
    // Returns nullptr both for an empty image and when allocation fails.
    return new (std::nothrow) Bitmap(m_pixels, m_format);
}

Image* Image::GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, GetThumbnailImageAbort callback,
                                void* callbackData)
{
    if (!CheckLoaded())
        return nullptr;
    if (callback && callback(callbackData)) {
        SetStatus(Aborted);
        return nullptr;
    }
    qv::ArgbBuffer scaled;
    // Each side is checked against kMaxSide before the cast, so a large UINT cannot become a
    // negative int. A failed scale is also reported as InvalidParameter.
    if (thumbWidth > static_cast<UINT>(qv::ArgbBuffer::kMaxSide) ||
        thumbHeight > static_cast<UINT>(qv::ArgbBuffer::kMaxSide) ||
        !qv::ScaleArgbBuffer(m_pixels, static_cast<int>(thumbWidth), static_cast<int>(thumbHeight), &scaled)) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    // The thumbnail keeps the source's pixel format even though its pixels are rescaled.
    return new (std::nothrow) Bitmap(std::move(scaled), m_format);
}

UINT Image::GetWidth() const { return CheckLoaded() ? static_cast<UINT>(m_pixels.width) : 0; }

UINT Image::GetHeight() const { return CheckLoaded() ? static_cast<UINT>(m_pixels.height) : 0; }

PixelFormat Image::GetPixelFormat() const { return CheckLoaded() ? m_format : PixelFormatUndefined; }

Status Image::GetLastStatus() const
{
    const Status last = m_lastResult;
    m_lastResult = Ok;
    return last;
}

Status Image::Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams)
{
    // CheckLoaded has already recorded the failure, so there is no SetStatus here.
    if (!CheckLoaded())
        return InvalidParameter;
    if (!filename || !clsidEncoder)
        return SetStatus(InvalidParameter);
    const char* saver = qv::PixbufSaverForEncoder(*clsidEncoder);
    // An encoder CLSID missing from the built-in table is reported as FileNotFound.
    if (!saver)
        return SetStatus(FileNotFound);
    int quality = kDefaultJpegQuality;
    // Only the JPEG saver reads parameters. Every other saver rejects a non-empty parameter list
    // and is passed the default quality.
    if (std::string_view(saver) == "jpeg") {
        quality = JpegQuality(encoderParams);
        if (quality < 0)
            return SetStatus(InvalidParameter);
    } else if (encoderParams && encoderParams->Count > 0) {
        return SetStatus(InvalidParameter);
    }
    return SetStatus(StatusOf(qv::SavePictureFile(m_pixels, CString(filename), saver, quality)));
}

}  // namespace Gdiplus
