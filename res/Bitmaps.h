// The program's own picture resources, drawn here as pixel art so that the program carries them
// without picture files: the icon strips of the web drawing tree (IDB_WEB_TREE_ICONS) and of the
// PLC rack tree (IDB_PLC_TREE), the size grip (IDB_SIZEGRIP), the program's icon (IDI_MAIN) and
// the hand over the ticker's links (IDC_MAIN_LINKCURSOR).
#pragma once

#include "platform/gdi/GdiApi.h"

// The web tree's strip has the mask colour (magenta) where its icons are transparent; the PLC
// tree's strip has the window colour there.
constexpr COLORREF kBitmapResourceMask = RGB(255, 0, 255);

// A new bitmap of the resource (the caller deletes it); null for an id the program has not.
HBITMAP CreateBitmapResource(UINT id);
// The image resource maker of the platform (qv::SetImageResourceMaker): bitmaps, the icon and
// the cursor by id; null for an id the program has not.
HANDLE CreateImageResource(UINT type, UINT id);
