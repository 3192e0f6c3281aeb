// The update package extraction: any archive bytes, and nothing is ever written outside the
// target folder, not even through a folder link in it that leads out (named in any case) or a
// link left under an entry's temporary name. A package that is not put in place whole never
// brings its version file. What is written stays under the ceiling of 2 GiB, and a package whose
// directory declares more than that in all, or whose entries share their data, writes nothing.
#include "app/UpdateCheck.h"
#include "tests/fuzz/FuzzSupport.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr ZPOS64_T kCeiling = ZPOS64_T{2} << 30;

// What the package's directory declares, read here on its own: more than the ceiling in all, or
// entries whose data overlap as their local headers place them. Entries whose names are too long
// to read whole are refused by themselves and left out, as the extraction leaves them out.
struct Declared {
    bool pastCeiling = false;
    bool overlap = false;
};

Declared ReadDeclared(const fs::path& path) {
    Declared declared;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return declared;
    std::vector<std::pair<ZPOS64_T, ZPOS64_T>> spans;
    ZPOS64_T total = 0;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name - 1)
            continue;
        total += std::min(info.uncompressed_size, kCeiling + 1);
        if (total > kCeiling) declared.pastCeiling = true;
        if (info.compressed_size == 0 || unzOpenCurrentFile(zip) != UNZ_OK) continue;
        const ZPOS64_T begin = unzGetCurrentFileZStreamPos64(zip);
        unzCloseCurrentFile(zip);
        const ZPOS64_T end = info.compressed_size > ~ZPOS64_T{0} - begin ? ~ZPOS64_T{0} : begin + info.compressed_size;
        spans.emplace_back(begin, end);
    }
    unzClose(zip);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second || spans[i].first == spans[i - 1].first) declared.overlap = true;
    return declared;
}

// The bytes of the files under the folder and whether anything is there but what the harness put.
std::pair<ZPOS64_T, bool> Written(const fs::path& target) {
    ZPOS64_T bytes = 0;
    bool any = false;
    for (const auto& e : fs::recursive_directory_iterator(target)) {
        const std::string name = e.path().filename().string();
        if (e.path().parent_path() == target && (name == "Link" || name == "Start.ini.unzip")) continue;
        any = true;
        if (e.is_symlink()) continue;
        std::error_code ec;
        if (e.is_regular_file(ec)) bytes += e.file_size(ec);
    }
    return {bytes, any};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzz::FreshFolder();
    const fs::path target = dir / "install" / "target";
    fs::create_directories(target);
    fs::create_directory_symlink(dir / "install", target / "Link");
    fs::create_symlink(dir / "leak", target / "Start.ini.unzip");
    fuzz::WriteBytes(dir / "Update.zip", std::string_view(reinterpret_cast<const char*>(data), size));
    const BOOL whole = UnzipAll(CString::FromUtf8((dir / "Update.zip").string()), CString::FromUtf8(target.string()) + u"\\");
    for (const fs::path& p : {dir, dir / "install"}) {
        for (const auto& e : fs::directory_iterator(p)) {
            const std::string name = e.path().filename().string();
            if (name != "Update.zip" && name != "install" && name != "target")
                fuzz::Fail("an entry was written outside the target folder: " + e.path().string());
        }
    }
    if (!whole) {
        for (const auto& e : fs::directory_iterator(target)) {
            if (CString::FromUtf8(e.path().filename().string()).CompareNoCase(u"Start.ini") == 0)
                fuzz::Fail("a package that failed wrote its version file");
        }
    }
    const auto [bytes, any] = Written(target);
    if (bytes > kCeiling) fuzz::Fail("the package wrote more than the ceiling: " + std::to_string(bytes) + " bytes");
    const Declared declared = ReadDeclared(dir / "Update.zip");
    if (declared.pastCeiling && (whole || any)) fuzz::Fail("a package declaring more than the ceiling was written");
    if (declared.overlap && (whole || any)) fuzz::Fail("a package whose entries share their data was written");
    return 0;
}
