/*
 * Turns a zip file into a map from part name to unpacked bytes, and writes such a map back out.
 * Reading walks the central directory with the unz calls behind Zip() and counts unpacked bytes
 * per part and across the package while they arrive. Writing puts [Content_Types].xml first into a
 * sibling ".part" file and renames that file over the target only after the whole archive has
 * closed. ResolvePartTarget and RelsPartName map relationship targets and part names to package
 * keys.
 */
#include "platform/office/OfficeZip.h"

#include "platform/office/ZipLibrary.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace qv::office {

namespace {

// Closes the archive on every return path of ReadPackage; a failed open leaves file null, and
// nothing is closed.
struct UnzipCloser {
    unzFile file;
    ~UnzipCloser() {
        if (file) Zip().unzClose(file);
    }
};

// total is shared across all parts of one package, so the package limit counts every part read so
// far. The limits are checked after each 64 KiB chunk; a part of exactly 64 MiB passes, and one
// byte more fails.
bool ReadCurrent(unzFile zip, const std::string& name, std::string& out, std::size_t& total, std::string& error) {
    if (Zip().unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "damaged part " + name;
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const int n = Zip().unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            Zip().unzCloseCurrentFile(zip);
            error = "damaged part " + name;
            return false;
        }
        if (n == 0) break;
        out.append(buffer.data(), static_cast<std::size_t>(n));
        total += static_cast<std::size_t>(n);
        if (out.size() > kMaxPartBytes || total > kMaxPackageBytes) {
            Zip().unzCloseCurrentFile(zip);
            error = "part " + name + " unpacks beyond the size limit";
            return false;
        }
    }
    // A CRC mismatch is reported when the part is closed.
    if (Zip().unzCloseCurrentFile(zip) != UNZ_OK) {
        error = "damaged part " + name;
        return false;
    }
    return true;
}

}  // namespace

bool ReadPackage(const std::string& nativePath, Package& package, std::string& error) {
    package.clear();
    if (!ZipLibrary()) {
        error = "no zip library to read " + nativePath;
        return false;
    }
    UnzipCloser zip{Zip().unzOpen64(nativePath.c_str())};
    if (!zip.file) {
        error = "not a zip package: " + nativePath;
        return false;
    }
    std::size_t total = 0;
    int rc = Zip().unzGoToFirstFile(zip.file);
    while (rc == UNZ_OK) {
        // Checked before each entry, so 4096 parts are read and the 4097th is refused. Folder
        // entries are never stored and do not count.
        if (package.size() >= kMaxParts) {
            error = "too many parts";
            return false;
        }
        unz_file_info64 info;
        char name[1024];
        if (Zip().unzGetCurrentFileInfo64(zip.file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = "damaged zip directory";
            return false;
        }
        std::string partName(name);
        // An entry whose name ends in '/' is a folder and gets no bytes. A duplicate name
        // overwrites the earlier part, although both add to total.
        if (!partName.empty() && partName.back() != '/') {
            std::string bytes;
            if (!ReadCurrent(zip.file, partName, bytes, total, error)) return false;
            package[partName] = std::move(bytes);
        }
        rc = Zip().unzGoToNextFile(zip.file);
    }
    // The walk ends normally only at the end of the list; any other code means the directory could
    // not be followed.
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        error = "damaged zip directory";
        return false;
    }
    if (package.empty()) {
        error = "empty package";
        return false;
    }
    return true;
}

namespace {

bool AddPart(zipFile zip, const std::string& name, const std::string& bytes) {
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mday = 1;
    if (Zip().zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) != ZIP_OK)
        return false;
    const bool ok = bytes.empty() || Zip().zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    // The entry is closed even when writing failed, so the archive stays consistent until
    // zipClose.
    return Zip().zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

bool WritePackage(const std::string& nativePath, const Package& package, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(nativePath);
    fs::path temp = target;
    temp += ".part";
    if (!ZipLibrary()) {
        error = "no zip library to write " + nativePath;
        return false;
    }
    std::error_code ec;
    // A leftover ".part" file is removed first; ec absorbs the error when there is none.
    fs::remove(temp, ec);
    zipFile zip = Zip().zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        error = "cannot write " + nativePath;
        return false;
    }
    bool ok = true;
    auto types = package.find("[Content_Types].xml");
    if (types != package.end()) ok = AddPart(zip, types->first, types->second);
    for (const auto& [name, bytes] : package) {
        if (!ok) break;
        if (name != "[Content_Types].xml") ok = AddPart(zip, name, bytes);
    }
    // The archive is always closed, so its file is released before any rename or remove.
    if (Zip().zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) ok = false;
    }
    if (!ok) {
        fs::remove(temp, ec);
        error = "cannot write " + nativePath;
    }
    return ok;
}

// Relative targets are taken from the base part's folder and normalized segment by segment. For
// example, base "xl/worksheets/sheet1.xml" with "../drawings/d1.xml" gives "xl/drawings/d1.xml". A
// ".." at the root is dropped, and a leading '/' only loses that slash.
std::string ResolvePartTarget(const std::string& base, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string folder = base.substr(0, base.rfind('/') + 1);
    std::string path = folder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Using <= lets the last segment after the final slash be handled; empty segments from "//" or
    // a trailing '/' are skipped.
    while (start <= path.size()) {
        std::size_t e = path.find('/', start);
        if (e == std::string::npos) e = path.size();
        const std::string p = path.substr(start, e - start);
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!p.empty() && p != ".") {
            parts.push_back(p);
        }
        start = e + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string RelsPartName(const std::string& part) {
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". A name without '/' gives
    // "_rels/name.rels", because rfind's npos plus one wraps to 0.
    return part.substr(0, part.rfind('/') + 1) + "_rels/" + part.substr(part.rfind('/') + 1) + ".rels";
}

}  // namespace qv::office
