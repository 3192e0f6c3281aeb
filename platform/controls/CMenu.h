// CMenu: the program's view of a menu handle.
#pragma once

#include "platform/controls/Menu.h"
#include "platform/win/CObject.h"

#include <map>
#include <memory>

class CWnd;

// The attached map stores this object's address for its handle, and the destructor destroys an
// attached handle.
class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)

public:
    CMenu() = default;
    ~CMenu() override;
    // Copying is off, so two objects never hold the same attached handle.
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Public, but writing it directly bypasses the attached map, so DestroyMenu would then only
    // clear it.
    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The wrapper of a handle: the attached CMenu, or a temporary one kept while the handle lives.
    static CMenu* FromHandle(HMENU menu);

    // Fails when a handle is already held; call Detach or DestroyMenu first.
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT id);
    // name must be an integer resource identifier, because the pointer is cast to a UINT.
    BOOL LoadMenu(LPCTSTR name) { return LoadMenu(static_cast<UINT>(reinterpret_cast<uintptr_t>(name))); }
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) { return ::AppendMenu(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) {
        return ::InsertMenu(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) {
        return ::ModifyMenu(m_hMenu, position, flags, id, text);
    }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    // The result comes from FromHandle, so it is often a temporary wrapper that the caller must
    // not delete or keep after the menu is destroyed.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    // An error reply of -1 becomes the largest UINT.
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    // A null wnd sends a null owner window.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect = nullptr);
};
