// Keeping the installation current from its update folder: the daily check at a normal start
// and the update-apply mode of the program copy that the check starts. Both are steps of start-up.
#pragma once

#include "platform/base/CString.h"
#include "platform/sys/Handles.h"

// Both take the single-instance mutex of start-up (or null): it is given up just before another
// instance of the program is started, which takes it over.
//
// The daily update check (start-up without a command line). FALSE when start-up must end: the
// user accepted a newer version and the program copy has been started.
BOOL RunDailyUpdateCheck(HANDLE instanceMutex = nullptr);
// The update-apply mode (the command line is the installation's program directory). Whatever
// becomes of the update, the user ends in the installation's own program: FALSE when it has been
// started, after the update is in place or after it did not happen (the download failed or was
// cancelled in its progress window, or the package is unfit: the user is told, and the
// installation keeps its version). The copy's own file is removed as it hands over.
BOOL RunUpdateApplyMode(CString commandLine, HANDLE instanceMutex = nullptr);
// The installation's folder from the update-apply mode's command line: the platform's command
// line quotes an argument with blanks, and the quotes are not part of the folder.
CString InstallationFolder(CString commandLine);
// TRUE when the offered update folder address would take an https address down to anything
// else: such an offer is never written, nor used by the update-apply mode.
BOOL IsUpdateAddressDowngrade(const CString& installed, const CString& offered);
// The leading decimal number of a version text ("1.10" reads 1.1); 0 when it has none.
double VersionNumber(const CString& version);
// Extracts every entry with content of the zip file into the folder; "Start.ini" (the version)
// last, and only once every other entry is in place. A package whose entries overlap or that
// would unpack to more than a fixed ceiling writes nothing. TRUE when every entry is in place;
// otherwise one message names the package's problem.
BOOL UnzipAll(CString zipFile, CString targetFolder);
// TRUE when the zip file opens, its entries neither overlap nor unpack past the ceiling, and every
// entry reads whole with a matching checksum. problem (optional) names an overlap or the ceiling.
BOOL IsWholeZip(CString zipFile, CString* problem = nullptr);
