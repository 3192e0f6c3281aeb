#include "app/UpdateCheck.h"

#include "common/UserPrompt.h"
#include "platform/base/CTime.h"
#include "platform/sys/FileStore.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/SplitPath.h"

#include "platform/office/ZipLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using qv::office::Zip;

// All an update package may write. Packages carry catalogue databases, which pack far tighter than
// four to one, so the bound is a fixed ceiling rather than a multiple of the package's size.
constexpr ZPOS64_T kMaxUnpackedBytes = ZPOS64_T{2} << 30;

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

// The current entry's information and name; false when the name is longer than the buffer (it
// would come back cut, naming another file). Names flagged as UTF-8 are UTF-8; others come from
// Chinese Windows in GBK.
bool ReadCurrentEntry(unzFile zip, unz_file_info64& info, CString& name) {
    char rawName[1024] = {};
    if (Zip().unzGetCurrentFileInfo64(zip, &info, rawName, sizeof rawName - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= sizeof rawName - 1)
        return false;
    name = (info.flag & 0x800) ? CString::FromUtf8(rawName) : CString(rawName);
    return true;
}

CString Named(const char16_t* format, const CString& name) {
    CString text;
    text.Format(format, name.GetString());
    return text;
}

CString TooLarge() {
    CString text;
    text.Format(u"解压后超过%d MB", static_cast<int>(kMaxUnpackedBytes >> 20));
    return text;
}

// What makes the whole package unfit, wherever it goes: more content in all than the ceiling, or
// entries that share their bytes (a few kilobytes read again and again can stand for gigabytes).
// Empty when there is nothing. The entries' data are compared as the local headers place them.
CString LayoutProblem(unzFile zip) {
    struct Span {
        ZPOS64_T begin;
        ZPOS64_T end;
        CString name;
    };
    std::vector<Span> spans;
    ZPOS64_T total = 0;
    for (int status = Zip().unzGoToFirstFile(zip); status == UNZ_OK; status = Zip().unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        CString name;
        if (!ReadCurrentEntry(zip, info, name)) continue;  // refused by itself when it is extracted
        if (info.uncompressed_size > kMaxUnpackedBytes - total) return TooLarge();
        total += info.uncompressed_size;
        if (info.compressed_size == 0) continue;
        if (Zip().unzOpenCurrentFile(zip) != UNZ_OK) return Named(u"条目<%s>已损坏", name);
        const ZPOS64_T begin = Zip().unzGetCurrentFileZStreamPos64(zip);
        Zip().unzCloseCurrentFile(zip);
        const ZPOS64_T end = info.compressed_size > ~ZPOS64_T{0} - begin ? ~ZPOS64_T{0} : begin + info.compressed_size;
        spans.push_back({begin, end, name});
    }
    // Of two entries at the same place the later one is named.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    ZPOS64_T reached = 0;
    for (const Span& span : spans) {
        if (span.begin < reached) return Named(u"条目<%s>与其他条目重叠", span.name);
        reached = std::max(reached, span.end);
    }
    return {};
}

// Reads the archive's current entry whole, handing each piece of its content to take (false from
// take stops the reading: Stopped). minizip checks an entry's checksum only once the size its
// directory declares has been inflated, and never reads past that size: an entry whose data end
// short of it, or go on past it, would pass. So the data are read raw and inflated here: the entry
// is Whole only when its data end exactly where its compressed size says, inflate to exactly the
// size it declares and match its checksum; anything else is Damaged, and no byte past the
// declared size reaches take.
enum class EntryRead { Whole, Damaged, Stopped };

template <typename Take>
EntryRead ReadCurrentEntryChecked(unzFile zip, const unz_file_info64& info, Take&& take) {
    constexpr uLong kEncrypted = 1;
    if (info.flag & kEncrypted) return EntryRead::Damaged;
    int method = 0;
    int level = 0;
    if (Zip().unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return EntryRead::Damaged;
    struct Closer {
        unzFile zip;
        ~Closer() { Zip().unzCloseCurrentFile(zip); }
    } closer{zip};
    if (method != 0 && method != Z_DEFLATED) return EntryRead::Damaged;
    // An empty entry may be marked deflated with no data at all: there is nothing to inflate.
    if (info.compressed_size == 0) method = 0;

    z_stream stream{};
    struct Inflater {
        z_stream* stream = nullptr;
        ~Inflater() {
            if (stream) Zip().inflateEnd(stream);
        }
    } inflater;
    if (method == Z_DEFLATED) {
        if (Zip().inflateInit2_(&stream, -MAX_WBITS, ZLIB_VERSION, static_cast<int>(sizeof stream)) != Z_OK)
            return EntryRead::Damaged;
        inflater.stream = &stream;
    }
    std::vector<char> in(65536);
    std::vector<char> out(65536);
    ZPOS64_T rawBytes = 0;
    ZPOS64_T produced = 0;
    uLong crc = Zip().crc32(0, nullptr, 0);
    bool ended = method == 0;
    // The content as it comes; false when it goes past the declared size or take stops.
    EntryRead stop = EntryRead::Whole;
    auto deliver = [&](const char* data, std::size_t n) {
        if (n == 0) return true;
        if (n > info.uncompressed_size - produced) {
            stop = EntryRead::Damaged;
            return false;
        }
        produced += n;
        crc = Zip().crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        if (take(data, n)) return true;
        stop = EntryRead::Stopped;
        return false;
    };
    for (;;) {
        const int n = Zip().unzReadCurrentFile(zip, in.data(), static_cast<unsigned>(in.size()));
        if (n < 0) return EntryRead::Damaged;
        if (n == 0) break;
        rawBytes += static_cast<ZPOS64_T>(n);
        if (method == 0) {
            if (!deliver(in.data(), static_cast<std::size_t>(n))) return stop;
            continue;
        }
        // Data after the end of the deflated stream are data the entry does not account for.
        if (ended) return EntryRead::Damaged;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = static_cast<uInt>(n);
        while (stream.avail_in > 0 && !ended) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            const int status = Zip().inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) return EntryRead::Damaged;
            if (!deliver(out.data(), out.size() - stream.avail_out)) return stop;
            ended = status == Z_STREAM_END;
        }
        if (ended && stream.avail_in > 0) return EntryRead::Damaged;
    }
    // A deflated stream may hold output that needed no more input.
    while (!ended) {
        stream.next_in = nullptr;
        stream.avail_in = 0;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = Zip().inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) return EntryRead::Damaged;
        const std::size_t n = out.size() - stream.avail_out;
        if (!deliver(out.data(), n)) return stop;
        ended = status == Z_STREAM_END;
        if (!ended && n == 0) return EntryRead::Damaged;  // the data end inside the stream
    }
    return rawBytes == info.compressed_size && produced == info.uncompressed_size && crc == info.crc
               ? EntryRead::Whole
               : EntryRead::Damaged;
}

// A descriptor closed with its holder.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }
    bool Close() {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

// The temporary is always a new file of this run: whatever lies under its name (the temporary of
// an update that was cut off, or a link someone left there) is removed, never followed or written
// through. Removing a link removes the link itself.
int CreateTemporary(const std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
        if (::unlink(temp.c_str()) != 0) return -1;
    }
    return -1;
}

// Writes the archive's current entry to the path: into a temporary file beside it, put in place
// only after the whole entry has been read and its checksum matched. Missing folders are
// created; the file gets the entry's mode and time before it takes its place, so it never shows
// with others. written counts the bytes of the whole package; past the ceiling nothing more is
// written. The problem, or empty when the entry is in place.
CString ExtractCurrentEntry(unzFile zip, const CString& name, const unz_file_info64& info,
                            const std::filesystem::path& target, std::filesystem::perms mode, ZPOS64_T& written) {
    std::error_code ec;
    const CString cannotWrite = Named(u"条目<%s>无法写入", name);
    // A folder where the file goes is never replaced by it.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(target, ec))) return cannotWrite;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return cannotWrite;
    const std::filesystem::path temp = target.string() + ".unzip";
    CFileDescriptor out(CreateTemporary(temp));
    if (out.Get() < 0) return cannotWrite;

    CString problem;
    const EntryRead read = ReadCurrentEntryChecked(zip, info, [&](const char* data, std::size_t n) {
        written += static_cast<ZPOS64_T>(n);
        if (written > kMaxUnpackedBytes) {
            problem = TooLarge();
            return false;
        }
        if (qv::WriteAll(out.Get(), std::string_view(data, n))) return true;
        problem = cannotWrite;
        return false;
    });
    if (read == EntryRead::Damaged) problem = Named(u"条目<%s>已损坏", name);
    if (problem.IsEmpty()) {
        const tm_unz& d = info.tmu_date;
        const CTime stamp(static_cast<int>(d.tm_year), static_cast<int>(d.tm_mon) + 1, static_cast<int>(d.tm_mday),
                          static_cast<int>(d.tm_hour), static_cast<int>(d.tm_min), static_cast<int>(d.tm_sec));
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(stamp.GetTime()), 0}};
        ::futimens(out.Get(), times);
        if (::fchmod(out.Get(), static_cast<mode_t>(mode)) != 0) problem = cannotWrite;
    }
    if (!out.Close() && problem.IsEmpty()) problem = cannotWrite;
    if (problem.IsEmpty()) {
        std::filesystem::rename(temp, target, ec);
        if (ec) problem = cannotWrite;
    }
    if (!problem.IsEmpty()) std::filesystem::remove(temp, ec);
    return problem;
}

// The installation's "Start.ini" holds its version: written last, and only when every other entry
// is in place, so a package that fails part-way is offered again. Paths are matched without regard
// to case, however the entry spells its way there.
bool IsVersionFile(const std::filesystem::path& folder, const std::filesystem::path& resolved) {
    const std::filesystem::path path = resolved.lexically_normal();
    std::filesystem::path top = folder.lexically_normal();
    if (!top.has_filename()) top = top.parent_path();
    return path.parent_path() == top &&
           CString::FromUtf8(path.filename().string()).CompareNoCase(u"Start.ini") == 0;
}

}  // namespace

BOOL UnzipAll(CString zipFile, CString targetFolder) {
    CZipReader zip(qv::ResolvePath(zipFile));
    if (!zip.Get()) {
        CString text;
        text.Format(u"<%s>文件没有找到!", qv::PathOnDisk(zipFile).GetString());
        ShowPrompt(text, u"软件", PromptStyle::Warning);
        return FALSE;
    }
    const std::filesystem::path folder = qv::ResolvePath(targetFolder);

    // One message for the package, naming its first problem and how many entries stayed out.
    CString problem = LayoutProblem(zip.Get());
    int failed = 0;
    ZPOS64_T written = 0;
    // The version file in the second pass, once every other entry is in place.
    for (int pass = 0; pass < 2 && problem.IsEmpty(); ++pass) {
        int status = Zip().unzGoToFirstFile(zip.Get());
        for (; status == UNZ_OK; status = Zip().unzGoToNextFile(zip.Get())) {
            unz_file_info64 info{};
            CString name;
            CString entryProblem;
            if (!ReadCurrentEntry(zip.Get(), info, name)) {
                entryProblem = u"条目名称过长";
            } else {
                if (info.uncompressed_size == 0) continue;  // folders and empty files
                const std::filesystem::path resolved = qv::ResolvePath(targetFolder + u"//" + name);
                if (IsVersionFile(folder, resolved) != (pass == 1)) continue;
                // An entry that would land outside the target folder is never written, nor one
                // through a folder on the way that is a symbolic link out of it.
                if (!IsContainedEntryName(name) || !IsInside(folder, resolved) ||
                    !qv::StaysInsideFolder(folder.string(), resolved.string()))
                    entryProblem = Named(u"条目<%s>不在安装目录内", name);
                else
                    entryProblem = ExtractCurrentEntry(zip.Get(), name, info, resolved,
                                                       EntryMode(info, IsProgramFileEntry(name)), written);
            }
            if (entryProblem.IsEmpty()) continue;
            if (problem.IsEmpty()) problem = entryProblem;
            ++failed;
            if (written > kMaxUnpackedBytes) break;
        }
        if (status != UNZ_OK && status != UNZ_END_OF_LIST_OF_FILE && problem.IsEmpty()) problem = u"目录已损坏";
    }
    if (problem.IsEmpty()) return TRUE;
    CString text = u"更新包有误,未能完整安装!\n" + qv::PathOnDisk(zipFile) + u"\n" + problem;
    if (failed > 1) {
        CString count;
        count.Format(u"\n共%d个条目未安装", failed);
        text += count;
    }
    ShowPrompt(text, u"软件", PromptStyle::Warning);
    return FALSE;
}

BOOL IsWholeZip(CString zipFile, CString* problem) {
    if (problem) problem->Empty();
    CZipReader zip(qv::ResolvePath(zipFile));
    if (!zip.Get()) return FALSE;
    unz_global_info64 global{};
    if (Zip().unzGetGlobalInfo64(zip.Get(), &global) != UNZ_OK) return FALSE;
    // Refused before a byte is inflated.
    if (const CString layout = LayoutProblem(zip.Get()); !layout.IsEmpty()) {
        if (problem) *problem = layout;
        return FALSE;
    }
    int status = Zip().unzGoToFirstFile(zip.Get());
    ZPOS64_T index = 0;
    for (; index < global.number_entry && status == UNZ_OK; ++index, status = Zip().unzGoToNextFile(zip.Get())) {
        unz_file_info64 info{};
        if (Zip().unzGetCurrentFileInfo64(zip.Get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return FALSE;
        if (ReadCurrentEntryChecked(zip.Get(), info, [](const char*, std::size_t) { return true; }) != EntryRead::Whole)
            return FALSE;
    }
    // Every entry the directory counts was found.
    return index == global.number_entry && (status == UNZ_OK || status == UNZ_END_OF_LIST_OF_FILE) ? TRUE : FALSE;
}
