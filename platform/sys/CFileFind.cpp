/*
 * Lists one folder in FindFile, keeps the matching entries sorted, and steps through them with an
 * index. Each entry's attributes are built into FILE_ATTRIBUTE_ bits from lstat and stat. The
 * getters read the entry at the index and return empty values while no entry is current. FindFile
 * leaves the index before the first entry, so FindNextFile must be called before the first entry
 * can be read.
 */
#include "platform/sys/CFileFind.h"

#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

// Windows mask matching: "*" any run, "?" one character, without regard to case; a mask
// ending in ".*" also takes names without any point.
bool MatchMask(const std::u16string& mask, const std::u16string& name) {
    // row[j] is set when the mask so far can consume exactly the first j characters of the name. A
    // "*" makes every later position reachable; any other mask character moves each set position
    // one step on.
    std::vector<char> row(name.size() + 1, 0), next(name.size() + 1, 0);
    row[0] = 1;
    for (char16_t m : mask) {
        std::fill(next.begin(), next.end(), 0);
        if (m == u'*') {
            char reach = 0;
            for (size_t j = 0; j <= name.size(); ++j) next[j] = reach = reach || row[j];
        } else {
            for (size_t j = 0; j < name.size(); ++j)
                if (row[j] && (m == u'?' || qv::ToUpperChar(m) == qv::ToUpperChar(name[j]))) next[j + 1] = 1;
        }
        row.swap(next);
    }
    if (row[name.size()]) return true;
    // Example: "*.*" fails on "README", which has no point, so the shortened mask "*" is tried and
    // matches.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, u".*") == 0 && name.find(u'.') == std::u16string::npos)
        return MatchMask(mask.substr(0, mask.size() - 2), name);
    return false;
}

}  // namespace

BOOL CFileFind::FindFile(LPCTSTR name, DWORD) {
    Close();
    CString pattern = name ? name : u"*.*";
    if (pattern.IsEmpty()) return FALSE;
    const int sep = std::max(pattern.ReverseFind(u'\\'), pattern.ReverseFind(u'/'));
    m_root = sep >= 0 ? pattern.Left(sep + 1) : CString();
    const std::u16string mask = pattern.Mid(sep + 1).str();
    if (mask.empty()) return FALSE;
    std::string folder = qv::ResolvePath(m_root.IsEmpty() ? CString(u".") : m_root);
    if (folder.empty()) folder = ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return FALSE;
    while (struct dirent* e = ::readdir(dir)) {
        const CString entryName = qv::FromNativePath(e->d_name);
        if (!MatchMask(mask, entryName.str())) continue;
        Entry entry;
        entry.name = entryName;
        const std::string native = folder + (folder.back() == '/' ? "" : "/") + e->d_name;
        struct stat st;
        if (::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) entry.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        // stat follows the link, so a link gets its target's size, time and kind. A broken link
        // keeps size zero.
        if (::stat(native.c_str(), &st) == 0) {
            entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
            entry.modified = st.st_mtime;
            if (S_ISDIR(st.st_mode)) entry.attributes |= 0x10;
            // The read-only bit follows only the owner's write permission.
            if ((st.st_mode & S_IWUSR) == 0) entry.attributes |= 0x01;
        }
        // A name starting with a point is hidden, except "." and "..".
        if (e->d_name[0] == '.' && entryName != u"." && entryName != u"..") entry.attributes |= 0x02;
        // An entry with no other bit is marked archive (0x20), so every entry carries at least one
        // bit.
        if (entry.attributes == 0) entry.attributes = 0x20;
        m_entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.name.CompareNoCase(b.name);
        // Names equal except for case are ordered by exact comparison, so their order does not
        // depend on the order readdir returns them in.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile() {
    // With three entries, successive calls move to 0, 1 and 2 and return TRUE, TRUE and FALSE. The
    // call that returns FALSE still makes the last entry current, and later calls return FALSE
    // without moving.
    if (m_index + 1 >= static_cast<int>(m_entries.size())) return FALSE;
    ++m_index;
    return m_index + 1 < static_cast<int>(m_entries.size()) ? TRUE : FALSE;
}

void CFileFind::Close() {
    m_entries.clear();
    m_index = -1;
    m_root.Empty();
}

const CFileFind::Entry* CFileFind::Current() const {
    if (m_index < 0 || m_index >= static_cast<int>(m_entries.size())) return nullptr;
    return &m_entries[m_index];
}

CString CFileFind::GetFileName() const { return Current() ? Current()->name : CString(); }

CString CFileFind::GetFilePath() const { return Current() ? m_root + Current()->name : CString(); }

CString CFileFind::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    // Unlike CFile::GetFileTitle, a name whose only point comes first, such as ".profile", is kept
    // whole.
    return dot <= 0 ? name : name.Left(dot);
}

ULONGLONG CFileFind::GetLength() const { return Current() ? Current()->size : 0; }

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
    if (!Current()) return FALSE;
    time = CTime(static_cast<std::time_t>(Current()->modified));
    return TRUE;
}

BOOL CFileFind::IsDots() const {
    const Entry* e = Current();
    return e && (e->attributes & 0x10) && (e->name == u"." || e->name == u"..");
}

BOOL CFileFind::MatchesMask(DWORD mask) const { return Current() && (Current()->attributes & mask) ? TRUE : FALSE; }
