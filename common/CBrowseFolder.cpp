#include "common/CBrowseFolder.h"

#include "common/PathHelpers.h"
#include "platform/sys/FileSystem.h"

BOOL CBrowseFolder::CreateDirectoryPath(CString path) {
    path.Trim();
    path.Replace(u'/', u'\\');
    if (!IsValidPath(path)) return FALSE;

    // First level: the leading backslashes, the drive or server with its backslash, and the
    // first folder (or share). Every further part between backslashes is one more level.
    int pos = 0;
    while (pos < path.GetLength() && path[pos] == u'\\') ++pos;
    int cut = path.Find(u'\\', pos);
    if (cut < 0) cut = path.GetLength() - 1;
    int next = path.Find(u'\\', cut + 1);
    if (next < 0) next = path.GetLength();
    CString level = path.Left(next);
    pos = next;

    for (;;) {
        if (!level.IsEmpty()) {
            const DWORD attributes = GetFileAttributesW(level);
            const bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
            if (!isFolder && !CreateDirectoryW(level, nullptr)) return FALSE;
        }
        while (pos < path.GetLength() && path[pos] == u'\\') ++pos;
        if (pos >= path.GetLength()) return TRUE;
        next = path.Find(u'\\', pos);
        if (next < 0) next = path.GetLength();
        level += u"\\" + path.Mid(pos, next - pos);
        pos = next;
    }
}
