// The paths the start-up works out before it opens anything: the program directory and the
// product database path of the per-user settings.
#pragma once

#include "platform/base/CString.h"

// Drive and directory of the program file, upper-cased, ending with its separator.
CString GetProgramDirectory();
// The start-up's tests run it for a program directory of their own (empty: the program file's).
void OverrideProgramDirectory(const CString& dir);
// DbConnect with every "<%InstallPath%>" replaced by the program directory, then every
// "<%Country%>" and "<%country%>" by the country (case-sensitive, in that order).
CString ExpandDbConnect(CString dbConnect, const CString& appDir, const CString& country);
