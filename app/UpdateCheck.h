// Keeping the installation current from its update folder: the daily check at a normal start
// and the update-apply mode of the program copy that the check starts. Both are steps of start-up.
#pragma once

#include "platform/base/CString.h"

// The daily update check (start-up without a command line). FALSE when start-up must end: the
// user accepted a newer version and the program copy has been started.
BOOL RunDailyUpdateCheck();
// The update-apply mode (the command line is the installation's program directory). FALSE when
// start-up must end: the update package could not be downloaded.
BOOL RunUpdateApplyMode(CString commandLine);
// TRUE when the offered update folder address would take an https address down to anything
// else: such an offer is never written, nor used by the update-apply mode.
BOOL IsUpdateAddressDowngrade(const CString& installed, const CString& offered);
// The leading decimal number of a version text ("1.10" reads 1.1); 0 when it has none.
double VersionNumber(const CString& version);
// Extracts every entry with content of the zip file into the folder.
void UnzipAll(CString zipFile, CString targetFolder);
