// One open CADOServer per database file (or SQL Server database), found again by the path exactly
// as the caller spelled it. The registry owns the objects. Used on one thread.
#pragma once

#include "data/CADOServer.h"
#include "platform/base/Collections.h"

extern CMapStringToPtr g_mapDatabases;

BOOL OpenDatabase(CString path, CString password);
CADOServer* GetDatabase(CString path, CString password);
int CloseDatabase(CString path);
CADOServer* OpenSqlServerDatabase(CString server, CString database, CString user, CString password);
void CloseAllDatabases();
