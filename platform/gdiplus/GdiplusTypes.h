// The value types of our GDI+ subset: status codes, colours, rectangles, units, pixel formats
// and the 5 x 5 colour matrix. Everything lives in namespace Gdiplus, as the program names it.
#pragma once

#include "platform/base/Guid.h"
#include "platform/base/WinTypes.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// Only the formats the program names. A format without alpha keeps every pixel opaque.
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat24bppRGB = 1;
constexpr PixelFormat PixelFormat32bppRGB = 2;
constexpr PixelFormat PixelFormat32bppARGB = 3;
constexpr PixelFormat PixelFormat32bppPARGB = 4;
constexpr bool IsAlphaPixelFormat(PixelFormat f) { return f == PixelFormat32bppARGB || f == PixelFormat32bppPARGB; }

class Color {
public:
    enum : ARGB {
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Transparent = 0x00FFFFFF,
    };

    Color() : m_argb(Black) {}
    Color(ARGB argb) : m_argb(argb) {}
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}

    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
    }

private:
    ARGB m_argb;
};

class Rect {
public:
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }

    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

class RectF {
public:
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }

    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};

// Rows by input channel (red, green, blue, alpha, constant), columns by output channel; a pixel
// is the row vector (r, g, b, a, 1) with channels from 0 to 1. The fifth column is not used.
struct ColorMatrix {
    REAL m[5][5];
};

enum ColorMatrixFlags {
    ColorMatrixFlagsDefault = 0,
    ColorMatrixFlagsSkipGrays = 1,
    ColorMatrixFlagsAltGray = 2,
};

enum ColorAdjustType {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
    ColorAdjustTypeCount = 5,
    ColorAdjustTypeAny = 6,
};

// Callbacks that may stop a long drawing or scaling; returning TRUE aborts.
using DrawImageAbort = BOOL (*)(void* callbackData);
using GetThumbnailImageAbort = DrawImageAbort;

}  // namespace Gdiplus
