// Windows-style paths on the Linux file system. The program's paths use backslashes, mixed
// case and sometimes drive letters; its files were authored on a file system that ignores case.
#pragma once

#include "platform/base/CString.h"

#include <string>

namespace qv {

// The native path (UTF-8) of a path the program names: "\" and "/" are both separators,
// repeated separators count once, a leading drive letter ("C:") stands for the file system
// root, and where the path does not exist as written each component is matched without
// regard to case. Components that match nothing are kept as written, so a file about to be
// created lands in the right (existing) folder. A relative path stays relative.
std::string ResolvePath(const CString& path);
// How many folders ResolvePath has listed in this process to match a name without regard to case
// (tests count the work of a resolution).
unsigned long FolderScans();
// TRUE when a file written at the native path lands inside the native folder as the file system
// resolves both: folders on the way that are symbolic links (whatever the case of their names)
// are followed, and so is the file itself when it is one. Parts that do not exist yet count as
// written.
bool StaysInsideFolder(const std::string& folder, const std::string& path);
// The native path as program text (no separator is changed).
CString FromNativePath(const std::string& native);
// A path the program names, as the user finds it on disk, for the messages that name a file or
// folder: "/" separators, and each part that exists in the case it has there (the program keeps
// its own folder upper-cased); the rest as written. Empty stays empty.
CString PathOnDisk(const CString& path);
// TRUE when the path names an existing file or folder.
BOOL PathExists(const CString& path);
// The process's current folder as program text; FALSE when the system cannot tell it.
BOOL GetCurrentFolder(CString* out);

}  // namespace qv
