// CGdiPlusBitmap: the GDI+ picture of an image button, loaded from a file.
#pragma once

#include "platform/Afx.h"
#include "platform/gdiplus/Gdiplus.h"

class CGdiPlusBitmap {
public:
    CGdiPlusBitmap() = default;
    virtual ~CGdiPlusBitmap() { Empty(); }
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

    // TRUE when the file was read as a picture; otherwise the object stays empty.
    BOOL Load(const WCHAR* path);
    void Empty();

    Gdiplus::Bitmap* GetBitmap() const { return m_pBitmap; }
    operator Gdiplus::Bitmap*() const { return m_pBitmap; }

private:
    Gdiplus::Bitmap* m_pBitmap = nullptr;
};
