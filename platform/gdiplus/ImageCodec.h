// Image encoders and their parameters: the list the program searches by MIME type to find the
// encoder it saves with, and the JPEG quality parameter.
#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

// Flags of ImageCodecInfo::Flags.
constexpr DWORD ImageCodecFlagsEncoder = 0x00000001;
constexpr DWORD ImageCodecFlagsDecoder = 0x00000002;
constexpr DWORD ImageCodecFlagsSupportBitmap = 0x00000004;
constexpr DWORD ImageCodecFlagsBuiltin = 0x00010000;

struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

enum EncoderParameterValueType {
    EncoderParameterValueTypeByte = 1,
    EncoderParameterValueTypeASCII = 2,
    EncoderParameterValueTypeShort = 3,
    EncoderParameterValueTypeLong = 4,
    EncoderParameterValueTypeRational = 5,
    EncoderParameterValueTypeLongRange = 6,
    EncoderParameterValueTypeUndefined = 7,
    EncoderParameterValueTypeRationalRange = 8,
};

struct EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};

// A counted array: callers allocate room for Count parameters.
struct EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};

// JPEG quality, one long value from 0 to 100.
extern const GUID EncoderQuality;

// The number of encoders and the bytes GetImageEncoders needs: the ImageCodecInfo array followed
// by the texts its members point to.
Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
// Fills a caller's buffer of at least that size; the texts live inside the buffer.
Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

}  // namespace Gdiplus

namespace qv {

// The gdk-pixbuf saver ("jpeg", "png", "bmp") behind an encoder CLSID, or nullptr.
const char* PixbufSaverForEncoder(const CLSID& clsid);

}  // namespace qv
