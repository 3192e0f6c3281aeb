// The navigation icons of the catalogue nodes.
#pragma once

#include "platform/Afx.h"

class TabIconList;

// Adds the picture of one node to the tree's image list: as an icon, else as a bitmap, else
// through the image decoder; white is transparent. Returns its index.
// A picture that is missing, of another kind or unreadable is added as an empty (transparent) one.
int AddFolderPicture(CImageList& list, const CString& path, int cx, int cy);
// The same, but nothing is added for such a picture: -1.
int AddFolderPictureIfReadable(CImageList& list, const CString& path, int cx, int cy);
// The same pictures for the tab pane's icon list.
void FillTabIconList(TabIconList& list, const CStringArray& paths, int cx, int cy);
// The file exists and its name ends in bmp, jpg, tif, gif, ico or png (any case).
bool IsFolderPicturePath(const CString& path);
