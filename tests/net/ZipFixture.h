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
    int year = 2020, month = 5, day = 17, hour = 10, minute = 30, second = 0;
};

// Writes the entries stored (no compression), so that a test can find and damage their bytes.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

}  // namespace nettest
