/*
 * File and folder helpers on backslash paths: shell choosers for a folder and for files, listings
 * of one folder or a whole tree, creating a folder chain, emptying and deleting, temporary names,
 * and splitting module and file paths. ListFolder gives the three one-folder listings one shared
 * scan. The recursive walks do not enter reparse points.
 */
#include "common/CBrowseFolder.h"

#include "common/PathHelpers.h"
#include "platform/controls/CFileDialog.h"
#include "platform/controls/ShellBrowse.h"
#include "platform/sys/CFile.h"
#include "platform/win/CWnd.h"
#include "platform/win/WinApi.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/CStdioFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ShellFileOperation.h"
#include "platform/sys/SplitPath.h"

#include <string>

namespace {

// The folder with "/" as "\", its trailing backslashes removed and one appended.
CString NormalizedFolder(CString folder) {
    folder.Replace(u'/', u'\\');
    folder.TrimRight(u'\\');
    return folder + u'\\';
}

enum class ListWhat { Names, Titles, Subfolders };

// Clears out before scanning and returns the count; the dots entries are skipped, Subfolders keeps
// only folders, and Names and Titles keep only files.
int ListFolder(CStringArray* out, const CString& folder, const CString& pattern, ListWhat what) {
    out->RemoveAll();
    CFileFind finder;
    BOOL more = finder.FindFile(NormalizedFolder(folder) + pattern);
    while (more) {
        // FindNextFile must run before each entry is read; its result tells whether another entry
        // follows, so the last entry is still handled.
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        if ((what == ListWhat::Subfolders) != static_cast<bool>(finder.IsDirectory())) continue;
        out->Add(what == ListWhat::Titles ? finder.GetFileTitle() : finder.GetFileName());
    }
    return out->GetSize();
}

// The module's file split into its parts; all empty when it cannot be read.
struct ModuleParts {
    CString drive, dir, name;
};

ModuleParts SplitModulePath(HMODULE module) {
    char16_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    char16_t drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {}, name[_MAX_FNAME] = {}, ext[_MAX_EXT] = {};
    // A failed split leaves every part empty, so the module getters then return empty texts.
    if (_wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT) != 0) return {};
    ModuleParts parts{drive, dir, name};
    parts.dir.Replace(u'/', u'\\');
    return parts;
}

}  // namespace

namespace {

int SelectInitialFolder(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    // wParam TRUE tells the dialog that lParam is a path: the copy of the initial folder passed
    // through info.lParam.
    if (message == BFFM_INITIALIZED) ::SendMessage(hwnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

}  // namespace

BOOL CBrowseFolder::BrowseForFolder(CWnd* owner, CString* folder, CString title) {
    if (!folder) return FALSE;
    const CString initial = *folder;
    char16_t displayName[MAX_PATH] = {};
    BROWSEINFOW info;
    info.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = title.GetString();
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = &SelectInitialFolder;
    info.lParam = reinterpret_cast<LPARAM>(initial.GetString());
    LPITEMIDLIST list = ::SHBrowseForFolderW(&info);
    if (!list) return FALSE;
    char16_t path[MAX_PATH] = {};
    const BOOL hasPath = ::SHGetPathFromIDListW(list, path);
    ::CoTaskMemFree(list);
    // A chosen item that is not a file-system folder has no path and counts as a cancel.
    if (!hasPath) return FALSE;
    CString chosen(path);
    // "D:\Work" and "D:\Work\" both give "D:\Work\".
    chosen.TrimRight(u"\\/");
    *folder = chosen + u'\\';
    return TRUE;
}

int CBrowseFolder::SelectFiles(CStringArray* out, CString filter, CString* initialFolder, CString title) {
    // Returns -1 for null arguments or a cancelled chooser; out is appended to, not cleared, and
    // the initial folder becomes the parent of the first chosen file.
    if (!out || !initialFolder) return -1;
    // Room for as many chosen names as the chooser can return at once.
    constexpr DWORD kBufferChars = 666120;
    std::u16string buffer(kBufferChars, u'\0');
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                       filter.GetString(), nullptr, 0, TRUE);
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = kBufferChars;
    dialog.m_ofn.lpstrInitialDir = initialFolder->GetString();
    if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK) return -1;
    POSITION pos = dialog.GetStartPosition();
    while (pos) out->Add(dialog.GetNextPathName(pos));
    if (out->GetSize() > 0) *initialFolder = GetParentFolder(out->GetAt(0));
    return static_cast<int>(out->GetSize());
}

// Breadth-first walk: work is a queue of folders, each ending in a backslash and scanned front
// first. Files are appended to out, which is not cleared; -1 only for an empty folder.
int CBrowseFolder::ListFiles(CStringArray* out, CString folder, CString extension, BOOL recursive) {
    if (folder.IsEmpty()) return -1;
    folder.Replace(u'/', u'\\');
    if (folder.Right(1) != u"\\") folder += u'\\';

    CStringArray work;
    work.Add(folder);
    while (work.GetSize() > 0) {
        const CString entry = work[0];
        work.RemoveAt(0);
        CFileFind finder;
        BOOL more = finder.FindFile(entry + u"*.*");
        while (more) {
            more = finder.FindNextFile();
            if (finder.IsDots()) continue;
            const CString name = finder.GetFileName();
            if (finder.IsDirectory()) {
                // Folders with a reparse point are not entered, which keeps the walk from looping
                // or leaving the tree.
                if (recursive && !finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT)) work.Add(entry + name + u'\\');
                continue;
            }
            if (!extension.IsEmpty()) {
                // The extension is what follows the title, without its points: Plan.DWG -> DWG.
                const CString title = finder.GetFileTitle();
                // "Plan.v2.DWG" has title "Plan.v2", so the rest ".DWG" gives "DWG"; where the
                // title is no prefix, the whole name is used with its dots removed.
                CString fileExtension = name.Left(title.GetLength()) == title ? name.Mid(title.GetLength()) : name;
                fileExtension.Remove(u'.');
                if (fileExtension.CompareNoCase(extension) != 0) continue;
            }
            out->Add(entry + name);
        }
    }
    return out->GetSize();
}

int CBrowseFolder::ListFileNames(CStringArray* out, CString folder, CString pattern) {
    return ListFolder(out, folder, pattern, ListWhat::Names);
}

int CBrowseFolder::ListFileTitles(CStringArray* out, CString folder, CString pattern) {
    return ListFolder(out, folder, pattern, ListWhat::Titles);
}

int CBrowseFolder::ListSubfolders(CStringArray* out, CString folder) {
    return ListFolder(out, folder, u"*.*", ListWhat::Subfolders);
}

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
    // For "C:\A\B", cut is 2 and next is 4, so the first level is "C:\A"; "\\srv\share\dir" starts
    // at "\\srv\share", which is never created. A path without a backslash is a single level.
    CString level = path.Left(next);
    pos = next;

    for (;;) {
        if (!level.IsEmpty()) {
            const DWORD attributes = GetFileAttributesW(level);
            const bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
            // A file standing where a level should be makes CreateDirectoryW fail, and the call
            // returns FALSE.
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

// Recursive: each subfolder is emptied, then removed, and a failure there returns FALSE at once.
// The folder itself stays.
BOOL CBrowseFolder::EmptyFolder(CString folder) {
    folder.Replace(u'/', u'\\');
    folder.TrimRight(u'\\');
    CFileFind finder;
    BOOL more = finder.FindFile(folder + u"\\*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        const CString path = finder.GetFilePath();
        if (finder.IsDirectory() && !finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (!EmptyFolder(path) || !RemoveDirectoryW(path)) return FALSE;
            continue;
        }
        const bool protectedFile = finder.MatchesMask(FILE_ATTRIBUTE_HIDDEN) &&
                                   finder.MatchesMask(FILE_ATTRIBUTE_SYSTEM) && finder.MatchesMask(FILE_ATTRIBUTE_READONLY);
        // A file that is hidden, system and read-only together is kept, so removing its folder
        // then fails; the results of other removals are not checked.
        if (!protectedFile) CFile::Remove(path);
    }
    return TRUE;
}

int CBrowseFolder::DeletePath(CString path, BOOL permanently) {
    // The shell takes a list of paths, each ended by a null character, the list by another.
    std::u16string from = path.str();
    from.push_back(u'\0');
    from.push_back(u'\0');
    SHFILEOPSTRUCTW operation;
    operation.hwnd = nullptr;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    // Without permanently, FOF_ALLOWUNDO sends the path to the recycle bin; the result is
    // SHFileOperationW's, 0 on success.
    if (!permanently) operation.fFlags |= FOF_ALLOWUNDO;
    return SHFileOperationW(&operation);
}

int CBrowseFolder::DeletePaths(CStringArray* paths, BOOL permanently) {
    // Each result is ignored: the answer is the number of paths given, not of those deleted.
    for (int i = 0; i < paths->GetSize(); ++i) DeletePath(paths->GetAt(i), permanently);
    return paths->GetSize();
}

CString CBrowseFolder::TempFileName(CString extension) {
    char16_t folder[MAX_PATH + 1] = {};
    char16_t file[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as its number, GetTempFileNameW creates an empty ".tmp" file to reserve the name;
    // only the returned path changes extension below, so that file stays until the caller deletes
    // it.
    if (GetTempFileNameW(folder, u"", 0, file) == 0) return CString();
    CString path = file;
    path.Replace(u'/', u'\\');
    const int dot = path.ReverseFind(u'.');
    if (dot >= 0) path = path.Left(dot);
    // "C:\Temp\1A2B.tmp" with "bmp" gives "C:\Temp\1A2B.bmp"; an empty extension gives
    // "C:\Temp\1A2B".
    if (!extension.IsEmpty()) path += u'.' + extension;
    return path;
}

CString CBrowseFolder::GetModuleFolder(HMODULE module) {
    const ModuleParts parts = SplitModulePath(module);
    return parts.drive + parts.dir;
}

CString CBrowseFolder::GetModuleParentFolder(HMODULE module) { return GetParentFolder(GetModuleFolder(module)); }

CString CBrowseFolder::GetModuleTitle(HMODULE module) { return SplitModulePath(module).name; }

CString CBrowseFolder::GetParentFolder(CString path) {
    path.Replace(u'/', u'\\');
    path.TrimRight(u'\\');
    const int last = path.ReverseFind(u'\\');
    // "C:\App\bin\" and "C:\App\bin" both give "C:\App\"; a path without a backslash comes back
    // trimmed but otherwise unchanged.
    return last < 0 ? path : path.Left(last + 1);
}

CString CBrowseFolder::GetFolder(CString path) {
    char16_t drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {};
    _wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, nullptr, 0, nullptr, 0);
    CString folder;
    folder.Format(u"%s%s", drive, dir);
    folder.Replace(u'/', u'\\');
    if (folder.Right(1) != u"\\") folder += u'\\';
    return folder;
}

BOOL CBrowseFolder::ReadLines(CString path, CStringArray* out) {
    CStdioFile file;
    // Lines are appended to out; FALSE only when the file cannot be opened.
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    CString line;
    while (file.ReadString(line)) out->Add(line);
    file.Close();
    return TRUE;
}

BOOL CBrowseFolder::CanAppendToFile(CString path) {
    // Mode "a+" creates a missing file, so the check leaves an empty file where there was none.
    std::FILE* file = _wfopen(path, u"a+");
    if (!file) return FALSE;
    std::fclose(file);
    return TRUE;
}

BOOL CBrowseFolder::SetReadOnly(CString path, BOOL readOnly) {
    CFileStatus status;
    // Only the read-only bit changes, and the other attributes are written back as read; FALSE
    // only when the status cannot be read.
    if (!CFile::GetStatus(path, status)) return FALSE;
    if (readOnly) {
        status.m_attribute |= CFile::readOnly;
    } else {
        status.m_attribute &= static_cast<BYTE>(~CFile::readOnly);
    }
    CFile::SetStatus(path, status);
    return TRUE;
}
