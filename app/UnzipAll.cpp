#include "app/UpdateCheck.h"

#include "common/UserPrompt.h"
#include "platform/base/CTime.h"
#include "platform/sys/PathResolve.h"

#include <minizip/unzip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The open archive, closed with the holder.
class CZipReader {
public:
    explicit CZipReader(const std::string& path) : m_zip(unzOpen64(path.c_str())) {}
    ~CZipReader() {
        if (m_zip) unzClose(m_zip);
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

// Writes the archive's current entry to the path: into a temporary file beside it, put in place
// only after the whole entry has been read and its checksum matched. Missing folders are
// created and the file gets the entry's time.
bool ExtractCurrentEntry(unzFile zip, const unz_file_info64& info, const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    const std::filesystem::path temp = target.string() + ".unzip";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    bool ok = out != nullptr;
    std::vector<char> block(65536);
    while (ok) {
        const int n = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = std::fwrite(block.data(), 1, static_cast<std::size_t>(n), out) == static_cast<std::size_t>(n);
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // a checksum mismatch shows here
    if (out && std::fclose(out) != 0) ok = false;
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
        text.Format(u"<%s>文件没有找到!", zipFile.GetString());
        ShowPrompt(text, u"软件", PromptStyle::Warning);
        return;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.Get(), &global) != UNZ_OK) return;
    const std::filesystem::path folder = qv::ResolvePath(targetFolder);

    int status = unzGoToFirstFile(zip.Get());
    for (ZPOS64_T index = 0; index < global.number_entry && status == UNZ_OK;
         ++index, status = unzGoToNextFile(zip.Get())) {
        unz_file_info64 info{};
        char rawName[1024] = {};
        // A name longer than the buffer would come back cut, naming another file.
        if (unzGetCurrentFileInfo64(zip.Get(), &info, rawName, sizeof rawName - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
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
        if (!ExtractCurrentEntry(zip.Get(), info, resolved)) ReportEntryFailure();
    }
}
