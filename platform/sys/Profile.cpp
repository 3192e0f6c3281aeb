#include "platform/sys/Profile.h"

#include "platform/base/CString.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/TextEncoding.h"

#include <sys/stat.h>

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

bool SameName(const std::u16string& a, const char16_t* b) { return CString(a).CompareNoCase(b) == 0; }

// An ini file as lines, with what is needed to write it back as it was.
struct IniFile {
    std::string path;
    bool exists = false;
    qv::TextEncoding encoding = qv::TextEncoding::Utf8;
    bool crlf = true;
    std::vector<std::u16string> lines;

    explicit IniFile(const char16_t* fileName) {
        path = qv::ResolvePath(CString(fileName));
        struct stat st;
        if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        std::string bytes;
        if (!qv::ReadFileBytes(path, bytes)) return;
        exists = true;
        const std::u16string text = qv::DecodeText(bytes, &encoding);
        crlf = text.find(u"\r\n") != std::u16string::npos || text.find(u'\n') == std::u16string::npos;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(u'\n', start);
            if (end == std::u16string::npos) end = text.size();
            std::u16string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == u'\r') line.pop_back();
            lines.push_back(std::move(line));
            start = end + 1;
        }
    }

    bool Save() const {
        std::u16string text;
        for (const auto& line : lines) {
            text += line;
            text += crlf ? u"\r\n" : u"\n";
        }
        return qv::WriteFileBytes(path, qv::EncodeText(text, encoding));
    }

    // The name of a section header line, or nothing.
    static std::optional<std::u16string> HeaderName(const std::u16string& line) {
        const std::u16string t = Trim(line);
        if (t.empty() || t[0] != u'[') return std::nullopt;
        const size_t close = t.find(u']');
        return Trim(std::u16string_view(t).substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
    }

    // Key and value of a key line; nothing for blank lines, comments, headers and lines
    // without "=" or without a key.
    static bool KeyValue(const std::u16string& line, std::u16string& key, std::u16string& value) {
        const std::u16string t = Trim(line);
        if (t.empty() || t[0] == u';' || t[0] == u'[') return false;
        const size_t eq = t.find(u'=');
        if (eq == std::u16string::npos) return false;
        key = Trim(std::u16string_view(t).substr(0, eq));
        if (key.empty()) return false;
        value = Trim(std::u16string_view(t).substr(eq + 1));
        if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return true;
    }

    // [header, end) of the first section of that name; header = -1 when there is none.
    std::pair<int, int> FindSection(const char16_t* section) const {
        const int n = static_cast<int>(lines.size());
        for (int i = 0; i < n; ++i) {
            const auto name = HeaderName(lines[i]);
            if (!name || !SameName(*name, section)) continue;
            int end = i + 1;
            while (end < n && !HeaderName(lines[end])) ++end;
            return {i, end};
        }
        return {-1, -1};
    }

    int FindKey(std::pair<int, int> range, const char16_t* key, std::u16string* value) const {
        std::u16string k, v;
        for (int i = range.first + 1; i < range.second; ++i) {
            if (KeyValue(lines[i], k, v) && SameName(k, key)) {
                if (value) *value = v;
                return i;
            }
        }
        return -1;
    }
};

DWORD CopyList(const std::vector<std::u16string>& items, LPWSTR buffer, DWORD size) {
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
    if (all.size() + 1 <= size) {
        std::copy(all.begin(), all.end(), buffer);
        buffer[all.size()] = 0;
        if (all.empty() && size > 1) buffer[1] = 0;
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

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
    if (!buffer || size == 0) return 0;
    std::lock_guard<std::mutex> lock(g_profileLock);
    const IniFile file(fileName ? fileName : u"");
    if (!section) {
        std::vector<std::u16string> names;
        for (const auto& line : file.lines)
            if (auto name = IniFile::HeaderName(line); name && !name->empty()) names.push_back(*name);
        return CopyList(names, buffer, size);
    }
    const auto range = file.FindSection(section);
    if (!key) {
        std::vector<std::u16string> keys;
        std::u16string k, v;
        for (int i = range.first + 1; range.first >= 0 && i < range.second; ++i)
            if (IniFile::KeyValue(file.lines[i], k, v)) keys.push_back(k);
        return CopyList(keys, buffer, size);
    }
    std::u16string value;
    if (range.first < 0 || file.FindKey(range, key, &value) < 0) {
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
    if (!section) return key == nullptr && value == nullptr;  // the cache flush request: nothing is cached
    std::lock_guard<std::mutex> lock(g_profileLock);
    IniFile file(fileName);
    const auto range = file.FindSection(section);
    if (!key) {
        if (range.first < 0) return TRUE;
        file.lines.erase(file.lines.begin() + range.first, file.lines.begin() + range.second);
        return file.Save() ? TRUE : FALSE;
    }
    const int line = range.first < 0 ? -1 : file.FindKey(range, key, nullptr);
    if (!value) {
        if (line < 0) return TRUE;
        file.lines.erase(file.lines.begin() + line);
        return file.Save() ? TRUE : FALSE;
    }
    const std::u16string entry = std::u16string(key) + u"=" + value;
    if (line >= 0) {
        file.lines[line] = entry;
    } else if (range.first >= 0) {
        int at = range.second;
        while (at > range.first + 1 && Trim(file.lines[at - 1]).empty()) --at;
        file.lines.insert(file.lines.begin() + at, entry);
    } else {
        file.lines.push_back(u"[" + std::u16string(section) + u"]");
        file.lines.push_back(entry);
    }
    return file.Save() ? TRUE : FALSE;
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, fileName);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    if (!buffer || size == 0 || !section) return 0;
    std::lock_guard<std::mutex> lock(g_profileLock);
    const IniFile file(fileName ? fileName : u"");
    const auto range = file.FindSection(section);
    std::vector<std::u16string> entries;
    std::u16string k, v;
    for (int i = range.first + 1; range.first >= 0 && i < range.second; ++i)
        if (IniFile::KeyValue(file.lines[i], k, v)) entries.push_back(k + u"=" + v);
    return CopyList(entries, buffer, size);
}
