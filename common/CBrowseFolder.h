// File-system operations on folders that pages and helpers share. All operations are static.
#pragma once

#include "platform/base/CString.h"

class CBrowseFolder {
public:
    CBrowseFolder() = default;
    virtual ~CBrowseFolder() = default;

    // Creates every missing level of a directory path. TRUE when all levels exist afterwards;
    // FALSE for an invalid path or a level that cannot be created. The first level is the root
    // together with the first folder ("C:\A", "\\server\share"); the root alone is never created.
    static BOOL CreateDirectoryPath(CString path);
};
