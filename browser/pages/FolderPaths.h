// Paths and addresses of Folder rows name the installation through placeholders; these helpers
// turn them into what they stand for, and read the row's integer columns.
#pragma once

#include "platform/base/CString.h"

class CFolderRecord;
class CUIIValueTable;

// "<安装目录>", "<%InstallPath%>" (program directory), "<%appName%>", "<%version%>",
// "<%country%>", "<%language%>", "<%vip%>" (user identifier) replaced, in that order, exactly as
// written.
CString ReplaceFolderPlaceholders(CString text);
// The same, then the trailing backslashes removed (a folder address must not end in one).
CString ExpandFolderUrl(CString url);
// The decimal value of a column; text that is not a number reads 0.
int FolderInt(const CString& text);
// Fills a record from row 0 of "SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew ...",
// placeholders replaced. FALSE when the table has no row.
BOOL FillFolderRecord(const CUIIValueTable& table, CFolderRecord& record);
