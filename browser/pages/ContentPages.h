// Pieces shared by the content pages of documents, pictures, the search and the drawing library:
// a catalogue record made from one row of a Folder query, the pictures of items that are no
// catalogue nodes, and the window pieces every page sets up alike (icon, back and details buttons).
#pragma once

#include "platform/Afx.h"

class CFolderRecord;
class CUIIValueTable;
namespace Gdiplus {
class Bitmap;
class Image;
}

// A new record (the caller's) from row `row` of a query that reads ID, ParentId, Type, Image,
// Link, Url, FolderName and IsNew: the integers as the row's leading numbers, placeholders of
// Image and Url replaced, Url without trailing backslashes, owner set.
CFolderRecord* NewFolderRecord(const CUIIValueTable& table, int row, CWnd* owner);
// The columns of those fields in a query's table (-1 where it has none), found once for many rows.
struct FolderColumns {
    explicit FolderColumns(const CUIIValueTable& table);
    int id, parentId, type, image, link, url, folderName, isNew;
    // The last picture path with its placeholders replaced: the rows of a table mostly share a
    // few pictures.
    mutable CString lastImage, lastImageReplaced;
    mutable bool hasLastImage = false;
};
CFolderRecord* NewFolderRecord(const CUIIValueTable& table, int row, CWnd* owner, const FolderColumns& columns);

// The largest rectangle of the picture's proportions centred in box (the whole box for a picture
// without size).
CRect FitPictureRect(const CRect& box, UINT pictureWidth, UINT pictureHeight);

// The pictures of the list items that are no catalogue nodes (new bitmaps, the caller's): a
// drawing sheet for a drawing file, a folder, and a folder with an arrow up for "..".
Gdiplus::Bitmap* MakeDrawingPicture(int width, int height);
Gdiplus::Bitmap* MakeFolderPicture(int width, int height, bool up);

// The program's icon on a page's window, large and small.
void SetProgramIcon(CWnd* page);
// The icon resource iconId on a page's window, large and small.
void SetPageIcon(CWnd* page, UINT iconId);
// A page handed over by no window has nothing to go back to: its back button is hidden and off.
void HideBackWithoutOwner(CWnd& back, CWnd* owner);
// A details button for a child row of the node: it shows the row's Url as its text, and is hidden
// without a row or for a row that opens nothing (type -1).
void ShowDetailsButton(CWnd* button, const CFolderRecord* record);
// Opens a child row as the main window opens nodes; nothing for null.
void OpenFolderRecord(CFolderRecord* record);
// An address a page loads over the network (http or https, in any case), rather than a file.
bool IsWebAddress(const CString& address);
// The picture stretched over the whole client area of the picture control, after the control has
// painted its own frame (so that the picture lies over it); nothing without a control or a picture
// of width 0.
void PaintPictureOver(CWnd* picture, Gdiplus::Image* image);
