// LoadImage: a bitmap from a picture file, or a cursor or icon standing for the desktop's own.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/ImageLoad.h"
#include "platform/gdi/PixbufCodec.h"

#include <cstdint>

namespace {

UINT ResourceId(LPCTSTR name) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)); }

}  // namespace

// The program's own cursors and icons are drawn by its resource module; the others stand for the
// desktop's (tokens: their resource numbers).
HCURSOR LoadCursor(HINSTANCE, LPCTSTR name) {
    if (IS_INTRESOURCE(name))
        if (HANDLE made = qv::MakeImageResource(IMAGE_CURSOR, ResourceId(name))) return static_cast<HCURSOR>(made);
    return reinterpret_cast<HCURSOR>(const_cast<char16_t*>(name));
}

HICON LoadIcon(HINSTANCE, LPCTSTR name) {
    if (IS_INTRESOURCE(name))
        if (HANDLE made = qv::MakeImageResource(IMAGE_ICON, ResourceId(name))) return static_cast<HICON>(made);
    return reinterpret_cast<HICON>(const_cast<char16_t*>(name));
}

HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
    if (!name) return nullptr;
    // The program's bitmap and icon resources are files the resource module names.
    if ((type == IMAGE_BITMAP || type == IMAGE_ICON) && !(flags & LR_LOADFROMFILE)) {
        CString file = qv::LocateImageResource(type, name);
        if (!file.IsEmpty()) return LoadImage(instance, file.GetString(), type, cx, cy, flags | LR_LOADFROMFILE);
    }
    if (IS_INTRESOURCE(name) && !(flags & LR_LOADFROMFILE))
        if (HANDLE made = qv::MakeImageResource(type, ResourceId(name))) return made;
    if (type == IMAGE_ICON && (flags & LR_LOADFROMFILE) && !IS_INTRESOURCE(name)) return qv::LoadIconFile(CString(name), cx, cy, flags);
    if (type == IMAGE_CURSOR) return IS_INTRESOURCE(name) || !(flags & LR_LOADFROMFILE) ? LoadCursor(instance, name) : nullptr;
    if (type == IMAGE_ICON) return IS_INTRESOURCE(name) || !(flags & LR_LOADFROMFILE) ? LoadIcon(instance, name) : nullptr;
    // A bitmap resource nobody located cannot be loaded; files can.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || IS_INTRESOURCE(name)) return nullptr;
    qv::ArgbBuffer pixels;
    bool alpha = false;
    if (qv::LoadPictureFile(CString(name), &pixels, &alpha) != qv::PictureStatus::Ok || pixels.IsEmpty()) return nullptr;
    HBITMAP picture = CreateBitmap(pixels.width, pixels.height, 1, 32, pixels.pixels.data());
    if (!picture || (flags & LR_DEFAULTSIZE) || cx <= 0 || cy <= 0 || (cx == pixels.width && cy == pixels.height))
        return picture;
    // Asked for another size: the picture is stretched to it.
    HBITMAP sized = CreateBitmap(cx, cy, 1, 32, nullptr);
    HDC src = CreateCompatibleDC(nullptr);
    HDC dst = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, picture);
    HGDIOBJ oldDst = SelectObject(dst, sized);
    SetStretchBltMode(dst, HALFTONE);
    StretchBlt(dst, 0, 0, cx, cy, src, 0, 0, pixels.width, pixels.height, SRCCOPY);
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(picture);
    return sized;
}
