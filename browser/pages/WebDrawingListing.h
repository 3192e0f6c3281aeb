// The listing of the web drawing tree: the reply of the listing address, one file per line as
// folder path, "/http://" and the file's address without the scheme. The listing comes from the
// network and names where files are written, so every path is checked before it is used: it must
// stay inside the download folder.
#pragma once

#include "platform/base/CString.h"

#include <vector>

struct WebDrawingEntry {
    CString path;     // the line's path part without trailing backslashes: folders, then the file name
    CString address;  // the part after "/http://"; the download address is "http://" + address
};

// The file entries in listing order. A line ending in "\r" loses it; a line that does not hold
// exactly one "/http://" between a path and an address is no entry.
std::vector<WebDrawingEntry> ParseWebDrawingListing(const CString& listing);

// The tree icon of a file path by its last three characters: 2 "dwg", 3 "pdf" (any case), else 4.
int WebDrawingIcon(const CString& path);

// FALSE for a path that could leave the download folder it is appended to: an absolute path (a
// leading "\" or "/", a UNC name), one with a drive letter or any other ":", or one with a ".."
// folder; also FALSE for an empty path and for a file name "." (the folder itself).
BOOL IsSafeDownloadPath(const CString& path);

// TRUE when the file, resolved as the file system will see it (symbolic links on the way
// followed), lies inside the folder.
BOOL IsInsideFolder(const CString& folder, const CString& file);
