// The paths, addresses and integer columns of Folder rows (placeholders: common/Placeholders.h).
#pragma once

#include "platform/base/CString.h"

class CFolderRecord;
class CUIIValueTable;

// ReplaceFolderPlaceholders, then the trailing backslashes removed (a folder address must not end
// in one).
CString ExpandFolderUrl(CString url);
// The decimal value of a column; text that is not a number reads 0.
int FolderInt(const CString& text);
// Fills a record from row 0 of "SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew ...",
// placeholders replaced. FALSE when the table has no row.
BOOL FillFolderRecord(const CUIIValueTable& table, CFolderRecord& record);
