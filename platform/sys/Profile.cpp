#include "platform/sys/Profile.h"

#include "platform/base/CString.h"
#include "platform/sys/FileStore.h"
#include "platform/sys/LastError.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/TextLines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

std::mutex g_profileLock;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x3000; }

std::u16string Trim(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::u16string(s.substr(b, e - b));
}

// The form names are compared in: sections and keys match without regard to case.
std::u16string Fold(std::u16string_view s) {
    std::u16string f(s);
    for (auto& c : f) c = qv::ToLowerChar(c);
    return f;
}

// One line of an ini file as the profile functions see it.
struct LineInfo {
    enum Kind { Other, Header, Key } kind = Other;
    std::u16string name;   // section name, or key name (empty for "=value" lines)
    std::u16string value;  // trimmed, one pair of quotes removed
    bool hasValue = false; // false for a plain list line (no "=")
};

LineInfo Classify(const std::u16string& line) {
    LineInfo info;
    const std::u16string t = Trim(line);
    if (t.empty() || t[0] == u';') return info;
    if (t[0] == u'[') {
        const size_t close = t.find(u']');
        info.kind = LineInfo::Header;
        info.name = Trim(std::u16string_view(t).substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
        return info;
    }
    info.kind = LineInfo::Key;
    const size_t eq = t.find(u'=');
    if (eq == std::u16string::npos) {
        // A plain list line counts as a key without a value.
        info.name = t;
        return info;
    }
    info.hasValue = true;
    info.name = Trim(std::u16string_view(t).substr(0, eq));
    info.value = Trim(std::u16string_view(t).substr(eq + 1));
    if (info.value.size() >= 2 && (info.value[0] == u'"' || info.value[0] == u'\'') && info.value.back() == info.value[0])
        info.value = info.value.substr(1, info.value.size() - 2);
    return info;
}

std::uint32_t HashOf(const std::u16string& folded) {
    std::uint32_t h = 2166136261u;
    for (const char16_t c : folded) h = (h ^ c) * 16777619u;
    return h;
}

// An ini file parsed once: its lines, and where each section and key is. A file may hold millions
// of lines: a line costs the word TextLines keeps for it, a header or a key line a few more in
// the indexes below, whose names are read again from the line when they are looked up.
struct IniFile {
    qv::TextLines lines;
    struct Section {
        std::uint32_t index = 0;
        int header = 0;
        int end = 0;  // one past its last line
    };
    std::vector<std::uint32_t> headers;  // the header line of each section, in file order
    struct NamedSection {
        std::uint32_t hash, section;
        auto operator<=>(const NamedSection&) const = default;
    };
    std::vector<NamedSection> sectionNames;  // sorted: by name's hash, then file order
    struct KeyName {
        std::uint32_t section, hash, line;
        auto operator<=>(const KeyName&) const = default;
    };
    std::vector<KeyName> keyNames;  // sorted: by section, name's hash, then file order

    // False when the file has more lines than a line number holds.
    bool Index() {
        headers.clear();
        sectionNames.clear();
        keyNames.clear();
        if (lines.size() >= static_cast<size_t>(INT32_MAX)) return false;
        const int n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i) {
            const LineInfo info = Classify(lines[i]);
            if (info.kind == LineInfo::Header) {
                headers.push_back(static_cast<std::uint32_t>(i));
                sectionNames.push_back({HashOf(Fold(info.name)), static_cast<std::uint32_t>(headers.size() - 1)});
            } else if (info.kind == LineInfo::Key && !headers.empty()) {
                keyNames.push_back({static_cast<std::uint32_t>(headers.size() - 1), HashOf(Fold(info.name)),
                                    static_cast<std::uint32_t>(i)});
            }
        }
        headers.shrink_to_fit();
        sectionNames.shrink_to_fit();
        keyNames.shrink_to_fit();
        std::sort(sectionNames.begin(), sectionNames.end());
        std::sort(keyNames.begin(), keyNames.end());
        return true;
    }

    size_t SectionCount() const { return headers.size(); }
    Section SectionAt(std::uint32_t index) const {
        const int end = index + 1 < headers.size() ? static_cast<int>(headers[index + 1]) : static_cast<int>(lines.size());
        return {index, static_cast<int>(headers[index]), end};
    }
    std::u16string SectionName(const Section& section) const { return Classify(lines[section.header]).name; }

    // The first section of the name, if any.
    std::optional<Section> FindSection(const char16_t* name) const {
        const std::u16string folded = Fold(Trim(name));
        const std::uint32_t hash = HashOf(folded);
        for (auto it = std::lower_bound(sectionNames.begin(), sectionNames.end(), NamedSection{hash, 0});
             it != sectionNames.end() && it->hash == hash; ++it) {
            const Section section = SectionAt(it->section);
            if (Fold(SectionName(section)) == folded) return section;
        }
        return std::nullopt;
    }

    // The line of the key's first entry in the section; -1 when it has none.
    int FindKey(const std::optional<Section>& section, const char16_t* key) const {
        if (!section) return -1;
        const std::u16string folded = Fold(Trim(key));
        const std::uint32_t hash = HashOf(folded);
        for (auto it = std::lower_bound(keyNames.begin(), keyNames.end(), KeyName{section->index, hash, 0});
             it != keyNames.end() && it->section == section->index && it->hash == hash; ++it) {
            if (Fold(Classify(lines[it->line]).name) == folded) return static_cast<int>(it->line);
        }
        return -1;
    }
};

// What makes a file on disk the same file with the same content as when it was parsed.
struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    bool operator==(const FileIdentity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<FileIdentity> Identify(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Parsed files while they are unchanged on disk: a large settings file is read once, not at
// every call. Guarded by g_profileLock.
struct CacheEntry {
    FileIdentity identity;
    std::shared_ptr<const IniFile> file;
};
std::map<std::string, CacheEntry> g_cache;
constexpr size_t kCacheFiles = 32;

void Remember(const std::string& readPath, std::shared_ptr<const IniFile> file) {
    const auto identity = Identify(readPath);
    if (!identity) {
        g_cache.erase(readPath);
        return;
    }
    if (g_cache.size() >= kCacheFiles && !g_cache.count(readPath)) g_cache.clear();
    g_cache[readPath] = {*identity, std::move(file)};
}

// The parsed file (its per-user copy when there is one); an empty file when there is none,
// null when it is there but cannot be read.
std::shared_ptr<const IniFile> Load(const std::string& path) {
    auto empty = std::make_shared<IniFile>();
    if (path.empty()) return empty;
    const std::string readPath = qv::PreferredReadPath(path);
    const auto identity = Identify(readPath);
    if (!identity) {
        g_cache.erase(readPath);
        return empty;
    }
    if (const auto it = g_cache.find(readPath); it != g_cache.end() && it->second.identity == *identity) {
        return it->second.file;
    }
    std::string bytes;
    if (!qv::ReadFileBytes(readPath, bytes)) return nullptr;  // there, but unreadable: never rewritten from nothing
    auto file = std::make_shared<IniFile>();
    file->lines = qv::TextLines::Parse(std::move(bytes));
    if (!file->Index()) return nullptr;
    // The identity taken before reading: a change while reading shows as a mismatch next time.
    if (g_cache.size() >= kCacheFiles && !g_cache.count(readPath)) g_cache.clear();
    g_cache[readPath] = {*identity, file};
    return file;
}

bool Save(const std::string& path, const std::shared_ptr<IniFile>& file) {
    if (!qv::WriteSettingsFile(path, file->lines.Serialize())) {
        qv::SetLastErrorFromErrno(errno);
        return false;
    }
    if (!file->Index()) {
        g_cache.erase(qv::PreferredReadPath(path));
        return true;
    }
    Remember(qv::PreferredReadPath(path), file);
    return true;
}

bool HasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

// A list of names, each ended by a zero, then one more zero. What does not fit is cut, ended by
// two zeros, and counted as size - 2. Key and entry lists need room for the closing zero only;
// the section-name list of Windows wants one unit more than that, so an exact fit reads as cut.
// An empty section-name list writes its closing zero alone.
enum class ListKind { Entries, SectionNames };

DWORD CopyList(const std::vector<std::u16string>& items, LPWSTR buffer, DWORD size, ListKind kind = ListKind::Entries) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    std::u16string all;
    for (const auto& item : items) {
        all += item;
        all += u'\0';
    }
    const size_t spare = kind == ListKind::SectionNames && !all.empty() ? 1 : 0;
    if (all.size() + 1 + spare <= size) {
        std::copy(all.begin(), all.end(), buffer);
        buffer[all.size()] = 0;
        if (all.empty() && kind == ListKind::Entries) buffer[1] = 0;
        return static_cast<DWORD>(all.size());
    }
    std::copy(all.begin(), all.begin() + (size - 2), buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

DWORD CopyText(const std::u16string& text, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::copy(text.begin(), text.begin() + n, buffer);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

std::string NativePath(LPCWSTR fileName) { return fileName && *fileName ? qv::ResolvePath(CString(fileName)) : std::string(); }

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
    if (!buffer || size == 0) return 0;
    std::lock_guard<std::mutex> lock(g_profileLock);
    auto file = Load(NativePath(fileName));
    if (!file) file = std::make_shared<IniFile>();
    if (!section) {
        std::vector<std::u16string> names;
        for (std::uint32_t i = 0; i < file->SectionCount(); ++i) {
            std::u16string name = file->SectionName(file->SectionAt(i));
            if (!name.empty()) names.push_back(std::move(name));
        }
        return CopyList(names, buffer, size, ListKind::SectionNames);
    }
    const std::optional<IniFile::Section> found = file->FindSection(section);
    if (!key) {
        std::vector<std::u16string> keys;
        for (int i = found ? found->header + 1 : 0; found && i < found->end; ++i) {
            LineInfo info = Classify(file->lines[i]);
            // A line without "=" is no key to list (its look-up gives the default all the same).
            if (info.kind == LineInfo::Key && info.hasValue && !info.name.empty()) keys.push_back(std::move(info.name));
        }
        return CopyList(keys, buffer, size);
    }
    const int line = file->FindKey(found, key);
    std::u16string value;
    LineInfo info;
    if (line >= 0) info = Classify(file->lines[line]);
    if (line >= 0 && info.hasValue) {
        value = std::move(info.value);
    } else {
        value = defaultValue ? defaultValue : u"";
        while (!value.empty() && value.back() == u' ') value.pop_back();
    }
    return CopyText(value, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
    char16_t buffer[64];
    GetPrivateProfileStringW(section, key, u"", buffer, 64, fileName);
    std::u16string text = Trim(buffer);
    if (text.empty()) return static_cast<UINT>(defaultValue);
    size_t i = 0;
    bool negative = false;
    if (text[i] == u'-' || text[i] == u'+') negative = text[i++] == u'-';
    unsigned value = 0;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        for (i += 2; i < text.size(); ++i) {
            const char16_t c = text[i];
            int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
            if (d < 0) break;
            value = value * 16u + static_cast<unsigned>(d);
        }
    } else {
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10u + static_cast<unsigned>(text[i] - u'0');
    }
    return negative ? 0u - value : value;
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
    if (!fileName || !*fileName) return FALSE;
    if (!section) return key == nullptr && value == nullptr;  // the cache flush request: the cache is always current
    // Nothing written may become another line: no line break anywhere, no "]" in a section
    // name, no "=" in a key nor a key that would read as a header or a comment.
    const std::u16string sectionName = Trim(section);
    const std::u16string keyName = key ? Trim(key) : std::u16string();
    if (HasLineBreak(section) || sectionName.find(u']') != std::u16string::npos ||
        (key && (HasLineBreak(key) || keyName.find(u'=') != std::u16string::npos ||
                 (!keyName.empty() && (keyName[0] == u'[' || keyName[0] == u';')))) ||
        (value && HasLineBreak(value))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_profileLock);
    const std::string path = NativePath(fileName);
    if (path.empty()) return FALSE;
    const auto current = Load(path);
    if (!current) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const std::optional<IniFile::Section> found = current->FindSection(section);
    const int line = current->FindKey(found, key ? key : u"");
    if ((!key && !found) || (key && !value && line < 0)) {
        // Nothing to delete. A file that is not there yet is made, empty, as Windows makes it.
        if (Identify(qv::PreferredReadPath(path))) {
            qv::SweepStaleTemporaries(path);
            return TRUE;
        }
        return Save(path, std::make_shared<IniFile>(*current)) ? TRUE : FALSE;
    }

    auto file = std::make_shared<IniFile>(*current);
    if (!key) {
        file->lines.Erase(found->header, found->end - found->header);
        return Save(path, file) ? TRUE : FALSE;
    }
    if (!value) {
        file->lines.Erase(line);
        return Save(path, file) ? TRUE : FALSE;
    }
    std::u16string entry = std::u16string(key) + u"=" + value;
    if (line >= 0) {
        // The key keeps the name it has in the file. The same value again changes nothing on
        // disk: the file is not rewritten.
        const LineInfo old = Classify(file->lines[line]);
        if (old.hasValue && old.value == std::u16string_view(value)) {
            qv::SweepStaleTemporaries(path);
            return TRUE;
        }
        file->lines.Set(line, old.name + u"=" + value);
    } else if (found) {
        int at = found->end;
        while (at > found->header + 1 && Trim(file->lines[at - 1]).empty()) --at;
        file->lines.Insert(at, std::move(entry));
    } else {
        const size_t n = file->lines.size();
        file->lines.Insert(n, u"[" + std::u16string(section) + u"]");
        file->lines.Insert(n + 1, std::move(entry));
    }
    return Save(path, file) ? TRUE : FALSE;
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, fileName);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    if (!buffer || size == 0 || !section) return 0;
    std::lock_guard<std::mutex> lock(g_profileLock);
    auto file = Load(NativePath(fileName));
    if (!file) file = std::make_shared<IniFile>();
    const std::optional<IniFile::Section> found = file->FindSection(section);
    std::vector<std::u16string> entries;
    for (int i = found ? found->header + 1 : 0; found && i < found->end; ++i) {
        const LineInfo info = Classify(file->lines[i]);
        if (info.kind != LineInfo::Key) continue;
        entries.push_back(info.hasValue ? info.name + u"=" + info.value : info.name);
    }
    return CopyList(entries, buffer, size);
}
