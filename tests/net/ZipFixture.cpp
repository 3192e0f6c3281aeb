/*
 * Writes test zip archives with minizip, then patches raw header bytes of a written archive in
 * place. WriteZip sets each entry's date, UTF-8 name flag, optional Unix mode and storage method.
 * ShareEntryData, DeclareEntrySize and DeclareEntryCrc each read the whole file into memory and
 * locate the entry's central directory header by signature and exact name. Size and checksum also
 * patch the entry's local header. Each then overwrites a four-byte little-endian field and writes
 * the file back, so they need an archive whose headers use the standard layout that WriteZip
 * produces.
 */
#include "tests/net/ZipFixture.h"

#include <minizip/zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nettest {

void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("cannot create " + path.string());
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = static_cast<uInt>(e.year);
        // The zip date structure counts months from 0, so the default month 5 is stored as 4.
        info.tmz_date.tm_mon = static_cast<uInt>(e.month - 1);
        info.tmz_date.tm_mday = static_cast<uInt>(e.day);
        info.tmz_date.tm_hour = static_cast<uInt>(e.hour);
        info.tmz_date.tm_min = static_cast<uInt>(e.minute);
        info.tmz_date.tm_sec = static_cast<uInt>(e.second);
        // Bit 11 of the general purpose flags marks the stored name as UTF-8.
        const uLong flags = e.utf8Name ? (1u << 11) : 0;
        uLong madeBy = 0;
        if (e.unixMode != 0) {
            // Without file-type bits (mask 0170000), the regular-file type 0100000 is added, so
            // 0644 becomes 0100644. The mode then goes into the upper 16 bits of the external
            // attributes, where Unix readers look for it.
            const unsigned mode = (e.unixMode & 0170000) ? e.unixMode : (e.unixMode | 0100000);
            info.external_fa = static_cast<uLong>(mode) << 16;
            madeBy = (3u << 8) | 20u;  // Unix, format 2.0
        }
        // Method 0 at level 0 stores the bytes unchanged, so the patch functions and tests can
        // find them; deflated entries use the best compression level. The version-made-by and
        // flags computed above are passed here.
        if (zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    e.deflated ? Z_DEFLATED : 0, e.deflated ? Z_BEST_COMPRESSION : 0, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, flags, 0) != ZIP_OK)
            throw std::runtime_error("cannot add " + e.name);
        // Empty content, as for a folder entry, writes no data but still produces both headers.
        if (!e.content.empty())
            zipWriteInFileInZip(zip, e.content.data(), static_cast<unsigned>(e.content.size()));
        zipCloseFileInZip(zip);
    }
    // zipClose writes the central directory; the patch functions search for its "PK\1\2" headers,
    // so they only work on a closed archive.
    zipClose(zip, nullptr);
}

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads a field little-endian by starting at its highest byte: bytes 0x34 0x12 give 0x1234. The
// caller must keep at + bytes inside b.
unsigned Little(const std::string& b, std::size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Always writes four bytes, lowest first, so it only suits 32-bit fields.
void PutLittle(std::string& b, std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Where the header with the signature (local "PK\3\4" or directory "PK\1\2") of the named entry
// starts; its name is at nameAt and its name length at lengthAt.
std::size_t FindHeader(const std::string& b, const char* signature, std::size_t lengthAt, std::size_t nameAt,
                       const std::string& name) {
    // Scans every occurrence of the signature, including ones that happen to lie inside entry
    // data. It accepts the first whose name-length field equals the name's size and whose name
    // bytes match. The bound check keeps compare inside the buffer.
    for (std::size_t at = b.find(signature); at != std::string::npos; at = b.find(signature, at + 1)) {
        if (at + nameAt + name.size() <= b.size() && Little(b, at + lengthAt, 2) == name.size() &&
            b.compare(at + nameAt, name.size(), name) == 0)
            return at;
    }
    // Throwing here rather than returning npos stops a patch from being written at a bogus offset.
    throw std::runtime_error("no header for " + name);
}

}  // namespace

void ShareEntryData(const std::filesystem::path& path, const std::string& entry, const std::string& other) {
    std::string b = ReadAll(path);
    // In a central directory header the name length is at offset 28 and the name at 46; the local
    // header offset is at 42.
    const std::size_t from = FindHeader(b, "PK\x01\x02", 28, 46, entry);
    const std::size_t to = FindHeader(b, "PK\x01\x02", 28, 46, other);
    // Copying other's local header offset into entry's directory record makes both directory
    // records lead to other's local header and data.
    PutLittle(b, from + 42, Little(b, to + 42, 4));
    WriteAll(path, b);
}

void DeclareEntrySize(const std::filesystem::path& path, const std::string& entry, unsigned size) {
    std::string b = ReadAll(path);
    // The uncompressed size sits at offset 24 in the directory header and at 22 in the local
    // header; both are changed so neither header contradicts the other.
    PutLittle(b, FindHeader(b, "PK\x01\x02", 28, 46, entry) + 24, size);
    PutLittle(b, FindHeader(b, "PK\x03\x04", 26, 30, entry) + 22, size);
    WriteAll(path, b);
}

void DeclareEntryCrc(const std::filesystem::path& path, const std::string& entry, unsigned crc) {
    std::string b = ReadAll(path);
    // The CRC-32 sits at offset 16 in the directory header and at 14 in the local header.
    PutLittle(b, FindHeader(b, "PK\x01\x02", 28, 46, entry) + 16, crc);
    PutLittle(b, FindHeader(b, "PK\x03\x04", 26, 30, entry) + 14, crc);
    WriteAll(path, b);
}

}  // namespace nettest
