/*
 * Looks up a GDI+ image encoder by MIME type. It asks GDI+ for the size of the encoder table,
 * fills a heap buffer with it and checks the entries in order.
 */
#include "common/EncoderClsid.h"

#include "platform/gdiplus/ImageCodec.h"

#include <memory>
#include <new>
#include <string_view>

int GetEncoderClsid(const WCHAR* format, CLSID* clsid)
{
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0)
        return -1;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer)
        return -1;
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return -1;
    // A null format counts as empty text.
    const std::u16string_view wanted = format ? format : u"";
    for (UINT j = 0; j < count; ++j) {
        if (codecs[j].MimeType && wanted == codecs[j].MimeType) {
            if (clsid)
                *clsid = codecs[j].Clsid;
            return static_cast<int>(j);
        }
    }
    return -1;
}
