// One node of the navigation pane (a catalogue folder row), owned by the main window. The pages
// it points to belong to the main window's page cache, not to the item.
#pragma once

#include "platform/base/CString.h"

class CWnd;

class COutLookItem {
public:
    int ID = -1;
    // Stays -1 for the tabs of the tab pane, whose query does not read it.
    int ParentId = -1;
    // Navigation icon path, placeholders already replaced.
    CString Image;
    int Type = -1;
    int Link = -1;
    CString FolderName;
    // Placeholders replaced, trailing backslashes removed.
    CString Url;
    // The page on show while the item is selected.
    CWnd* CurrentPage = nullptr;
    // The first page created for the item.
    CWnd* FirstPage = nullptr;
};
