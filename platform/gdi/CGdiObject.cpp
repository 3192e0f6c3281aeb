/*
 * Ties each GDI handle's internal record to the CGdiObject wrappers that stand for it. Attach
 * stores an owning wrapper in the record's permanent slot and Detach clears it. When no owner
 * exists, FromHandle builds a temporary wrapper of the matching kind and keeps it in the record's
 * temp slot. The file also holds the out-of-line create calls for brushes, fonts and bitmaps.
 */
#include "platform/gdi/CGdiObject.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiInternal.h"

// Any handle held before is deleted first, while a null object returns FALSE and keeps it.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    DeleteObject();
    m_hObject = object;
    qv::GdiObject* o = qv::ObjectOf(object);
    // Stock objects are not recorded as permanent, so FromHandle gives them a temporary wrapper
    // instead.
    if (!o->stock) o->permanent = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) {
        qv::GdiObject* o = qv::ObjectOf(h);
        if (o->permanent == this) o->permanent = nullptr;
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    qv::GdiObject* o = qv::ObjectOf(object);
    if (!o) return nullptr;
    if (o->permanent) return o->permanent;
    if (!o->temp) {
        // A wrapper of the handle's own type, that never deletes the handle.
        CGdiObject* w = nullptr;
        switch (o->kind) {
        case qv::GdiObject::Kind::Pen: w = new CPen; break;
        case qv::GdiObject::Kind::Brush: w = new CBrush; break;
        case qv::GdiObject::Kind::Font: w = new CFont; break;
        case qv::GdiObject::Kind::Bitmap: w = new CBitmap; break;
        case qv::GdiObject::Kind::Region: w = new CRgn; break;
        }
        w->m_hObject = object;
        o->temp.reset(w);
    }
    return o->temp.get();
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
    LOGFONT lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    // The face name is copied up to LF_FACESIZE - 1 characters.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreatePointFontIndirect(&lf, dc);
}

// For lfHeight 120 (12 points), -MulDiv(120, 96, 720) = -16, which is a 16-pixel character height.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC*) {
    if (!lf) return FALSE;
    LOGFONT copy = *lf;
    // lfHeight comes in tenths of a point; a character height in pixels at 96 dpi goes out.
    copy.lfHeight = -MulDiv(lf->lfHeight, 96, 720);
    return CreateFontIndirect(&copy);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int cx, int cy) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, cx, cy));
}
