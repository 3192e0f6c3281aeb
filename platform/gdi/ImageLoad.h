// Icons and bitmaps loaded from picture files or from the program's bitmap and icon resources, and
// the icon handles that carry them. An icon is a 32-bit picture with transparency.
#pragma once

#include "platform/base/CString.h"
#include "platform/gdi/GdiDefs.h"

#include <cstdint>
#include <vector>

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_LOADTRANSPARENT = 0x0020;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// A file (LR_LOADFROMFILE: name is a Windows-style path) or a resource (name is MAKEINTRESOURCE(id)
// or a resource name). An icon is read only from icon content, whatever the extension; a bitmap
// from any picture the codecs read (bmp, png, jpeg...); a cursor is the desktop's own; cx, cy of 0 keep the picture's own size (icons:
// LR_DEFAULTSIZE gives the system icon size). Null when the picture cannot be read.
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);

namespace qv {

// Where the program's bitmap and icon resources live: the locator names the file of a resource
// (type IMAGE_BITMAP or IMAGE_ICON, id or name), or gives an empty string when there is none. The
// resource module installs it at start-up.
using ImageResourceLocator = CString (*)(UINT type, LPCTSTR name);
void SetImageResourceLocator(ImageResourceLocator locator);
CString LocateImageResource(UINT type, LPCTSTR name);

// Makes an icon from premultiplied ARGB pixels (width x height, rows top-down).
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels);
// The pixels of an icon made here; false for any other handle (the stock icons included).
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* pixels);

}  // namespace qv

namespace qv {

// Premultiplied ARGB pixels scaled to another size (smooth filter); the same pixels when the size
// does not change.
std::vector<std::uint32_t> ScaleArgb(const std::uint32_t* pixels, int width, int height, int toWidth, int toHeight);

}  // namespace qv
