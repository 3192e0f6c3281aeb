// Icons and bitmaps loaded from picture files or from the program's bitmap and icon resources, and
// the icon handles that carry them. An icon is a 32-bit picture with transparency.
#pragma once

#include "platform/base/CString.h"
#include "platform/gdi/GdiApi.h"

#include <cstdint>
#include <vector>

// LoadImage and its IMAGE_ and LR_ values are in GdiApi.h; here are the program's bitmap and icon
// resources, icons read from files, and the icon handles.
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADTRANSPARENT = 0x0020;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// A bitmap resource of the program (see qv::SetImageResourceLocator); null when there is none.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);

namespace qv {

// Where the program's bitmap and icon resources live: the locator names the file of a resource
// (type IMAGE_BITMAP or IMAGE_ICON, id or name), or gives an empty string when there is none. The
// resource module installs it at start-up.
using ImageResourceLocator = CString (*)(UINT type, LPCTSTR name);
void SetImageResourceLocator(ImageResourceLocator locator);
CString LocateImageResource(UINT type, LPCTSTR name);

// Or the resource module draws them: the maker gives a new bitmap (IMAGE_BITMAP), icon
// (IMAGE_ICON) or cursor (IMAGE_CURSOR) for a resource id, null for an id it has not. A bitmap is
// made at every load and belongs to the caller; an icon or cursor is made once and shared, as
// Windows shares the icons and cursors of a module (DestroyIcon leaves it). Installed at start-up.
using ImageResourceMaker = HANDLE (*)(UINT type, UINT id);
void SetImageResourceMaker(ImageResourceMaker maker);
// The maker's bitmap (new) or shared icon or cursor for an id; null when it has none.
HANDLE MakeImageResource(UINT type, UINT id);

// An icon from a file with icon content (whatever its extension, as Windows reads it), scaled to
// cx x cy when they are given (LR_DEFAULTSIZE with 0: the system icon size); null otherwise.
HICON LoadIconFile(const CString& path, int cx, int cy, UINT flags);

// Makes an icon from premultiplied ARGB pixels (width x height, rows top-down).
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels);
// A cursor: an icon whose hot spot (the point that is the pointer's position) is given.
HCURSOR CreateCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* pixels);
// The pixels of an icon made here; false for any other handle (the stock icons included).
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* pixels);
// The hot spot of a cursor made here (0, 0 for an icon); false for any other handle.
bool GetCursorHotSpot(HCURSOR cursor, int* x, int* y);

}  // namespace qv

namespace qv {

// Premultiplied ARGB pixels scaled to another size (smooth filter); the same pixels when the size
// does not change.
std::vector<std::uint32_t> ScaleArgb(const std::uint32_t* pixels, int width, int height, int toWidth, int toHeight);

}  // namespace qv
