/*
 * Splits Windows-style paths into folder, file name and title, and tests whether a path or a path
 * name is acceptable. Each function takes its path by value, so replacing slashes never changes
 * the caller's text. With mustExist, the splitters first check the path with qv::PathExists and
 * return an empty text when it is absent.
 */
#include "common/PathHelpers.h"

#include "platform/sys/PathResolve.h"

#include <string>

CString GetFolderOfPath(CString path, BOOL mustExist) {
    if (mustExist && !qv::PathExists(path)) return CString();
    path.Replace(u'/', u'\\');
    const int last = path.ReverseFind(u'\\');
    if (last < 0) return CString();
    // Trimming and then adding one backslash leaves exactly one at the end: "C:/a//b.txt" becomes
    // "C:\a\".
    CString folder = path.Left(last);
    folder.TrimRight(u'\\');
    return folder + u'\\';
}

CString GetFileNameOfPath(CString path, BOOL mustExist) {
    if (mustExist && !qv::PathExists(path)) return CString();
    path.Replace(u'/', u'\\');
    const int last = path.ReverseFind(u'\\');
    if (last < 0) return CString();
    return path.Mid(last + 1);
}

CString GetFileTitleOfPath(CString path, BOOL mustExist) {
    const CString name = GetFileNameOfPath(path, mustExist);
    const int dot = name.ReverseFind(u'.');
    if (dot < 0) return CString();
    return name.Left(dot);
}

BOOL IsValidPath(CString path) {
    if (path.IsEmpty()) return FALSE;
    // The full path the system would make of it: relative paths hang off the current folder.
    CString full = path;
    // A leading slash or a drive colon makes the path absolute. Only a relative path needs the
    // current folder, and the path is invalid if that folder cannot be read.
    const bool absolute = path[0] == u'\\' || path[0] == u'/' || (path.GetLength() >= 2 && path[1] == u':');
    if (!absolute) {
        CString folder;
        if (!qv::GetCurrentFolder(&folder)) return FALSE;
        full = folder + u'\\' + path;
    }
    return !full.IsEmpty() && full.GetLength() <= MAX_PATH;
}

BOOL IsValidPathName(CString path) {
    if (path.IsEmpty()) return FALSE;
    const int n = path.GetLength();
    for (int i = 0; i < n; ++i) {
        const char16_t c = path[i];
        if (c == u'/' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|') return FALSE;
        if (c == u':' && i != 1) return FALSE;
        // A doubled backslash is allowed only at the very start, as in "\\server".
        if (c == u'\\' && i > 0 && path[i - 1] == u'\\' && i != 1) return FALSE;
    }
    const int last = path.ReverseFind(u'\\');
    // The name after the last backslash or the drive must not be empty, so "C:\a\" and "C:" fail.
    const CString name = last >= 0 ? path.Mid(last + 1) : (path.GetLength() >= 2 && path[1] == u':' ? path.Mid(2) : path);
    if (name.IsEmpty()) return FALSE;
    const bool hasFolder = last >= 0 || (path.GetLength() >= 2 && path[1] == u':');
    if (hasFolder) return IsValidPath(path);
    return TRUE;
}
