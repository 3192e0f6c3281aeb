// A device-independent bitmap held in memory: header, palette and pixel rows in one buffer, in
// the layout of a packed DIB (rows bottom-up, padded to 32 bits). It can be drawn on a DC,
// captured from one, recoloured through its palette and saved as a BMP file.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiDefs.h"

class CCeXDib {
public:
    CCeXDib();
    virtual ~CCeXDib();
    CCeXDib(const CCeXDib&) = delete;
    CCeXDib& operator=(const CCeXDib&) = delete;

    // A new bitmap of that size and depth, pixels and palette zero; NULL when the buffer cannot
    // be had (nothing is kept then).
    HANDLE Create(DWORD width, DWORD height, WORD bitsPerPixel);
    void Free();
    void Clone(const CCeXDib& src);

    // Sizes in bytes.
    DWORD GetSize() const;
    DWORD GetPaletteSize() const { return static_cast<DWORD>(m_nColors) * sizeof(RGBQUAD); }
    BYTE* GetBits() const;
    DWORD GetWidth() const { return static_cast<DWORD>(m_bi.biWidth); }
    DWORD GetHeight() const { return static_cast<DWORD>(m_bi.biHeight); }
    DWORD GetLineWidth() const { return static_cast<DWORD>(m_LineWidth); }
    WORD GetBitCount() const { return m_bi.biBitCount; }
    WORD GetNumColors() const { return m_nColors; }

    void Clear(BYTE value = 0);
    // y = 0 is the top row. Only bitmaps with a palette have indexes.
    void SetPixelIndex(long x, long y, BYTE index);
    void SetPaletteIndex(BYTE index, BYTE red, BYTE green, BYTE blue);
    void SetGrayPalette();
    // Moves every palette entry percent (at most 100) of the way towards colour.
    void BlendPalette(COLORREF colour, UINT percent);

    // Copies the pixels to dc at (x, y), at their own size.
    void Draw(HDC dc, long x, long y);
    // Copies the bitmap-sized area of dc at (x, y) into the drawing section; the buffer's pixels
    // stay as they are.
    void CaptureFromDC(HDC dc, long x, long y);
    // A BMP file: file header, then the buffer. FALSE for an empty path or bitmap, or a file
    // that cannot be written.
    BOOL Save(LPCWSTR path) const;

private:
    BYTE* Palette() const { return m_pDib ? m_pDib + m_bi.biSize : nullptr; }
    bool MakeSection(HDC dc);

    BYTE* m_pDib = nullptr;       // header, palette, pixels
    BITMAPINFOHEADER m_bi;        // copy of the buffer's header; all zero when empty
    int m_LineWidth = 0;          // bytes per row
    WORD m_nColors = 0;           // palette entries
    HBITMAP m_hBitmap = nullptr;  // the DIB section drawn from
    HDC m_hMemDC = nullptr;
    void* m_lpBits = nullptr;     // the section's pixels
};
