#include "app/UpdateCheck.h"

#include "common/UserPrompt.h"
#include "platform/base/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/SplitPath.h"

#include "platform/office/ZipLibrary.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using qv::office::Zip;

// The open archive, closed with the holder.
class CZipReader {
public:
    explicit CZipReader(const std::string& path) : m_zip(qv::office::ZipLibrary() ? Zip().unzOpen64(path.c_str()) : nullptr) {}
    ~CZipReader() {
        if (m_zip) Zip().unzClose(m_zip);
    }
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;
    unzFile Get() const { return m_zip; }

private:
    unzFile m_zip;
};

// An entry name that stays inside the target folder: relative, no drive, no ".." part.
// Archives made on Windows may separate with backslashes; both count.
bool IsContainedEntryName(const CString& name) {
    if (name.IsEmpty() || name[0] == u'/' || name[0] == u'\\') return false;
    if (name.GetLength() >= 2 && name[1] == u':') return false;
    int start = 0;
    for (int i = 0; i <= name.GetLength(); ++i) {
        if (i == name.GetLength() || name[i] == u'/' || name[i] == u'\\') {
            if (name.Mid(start, i - start) == u"..") return false;
            start = i + 1;
        }
    }
    return true;
}

bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::filesystem::path f = folder.lexically_normal();
    const std::filesystem::path p = path.lexically_normal();
    auto fi = f.begin();
    auto pi = p.begin();
    for (; fi != f.end() && !fi->empty(); ++fi, ++pi) {
        if (pi == p.end() || *fi != *pi) return false;
    }
    return pi != p.end();
}

// The file mode an entry is written with. Packages made on Unix carry the mode of each file; it is
// kept, but never more than rwxr-xr-x and never a set-id bit, whatever the package says. Entries
// from elsewhere (or with no mode) are plain rw-r--r-- files. The program file itself is always
// executable: an installation whose program cannot start cannot be updated again either.
std::filesystem::perms EntryMode(const unz_file_info64& info, bool programFile) {
    using std::filesystem::perms;
    if (programFile) return static_cast<perms>(0755);
    constexpr unsigned kMadeByUnix = 3;
    constexpr unsigned kFileTypeMask = 0170000;
    constexpr unsigned kRegularFile = 0100000;
    const auto madeBy = static_cast<unsigned>(info.version >> 8);
    const auto unixMode = static_cast<unsigned>(info.external_fa >> 16);
    const unsigned type = unixMode & kFileTypeMask;
    if (madeBy != kMadeByUnix || (type != 0 && type != kRegularFile)) return static_cast<perms>(0644);
    const unsigned permissions = unixMode & 0755;
    return static_cast<perms>(permissions != 0 ? permissions : 0644);
}

// The installation's program file as a package names it: the running program's name at the top
// of the package, with or without ".exe" (the update runs from a copy named with ".exe"), in any
// case, as paths are matched.
bool IsProgramFileEntry(const CString& name) {
    char16_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    char16_t stem[_MAX_FNAME] = {};
    if (_wsplitpath_s(module, nullptr, 0, nullptr, 0, stem, _MAX_FNAME, nullptr, 0) != 0 || !stem[0]) return false;
    const CString program(stem);
    return name.CompareNoCase(program) == 0 || name.CompareNoCase(program + u".exe") == 0;
}

// Writes the archive's current entry to the path: into a temporary file beside it, put in place
// only after the whole entry has been read and its checksum matched. Missing folders are
// created and the file gets the entry's time and mode.
bool ExtractCurrentEntry(unzFile zip, const unz_file_info64& info, const std::filesystem::path& target,
                         std::filesystem::perms mode) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
    if (Zip().unzOpenCurrentFile(zip) != UNZ_OK) return false;
    const std::filesystem::path temp = target.string() + ".unzip";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    bool ok = out != nullptr;
    std::vector<char> block(65536);
    while (ok) {
        const int n = Zip().unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = std::fwrite(block.data(), 1, static_cast<std::size_t>(n), out) == static_cast<std::size_t>(n);
    }
    if (Zip().unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // a checksum mismatch shows here
    if (out && std::fclose(out) != 0) ok = false;
    // The mode is set before the file takes its place: it never shows with another one.
    if (ok) {
        std::filesystem::permissions(temp, mode, std::filesystem::perm_options::replace, ec);
        ok = !ec;
    }
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    const tm_unz& d = info.tmu_date;
    const CTime stamp(static_cast<int>(d.tm_year), static_cast<int>(d.tm_mon) + 1, static_cast<int>(d.tm_mday),
                      static_cast<int>(d.tm_hour), static_cast<int>(d.tm_min), static_cast<int>(d.tm_sec));
    std::filesystem::last_write_time(
        target, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(stamp.GetTime())), ec);
    return true;
}

void ReportEntryFailure() { ShowPrompt(u"软件", u"软件", PromptStyle::Warning); }

}  // namespace

void UnzipAll(CString zipFile, CString targetFolder) {
    CZipReader zip(qv::ResolvePath(zipFile));
    if (!zip.Get()) {
        CString text;
        text.Format(u"<%s>文件没有找到!", qv::PathOnDisk(zipFile).GetString());
        ShowPrompt(text, u"软件", PromptStyle::Warning);
        return;
    }
    unz_global_info64 global{};
    if (Zip().unzGetGlobalInfo64(zip.Get(), &global) != UNZ_OK) return;
    const std::filesystem::path folder = qv::ResolvePath(targetFolder);

    int status = Zip().unzGoToFirstFile(zip.Get());
    for (ZPOS64_T index = 0; index < global.number_entry && status == UNZ_OK;
         ++index, status = Zip().unzGoToNextFile(zip.Get())) {
        unz_file_info64 info{};
        char rawName[1024] = {};
        // A name longer than the buffer would come back cut, naming another file.
        if (Zip().unzGetCurrentFileInfo64(zip.Get(), &info, rawName, sizeof rawName - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof rawName - 1) {
            ReportEntryFailure();
            continue;
        }
        if (info.uncompressed_size == 0) continue;  // folders and empty files
        // Names flagged as UTF-8 are UTF-8; others come from Chinese Windows in GBK.
        const CString name = (info.flag & 0x800) ? CString::FromUtf8(rawName) : CString(rawName);
        // An entry that would land outside the target folder is never written.
        const CString targetPath = targetFolder + u"//" + name;
        const std::filesystem::path resolved = qv::ResolvePath(targetPath);
        // A folder on the way that is a symbolic link out of the target folder is not passed.
        if (!IsContainedEntryName(name) || !IsInside(folder, resolved) || !qv::StaysInsideFolder(folder.string(), resolved.string())) {
            ReportEntryFailure();
            continue;
        }
        if (!ExtractCurrentEntry(zip.Get(), info, resolved, EntryMode(info, IsProgramFileEntry(name))))
            ReportEntryFailure();
    }
}

BOOL IsWholeZip(CString zipFile) {
    CZipReader zip(qv::ResolvePath(zipFile));
    if (!zip.Get()) return FALSE;
    unz_global_info64 global{};
    if (Zip().unzGetGlobalInfo64(zip.Get(), &global) != UNZ_OK) return FALSE;
    std::vector<char> block(65536);
    int status = Zip().unzGoToFirstFile(zip.Get());
    ZPOS64_T index = 0;
    for (; index < global.number_entry && status == UNZ_OK; ++index, status = Zip().unzGoToNextFile(zip.Get())) {
        if (Zip().unzOpenCurrentFile(zip.Get()) != UNZ_OK) return FALSE;
        int n = 0;
        while ((n = Zip().unzReadCurrentFile(zip.Get(), block.data(), static_cast<unsigned>(block.size()))) > 0) {
        }
        // The checksum of the entry is compared as it is closed.
        if (Zip().unzCloseCurrentFile(zip.Get()) != UNZ_OK || n < 0) return FALSE;
    }
    // Every entry the directory counts was found.
    return index == global.number_entry && (status == UNZ_OK || status == UNZ_END_OF_LIST_OF_FILE) ? TRUE : FALSE;
}
