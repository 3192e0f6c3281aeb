// Enumerates the entries of one folder that match a mask ("*.*", "*.dwg", "plan.dwg"), as the
// framework's finder does: FindFile starts, every FindNextFile steps to the next entry and
// returns FALSE when that entry is the last one. Names match without regard to case; "."
// and ".." are listed where the mask takes them. Entries come in name order. A symbolic link
// has the attributes of its target plus FILE_ATTRIBUTE_REPARSE_POINT.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/CTime.h"

#include <string>
#include <vector>

class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;

    // A null name searches "*.*" in the current folder.
    BOOL FindFile(LPCTSTR name = nullptr, DWORD unused = 0);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    // The folder part of the searched name as given, followed by the entry's name.
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& time) const;

    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(0x10); }
    BOOL IsReadOnly() const { return MatchesMask(0x01); }
    BOOL IsHidden() const { return MatchesMask(0x02); }
    BOOL IsSystem() const { return MatchesMask(0x04); }
    BOOL IsArchived() const { return MatchesMask(0x20); }
    BOOL IsNormal() const { return MatchesMask(0x80); }
    // TRUE when the current entry has any of the FILE_ATTRIBUTE_ bits of mask.
    BOOL MatchesMask(DWORD mask) const;

private:
    struct Entry {
        CString name;
        DWORD attributes = 0;
        ULONGLONG size = 0;
        std::int64_t modified = 0;
    };
    const Entry* Current() const;

    CString m_root;
    std::vector<Entry> m_entries;
    int m_index = -1;
};
