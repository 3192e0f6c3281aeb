/*
 * Builds, edits, draws and saves a bitmap kept as one buffer of header, palette and bottom-up
 * pixel rows. Create allocates the buffer and copies its header into m_bi, which the size and
 * pixel accessors read, while the setters write straight into the buffer. Draw and CaptureFromDC
 * make a DIB section from the buffer on first use and keep it until Free.
 */
#include "common/CCeXDib.h"

#include "platform/gdi/GdiApi.h"
#include "platform/sys/CFile.h"

#include <algorithm>
#include <cstring>
#include <new>

// The buffer is a packed DIB as files and the system lay it out.
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4, "packed DIB layout");

namespace {

// Only 1-, 4- and 8-bit bitmaps get a palette; at any other depth the index and palette setters do
// nothing.
WORD PaletteCount(WORD bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Writes value low byte first, as the BMP file header stores its numbers.
void PutLE(BYTE* p, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

namespace {

// The header of no bitmap: every field zero.
BITMAPINFOHEADER EmptyHeader() {
    BITMAPINFOHEADER h;
    h.biSize = 0;
    h.biPlanes = 0;
    return h;
}

}  // namespace

CCeXDib::CCeXDib() : m_bi(EmptyHeader()) {}

CCeXDib::~CCeXDib() { Free(); }

void CCeXDib::Free() {
    // The memory DC goes before the bitmap selected into it; afterwards the object is empty, so a
    // second Free does nothing.
    if (m_hMemDC) ::DeleteDC(m_hMemDC);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    delete[] m_pDib;
    m_hMemDC = nullptr;
    m_hBitmap = nullptr;
    m_lpBits = nullptr;
    m_pDib = nullptr;
    m_bi = EmptyHeader();
    m_LineWidth = 0;
    m_nColors = 0;
}

HANDLE CCeXDib::Create(DWORD width, DWORD height, WORD bitsPerPixel) {
    Free();
    // Bits per row rounded up to a multiple of 32, as bytes, in 64 bits so width times depth
    // cannot overflow: width 10 at 4 bits gives (40 + 31) / 32 * 4 = 8.
    const unsigned long long lineWidth = (static_cast<unsigned long long>(width) * bitsPerPixel + 31) / 32 * 4;
    const unsigned long long imageSize = lineWidth * height;
    const WORD colours = PaletteCount(bitsPerPixel);
    // With 16 palette entries and height 3 that is 40 + 64 + 24 = 128 bytes.
    const unsigned long long total = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) + imageSize;
    // A header field holds the image size in 32 bits and the width and height as signed values.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || total > 0x7FFFFFFF) return nullptr;
    BYTE* buffer = new (std::nothrow) BYTE[total]();
    if (!buffer) return nullptr;

    m_nColors = colours;
    m_LineWidth = static_cast<int>(lineWidth);
    m_bi.biSize = sizeof(BITMAPINFOHEADER);
    m_bi.biWidth = static_cast<LONG>(width);
    m_bi.biHeight = static_cast<LONG>(height);
    m_bi.biPlanes = 1;
    m_bi.biBitCount = bitsPerPixel;
    m_bi.biCompression = BI_RGB;
    m_bi.biSizeImage = static_cast<DWORD>(imageSize);
    m_pDib = buffer;
    std::memcpy(m_pDib, &m_bi, sizeof(m_bi));
    return m_pDib;
}

DWORD CCeXDib::GetSize() const { return m_bi.biSize + GetPaletteSize() + m_bi.biSizeImage; }

BYTE* CCeXDib::GetBits() const { return m_pDib ? m_pDib + m_bi.biSize + GetPaletteSize() : nullptr; }

void CCeXDib::Clone(const CCeXDib& src) {
    if (&src == this) return;
    if (!Create(src.GetWidth(), src.GetHeight(), src.GetBitCount())) return;
    // Create gave both objects the same header, so GetSize also measures src's buffer and the copy
    // takes palette and pixels.
    if (src.m_pDib) std::memcpy(m_pDib, src.m_pDib, GetSize());
}

void CCeXDib::Clear(BYTE value) {
    if (m_pDib) std::memset(GetBits(), value, m_bi.biSizeImage);
}

void CCeXDib::SetPixelIndex(long x, long y, BYTE index) {
    if (!m_pDib || m_nColors == 0 || x < 0 || y < 0 || x >= m_bi.biWidth || y >= m_bi.biHeight) return;
    // Rows are stored bottom-up: y = 0 is the last row in the buffer.
    BYTE* row = GetBits() + static_cast<size_t>(m_bi.biHeight - y - 1) * static_cast<size_t>(m_LineWidth);
    if (m_bi.biBitCount == 8) {
        row[x] = index;
        return;
    }
    // Below 8 bits several pixels share a byte; a whole byte per pixel would run past the row.
    const int bpp = m_bi.biBitCount;
    const int perByte = 8 / bpp;
    // The leftmost pixel takes the high bits: at 4 bits x = 4 gives shift 4, mask 0xF0, and x = 5
    // gives shift 0, mask 0x0F, both in byte 2.
    const int shift = 8 - bpp * (static_cast<int>(x % perByte) + 1);
    const int mask = ((1 << bpp) - 1) << shift;
    BYTE& b = row[x / perByte];
    b = static_cast<BYTE>((b & ~mask) | ((index << shift) & mask));
}

void CCeXDib::SetPaletteIndex(BYTE index, BYTE red, BYTE green, BYTE blue) {
    if (!m_pDib || index >= m_nColors) return;
    BYTE* entry = Palette() + index * sizeof(RGBQUAD);
    // Entries are stored blue, green, red, then a zero byte.
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

void CCeXDib::SetGrayPalette() {
    if (!m_pDib || m_nColors == 0) return;
    for (int i = 0; i < m_nColors; ++i) {
        const BYTE grey = static_cast<BYTE>(i);
        SetPaletteIndex(static_cast<BYTE>(i), grey, grey, grey);
    }
    SetPaletteIndex(0, 0, 0, 0);
    SetPaletteIndex(static_cast<BYTE>(m_nColors - 1), 255, 255, 255);
}

void CCeXDib::BlendPalette(COLORREF colour, UINT percent) {
    if (!m_pDib || m_nColors == 0) return;
    percent = std::min(percent, 100u);
    const UINT red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    auto blend = [percent](BYTE old, UINT target) {
        // Truncating integer arithmetic: percent 25 moves 200 towards 0 to (200 * 75) / 100 = 150.
        return static_cast<BYTE>((old * (100 - percent) + target * percent) / 100);
    };
    for (int i = 0; i < m_nColors; ++i) {
        BYTE* entry = Palette() + i * sizeof(RGBQUAD);
        entry[0] = blend(entry[0], blue);
        entry[1] = blend(entry[1], green);
        entry[2] = blend(entry[2], red);
    }
}

bool CCeXDib::MakeSection(HDC dc) {
    // The section is made once, from the header and palette the buffer holds at that moment, and
    // kept until Free.
    if (m_hBitmap) return true;
    if (!m_pDib) return false;
    m_hBitmap = ::CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(m_pDib), DIB_RGB_COLORS, &m_lpBits,
                                   nullptr, 0);
    return m_hBitmap != nullptr;
}

void CCeXDib::Draw(HDC dc, long x, long y) {
    if (!MakeSection(dc)) return;
    // The buffer's pixels are copied into the section on every call, so edits since the last draw
    // show.
    std::memcpy(m_lpBits, GetBits(), m_bi.biSizeImage);
    if (!m_hMemDC) {
        m_hMemDC = ::CreateCompatibleDC(dc);
        if (!m_hMemDC) return;
        ::SelectObject(m_hMemDC, m_hBitmap);
    }
    ::BitBlt(dc, x, y, m_bi.biWidth, m_bi.biHeight, m_hMemDC, 0, 0, SRCCOPY);
}

void CCeXDib::CaptureFromDC(HDC dc, long x, long y) {
    if (!MakeSection(dc)) return;
    HDC capture = ::CreateCompatibleDC(dc);
    if (!capture) return;
    HGDIOBJ old = ::SelectObject(capture, m_hBitmap);
    ::BitBlt(capture, 0, 0, m_bi.biWidth, m_bi.biHeight, dc, x, y, SRCCOPY);
    ::SelectObject(capture, old);
    ::DeleteDC(capture);
}

BOOL CCeXDib::Save(LPCWSTR path) const {
    if (!path || !*path || !m_pDib) return FALSE;
    BYTE header[14] = {};
    // File type, then the file size (header plus buffer) at byte 2 and the pixels' offset at byte
    // 10; the bytes between stay zero.
    PutLE(header, 0x4D42, 2);
    PutLE(header + 2, GetSize() + 14, 4);
    PutLE(header + 10, m_bi.biSize + GetPaletteSize() + 14, 4);
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) return FALSE;
    try {
        file.Write(header, sizeof(header));
        file.Write(m_pDib, GetSize());
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}
