// Paths and addresses in the catalogue name the installation through placeholders; these turn
// them into what they stand for, each exactly as written and in a fixed order.
#pragma once

#include "platform/base/CString.h"

// "<安装目录>" and "<%InstallPath%>": the program directory.
CString ReplaceInstallPath(CString text);
// "<%appName%>", "<%version%>", "<%country%>", "<%language%>", "<%vip%>" (user identifier).
CString ReplaceInstallationPlaceholders(CString text);
// ReplaceInstallPath, then ReplaceInstallationPlaceholders.
CString ReplaceFolderPlaceholders(CString text);
