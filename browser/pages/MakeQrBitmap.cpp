/*
 * Encodes a text as a QR symbol with libqrencode, paints each dark module as an 8 x 8 blue block
 * on a white 24-bit pixel array, and writes a BMP header and the pixels to a name taken from
 * CBrowseFolder::TempFileName. PutLe16 and PutLe32 write the header's little-endian fields. Once a
 * name has been taken, every failure deletes it through RemoveQrBitmap, together with the empty
 * ".tmp" file the name came from.
 */
#include "browser/pages/MakeQrBitmap.h"

#include "common/CBrowseFolder.h"
#include "platform/sys/FileSystem.h"

#include <qrencode.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kModulePixels = 8;

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrCodeHolder = std::unique_ptr<QRcode, QrCodeDeleter>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The 8-bit text of the symbol. Text within one byte a character goes in as those bytes, as the
// C runtime's conversion gives them; text with wider characters (Chinese) as UTF-8, which QR
// readers recognise, where a code page conversion would lose them or depend on the machine.
std::string QrBytes(const CString& text) {
    bool narrow = true;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] > 0xFF) narrow = false;
    if (!narrow) return text.ToUtf8();
    std::string bytes;
    for (int i = 0; i < text.GetLength(); ++i) bytes += static_cast<char>(text[i]);
    return bytes;
}

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

}  // namespace

CString MakeQrBitmap(CString text) {
    if (text.IsEmpty()) return CString();
    const std::string bytes = QrBytes(text);
    // QRcode_encodeString reads a C string, so a zero byte would cut the text short; such a text
    // gets no picture.
    if (bytes.find('\0') != std::string::npos) return CString();
    // Version 0 lets the library pick the smallest symbol that holds the bytes at level H.
    QrCodeHolder code(QRcode_encodeString(bytes.c_str(), 0, QR_ECLEVEL_H, QR_MODE_8, 1));
    if (!code) return CString();  // longer than the largest symbol holds at level H

    const int modules = code->width;
    const int side = kModulePixels * modules;
    // BMP rows are padded to 4 bytes; 21 modules give side 168, and 168 * 3 = 504 bytes a row.
    const int rowBytes = (side * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes) * static_cast<std::uint32_t>(side);
    std::vector<std::uint8_t> pixels(pixelBytes, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const unsigned char module = code->data[(y / kModulePixels) * modules + x / kModulePixels];
            // The lowest bit of a module byte from the library marks it dark; light modules keep
            // the white fill.
            if ((module & 1) == 0) continue;
            std::uint8_t* p = &pixels[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = 255;  // blue, green, red
            p[1] = 0;
            p[2] = 0;
        }
    }

    std::vector<std::uint8_t> header;
    // The "BM" signature, the file size and two reserved words, then the pixels at offset 54: the
    // 14-byte file header plus the 40-byte info header.
    PutLe16(header, 0x4D42);
    PutLe32(header, 54 + pixelBytes);
    PutLe16(header, 0);
    PutLe16(header, 0);
    PutLe32(header, 54);
    PutLe32(header, 40);
    PutLe32(header, static_cast<std::uint32_t>(side));
    PutLe32(header, static_cast<std::uint32_t>(-side));  // negative height: rows top-down
    PutLe16(header, 1);
    PutLe16(header, 24);
    for (int i = 0; i < 6; ++i) PutLe32(header, 0);

    const CString path = CBrowseFolder::TempFileName(u"bmp");
    if (path.IsEmpty()) return CString();
    std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path, u"wb"));
    if (!file) {
        RemoveQrBitmap(path);
        return CString();
    }
    const bool written = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size() &&
                         std::fwrite(pixels.data(), 1, pixels.size(), file.get()) == pixels.size();
    // release keeps the deleter from closing the file a second time; the close result counts
    // because buffered bytes are written there.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        RemoveQrBitmap(path);
        return CString();
    }
    return path;
}

void RemoveQrBitmap(const CString& path) {
    if (path.IsEmpty()) return;
    ::DeleteFile(path);
    const int dot = path.ReverseFind(u'.');
    // The backslash check ignores dots in folder names: "C:\Temp\AB12.bmp" also deletes
    // "C:\Temp\AB12.tmp".
    if (dot > path.ReverseFind(u'\\')) ::DeleteFile(path.Left(dot) + u".tmp");
}
