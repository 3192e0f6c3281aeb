// CBitmap: a GDI bitmap (32-bit, drawn into through a memory DC).
#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/ImageLoad.h"

class CDC;

// Owns one bitmap handle through CGdiObject. Each Create or Load call replaces the held bitmap
// only when the new handle is non-null, since Attach returns FALSE before deleting anything.
class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* dc, int cx, int cy);
    BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(cx, cy, planes, bitsPerPixel, bits));
    }
    // A bitmap resource of the program (see qv::SetImageResourceLocator).
    BOOL LoadBitmap(UINT id) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(id))); }
    BOOL LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(nullptr, name)); }
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    CSize GetBitmapDimension() const {
        BITMAP bm;
        // Gives width and height in pixels, or 0 x 0 when GetObject fails, as when no handle is
        // held.
        return GetBitmap(&bm) ? CSize(bm.bmWidth, bm.bmHeight) : CSize();
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};
