// CGdiObject: the owner of a GDI handle, deleting it when the object goes.
#pragma once

#include "platform/gdi/GdiApi.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
    // The permanent object attached to a handle, or a temporary one kept with the handle.
    static CGdiObject* FromHandle(HGDIOBJ object);
};
