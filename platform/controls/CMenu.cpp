/*
 * Keeps two process-wide maps keyed by menu handle: one for CMenu objects that took their handle
 * through Attach, and one for the temporary wrappers that FromHandle makes for handles nobody
 * attached. FromHandle prefers the attached object; otherwise it reuses or creates a temporary
 * one, first pruning temporaries whose menus have gone. DestroyMenu destroys a handle only when it
 * is found in the attached map.
 */
#include "platform/controls/CMenu.h"

#include "platform/win/CWnd.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

std::map<HMENU, CMenu*>& Attached() {
    static std::map<HMENU, CMenu*> map;
    return map;
}

// Owns its wrappers, so erasing an entry deletes the wrapper.
std::map<HMENU, std::unique_ptr<CMenu>>& Temporary() {
    static std::map<HMENU, std::unique_ptr<CMenu>> map;
    return map;
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu || !::IsMenu(menu)) return nullptr;
    auto it = Attached().find(menu);
    if (it != Attached().end()) return it->second;
    // Temporary wrappers of handles that have gone are dropped as new ones are made.
    for (auto t = Temporary().begin(); t != Temporary().end();) {
        if (!::IsMenu(t->first)) {
            // Clears the handle so the destructor that runs on erase has nothing to destroy.
            t->second->m_hMenu = nullptr;
            t = Temporary().erase(t);
        } else {
            ++t;
        }
    }
    // operator[] creates an empty slot for a new handle, which is then filled.
    auto& slot = Temporary()[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

BOOL CMenu::Attach(HMENU menu) {
    // Refuses a null handle, so a failed create or load returns FALSE. It also refuses when this
    // object already holds a handle.
    if (!menu || m_hMenu) return FALSE;
    m_hMenu = menu;
    Attached()[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    if (menu) Attached().erase(menu);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::LoadMenu(UINT id) {
    return Attach(::LoadMenu(nullptr, reinterpret_cast<LPCTSTR>(static_cast<uintptr_t>(id))));
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // A temporary wrapper never destroys the handle it stands for.
    if (Attached().count(m_hMenu) == 0) {
        m_hMenu = nullptr;
        return FALSE;
    }
    HMENU menu = Detach();
    return ::DestroyMenu(menu);
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    // The first call returns the length without the terminator; the buffer gets one extra
    // character.
    int n = ::GetMenuString(m_hMenu, id, nullptr, 0, flags);
    std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
    ::GetMenuString(m_hMenu, id, buffer.data(), n + 1, flags);
    text = buffer.c_str();
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->GetSafeHwnd() : nullptr, rect);
}
