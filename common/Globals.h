// The start-up globals: filled by start-up, read by every part of the program for the whole
// run (program directory, settings files, installation identity, user, online flag, navigation
// mode). They live here, in the lowest library of the program, so that every library can read them.
#pragma once

#include "platform/base/CString.h"

// Program directory, upper-cased, ending with a backslash.
extern CString g_strAppDir;
// g_strAppDir + "Quarvelin.Ini": the per-user settings file.
extern CString g_strUserIni;
// appName, version, country, language of section REGPROV of "Start.ini".
extern CString g_strAppName;
extern CString g_strVersion;
extern CString g_strCountry;
extern CString g_strLanguage;
// UserID of section common of the per-user settings file.
extern CString g_strUserID;
// Result of the internet probe.
extern BOOL g_bOnline;
// LeftTree of section common: non-zero = navigation tree, 0 = tab pane.
extern BOOL g_bLeftTree;
