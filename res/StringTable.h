// The string table of the program (CString::LoadString, AfxMessageBox by id).
#pragma once

#include "platform/base/CString.h"

BOOL LoadStringResource(UINT id, CString& out);
