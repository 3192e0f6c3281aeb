// The shell's file operation, for deleting: FO_DELETE removes each listed file or folder (a
// folder with everything in it). With FOF_ALLOWUNDO an entry goes to the user's trash (the
// freedesktop trash in $XDG_DATA_HOME/Trash, else ~/.local/share/Trash: the entry under
// files/, its origin and date in info/<name>.trashinfo), from where the desktop can restore
// it; without it the entry is removed for good. Nothing is ever shown: there is no progress,
// confirmation or error dialog here, whatever the FOF_ flags ask. A symbolic link is removed
// as a link, never followed.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/sys/WindowHandle.h"

using FILEOP_FLAGS = WORD;

constexpr UINT FO_DELETE = 0x0003;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCTW {
    HWND hwnd = nullptr;
    UINT wFunc = 0;
    // Paths, each ended by a null character, the list ended by one more.
    LPCWSTR pFrom = nullptr;
    LPCWSTR pTo = nullptr;
    FILEOP_FLAGS fFlags = 0;
    BOOL fAnyOperationsAborted = FALSE;
    LPVOID hNameMappings = nullptr;
    LPCWSTR lpszProgressTitle = nullptr;
};

// 0 when every entry was deleted. Otherwise the error of the first entry that failed
// (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED...), after the others were still worked on;
// ERROR_INVALID_PARAMETER for an operation other than FO_DELETE or an empty list.
int SHFileOperationW(SHFILEOPSTRUCTW* operation);

#define SHFILEOPSTRUCT SHFILEOPSTRUCTW
#define SHFileOperation SHFileOperationW
