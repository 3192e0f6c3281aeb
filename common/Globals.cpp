/*
 * Definitions of the start-up globals: empty, or FALSE, until start-up.
 */
#include "common/Globals.h"

CString g_strAppDir;
CString g_strUserIni;
CString g_strAppName;
CString g_strVersion;
CString g_strCountry;
CString g_strLanguage;
CString g_strUserID;
BOOL g_bOnline = FALSE;
BOOL g_bLeftTree = FALSE;
