// The program's own bitmap resources, drawn here as pixel art so that the program carries them
// without picture files: the icon strip of the web drawing tree (IDB_WEB_TREE_ICONS).
#pragma once

#include "platform/gdi/GdiApi.h"

// Bitmaps are ARGB with the mask colour (magenta) where the icons are transparent.
constexpr COLORREF kBitmapResourceMask = RGB(255, 0, 255);

// A new bitmap of the resource (the caller deletes it); null for an id the program has not.
HBITMAP CreateBitmapResource(UINT id);
