// The desktop opener: ShellExecute "open" hands a document, folder or link to the user's
// desktop (xdg-open), without a shell. The program's test runs name another opener program
// in the environment variable QV_OPENER; it is started the same way.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/Handles.h"
#include "platform/sys/WindowHandle.h"

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// operation null, empty or "open" (any case); any other verb gives SE_ERR_NOASSOC. file is a
// link ("scheme:...", the scheme at least two letters, so "C:\..." is a path) handed over as it
// is, or a Windows-style path, resolved first; a path that does not exist gives SE_ERR_FNF.
// The opener gets exactly one argument, the link or the absolute native path. parameters,
// directory and the show command do not apply to an opened document and are ignored.
// Returns a value above 32 once the opener has been started, SE_ERR_ACCESSDENIED when it cannot
// be started. The opener is not waited for (it may take seconds to decide, or run the application
// itself); when it ends in failure (the desktop knowing no application for the document), however
// late, the user is told, naming the file.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand);

#define ShellExecute ShellExecuteW

namespace qv {

// Who tells the user that the desktop could not open a document or link (the window layer's
// message box); the text names the file. It is called on the thread that saw the opener end, so
// it hands the text to the UI thread. Without one the failure goes untold.
using ShellFailureNotifier = void (*)(const CString& text);
void SetShellFailureNotifier(ShellFailureNotifier notifier);

// ShellExecute "open" for a file the program has just written (a filled form, an exported table):
// when the desktop cannot open it, the user is also told in which folder it is, to open it
// another way.
HINSTANCE OpenWrittenFile(const CString& file);

}  // namespace qv
