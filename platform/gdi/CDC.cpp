/*
 * Keeps two registries from DC handles to CDC objects. Permanent entries are for objects that own
 * their handle through Attach. Temporary wrappers are built on demand by FromHandle for handles
 * nobody owns. An owning object deletes its DC when destroyed, while a temporary one only wraps it
 * and lives until DeleteDC, Attach or ForgetTempDC drops it. The fill helpers draw through
 * qv::FillColor.
 */
#include "platform/gdi/CDC.h"

#include "platform/gdi/GdiInternal.h"

#include <map>

namespace {

// Temporary CDC objects for DC handles that no CDC owns, kept until the handle is deleted.
std::map<HDC, std::unique_ptr<CDC>>& TempDCs() {
    static std::map<HDC, std::unique_ptr<CDC>> map;
    return map;
}

std::map<HDC, CDC*>& PermanentDCs() {
    static std::map<HDC, CDC*> map;
    return map;
}

}  // namespace

void qv::ForgetTempDC(HDC dc) { TempDCs().erase(dc); }

CDC::~CDC() {
    if (m_hDC && !m_temporary) {
        // Unregister only when the entry still points here, because another CDC may have attached
        // the same handle since.
        if (PermanentDCs().count(m_hDC) && PermanentDCs()[m_hDC] == this) PermanentDCs().erase(m_hDC);
        ::DeleteDC(Detach());
    }
}

BOOL CDC::Attach(HDC dc) {
    if (!dc) return FALSE;
    m_hDC = m_hAttribDC = dc;
    PermanentDCs()[dc] = this;
    // Attaching destroys any temporary wrapper for this handle, so pointers FromHandle returned
    // for it must not be used afterwards.
    TempDCs().erase(dc);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) {
        auto it = PermanentDCs().find(h);
        if (it != PermanentDCs().end() && it->second == this) PermanentDCs().erase(it);
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    auto it = PermanentDCs().find(dc);
    if (it != PermanentDCs().end()) return it->second;
    // operator[] inserts an empty slot on first use, which is then filled, so each unowned handle
    // gets one wrapper that later calls reuse.
    auto& temp = TempDCs()[dc];
    if (!temp) {
        temp = std::make_unique<CDC>();
        temp->m_hDC = temp->m_hAttribDC = dc;
        temp->m_temporary = true;
    }
    return temp.get();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    HDC h = Detach();
    TempDCs().erase(h);
    return ::DeleteDC(h);
}

CGdiObject* CDC::SelectGdiObject(CGdiObject* object) {
    if (!object || !object->m_hObject) return nullptr;
    HGDIOBJ old = ::SelectObject(m_hDC, object->m_hObject);
    return old ? CGdiObject::FromHandle(old) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ old = ::SelectObject(m_hDC, GetStockObject(index));
    return old ? CGdiObject::FromHandle(old) : nullptr;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    if (!rect) return;
    ::SetBkColor(m_hDC, color);  // MFC leaves the colour set; some callers rely on it
    qv::FillColor(m_hDC, rect, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    CRect r(x, y, x + cx, y + cy);
    r.NormalizeRect();
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    if (!rect) return;
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// With x=0, y=0, cx=10, cy=5, the top edge covers x 0..8 on row 0 and the left edge covers rows
// 0..3 at x=0. The right edge then covers rows 0..4 at x=9, and the bottom edge covers x 0..9 on
// row 4.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // Top and left in the first colour, then bottom and right over the corners in the second.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}
