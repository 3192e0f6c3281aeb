// Free functions around the system: running processes, the version code, shortcuts, restart.
// Each reports failure only through its result and shows nothing. Meant for the
// user-interface thread (the version cache is filled without a lock).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"

// Appends the program file name of every running process, in process id order (out is not
// emptied first); appends nothing when the processes cannot be listed.
void ListProcessNames(CStringArray* out);
// TRUE when some name of ListProcessNames equals name exactly (case-sensitive).
BOOL IsProcessRunning(CString name);
// The coded system version. This system is none of the Windows versions the codes tell
// apart, so it reports itself as a Windows NT of a later version than 5.1, code 5. The code is
// worked out once and cached.
int GetWindowsVersionCode();
// Writes a desktop shortcut: a freedesktop desktop entry ("Type=Application") that starts the
// target with the arguments (a Windows command-line text, split as Windows programs split it)
// in the working folder, with the icon file. A shortcut path ending in ".lnk" is written with
// ".desktop" instead, the name under which desktops find it. TRUE when the file was written.
BOOL CreateShellShortcut(CString target, CString shortcutFile, CString arguments, CString workingFolder,
                         CString iconFile);
// Refused: a catalogue program does not restart the computer. Returns FALSE, does nothing.
BOOL RebootWindows();
