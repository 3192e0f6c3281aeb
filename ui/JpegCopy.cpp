#include "ui/JpegCopy.h"

#include "common/EncoderClsid.h"
#include "common/StringHelpers.h"
#include "platform/gdiplus/Gdiplus.h"

CString SaveImageAsJpeg(Gdiplus::Image* image, CString path, BOOL* saved) {
    StripTrailing(path, u".jpg", FALSE);
    path += u".jpg";
    if (saved) *saved = FALSE;
    CLSID clsid{};
    if (!image || GetEncoderClsid(u"image/jpeg", &clsid) < 0) return path;
    ULONG quality = 100;
    Gdiplus::EncoderParameters params{};
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].Value = &quality;
    const Gdiplus::Status status = image->Save(path.GetString(), &clsid, &params);
    if (saved) *saved = status == Gdiplus::Ok;
    return path;
}
