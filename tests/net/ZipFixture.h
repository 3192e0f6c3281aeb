// Real zip archives written by the tests with minizip.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nettest {

struct ZipEntry {
    std::string name;     // as stored
    std::string content;  // empty with a name ending in "/" for a folder entry
    bool utf8Name = false;
    // Unix mode of the entry (version made by Unix); 0: an entry without one, as from Windows.
    // Without file type bits it is a regular file.
    unsigned unixMode = 0;
    int year = 2020, month = 5, day = 17, hour = 10, minute = 30, second = 0;
    bool deflated = false;  // compressed, as packages usually are; else stored
};

// Writes the entries stored (no compression, unless an entry asks for it), so that a test can
// find and damage their bytes.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

// Hostile packages made from written ones. Points the directory record of entry at the data of
// other (same name length, same content), so that both read the same bytes.
void ShareEntryData(const std::filesystem::path& path, const std::string& entry, const std::string& other);
// Gives the entry another uncompressed size in both its headers (below 4 GiB).
void DeclareEntrySize(const std::filesystem::path& path, const std::string& entry, unsigned size);
// Gives the entry another checksum in both its headers.
void DeclareEntryCrc(const std::filesystem::path& path, const std::string& entry, unsigned crc);

}  // namespace nettest
