// Pieces of Windows-style paths: folder, file name and title, and validity tests.
// "/" counts as "\"; results use "\".
#pragma once

#include "platform/base/CString.h"

CString GetFolderOfPath(CString path, BOOL mustExist = FALSE);
CString GetFileNameOfPath(CString path, BOOL mustExist = FALSE);
CString GetFileTitleOfPath(CString path, BOOL mustExist = FALSE);
BOOL IsValidPath(CString path);
BOOL IsValidPathName(CString path);
