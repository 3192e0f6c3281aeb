// One catalogue node (a Folder row) that a page or the main window hands over for opening. It
// belongs to whoever built it; the main window only writes Page and never keeps the pointer.
#pragma once

#include "platform/base/CString.h"

class CWnd;

class CFolderRecord {
public:
    int ID = -1;
    // 0 = root node.
    int ParentId = -1;
    // Picture path, placeholders already replaced.
    CString Image;
    int Type = -1;
    // Offer item id or match-table id, as the type needs.
    int Link = -1;
    CString FolderName;
    // Placeholders replaced, trailing backslashes removed.
    CString Url;
    int IsNew = 0;
    // The page the main window created for this record.
    CWnd* Page = nullptr;
    // The window that built the record; the page opened for it takes it as its owner.
    CWnd* Owner = nullptr;
};
