// Menu handles and their items.
#include "platform/controls/Menu.h"

#include "platform/controls/MenuData.h"

#include <algorithm>
#include <memory>
#include <set>

namespace qv {

namespace {

// Set by SetMenuTemplateLoader; while null, LoadMenu returns null.
MenuTemplateLoader g_loader = nullptr;

// Each MenuData made by CreateMenu and not yet destroyed; an HMENU is the MenuData pointer itself,
// and this set is what tells a live handle from any other value.
std::set<MenuData*>& LiveMenus() {
    static std::set<MenuData*> menus;
    return menus;
}

// Builds depth first: each popup item gets its own popup menu, built before it is appended as that
// item's child; the :: calls reach the global menu functions defined below.
HMENU Build(std::span<const MenuItemTemplate> items, bool popup) {
    HMENU menu = popup ? ::CreatePopupMenu() : ::CreateMenu();
    for (const MenuItemTemplate& item : items) {
        if (item.flags & MF_POPUP)
            ::AppendMenu(menu, item.flags, reinterpret_cast<UINT_PTR>(Build(item.popup, true)), item.text);
        else
            ::AppendMenu(menu, item.flags, item.id, item.text);
    }
    return menu;
}

}  // namespace

void SetMenuTemplateLoader(MenuTemplateLoader loader) { g_loader = loader; }

MenuData* MenuOf(HMENU menu) {
    // The pointer is only looked up in the set, never followed, until it is found there, so a
    // destroyed or foreign handle gives null.
    auto* data = reinterpret_cast<MenuData*>(menu);
    return data && LiveMenus().count(data) ? data : nullptr;
}

// The item at a position (MF_BYPOSITION) or with a command id, looked for in popups too.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, MenuData** owner) {
    MenuData* data = MenuOf(menu);
    if (!data) return nullptr;
    // By position, only the menu's own items count, not those inside its popups.
    if (flags & MF_BYPOSITION) {
        if (item >= data->items.size()) return nullptr;
        if (owner) *owner = data;
        return &data->items[item];
    }
    // By id, the first match depth first wins, and `owner` is set to the menu whose vector holds
    // it, which RemoveMenu and DeleteMenu erase from.
    for (MenuItem& i : data->items) {
        if (!(i.flags & MF_POPUP) && i.id == item) {
            if (owner) *owner = data;
            return &i;
        }
        if (i.flags & MF_POPUP)
            if (MenuItem* found = FindItem(i.popup, item, flags, owner)) return found;
    }
    return nullptr;
}

}  // namespace qv

using qv::MenuData;
using qv::MenuItem;

HMENU CreateMenu() {
    auto* data = new MenuData();
    qv::LiveMenus().insert(data);
    return reinterpret_cast<HMENU>(data);
}

HMENU CreatePopupMenu() {
    HMENU menu = CreateMenu();
    // The same MenuData as CreateMenu makes, marked as a popup.
    qv::MenuOf(menu)->isPopup = true;
    return menu;
}

BOOL DestroyMenu(HMENU menu) {
    MenuData* data = qv::MenuOf(menu);
    if (!data) return FALSE;
    // Popups owned by items are destroyed first, depth first, before this menu leaves the set.
    for (MenuItem& i : data->items)
        if (i.flags & MF_POPUP) DestroyMenu(i.popup);
    qv::LiveMenus().erase(data);
    delete data;
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return qv::MenuOf(menu) != nullptr; }

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
    MenuData* data = qv::MenuOf(menu);
    if (!data) return FALSE;
    MenuItem item;
    // MF_BYPOSITION only chooses how `position` is read and is not stored on the item; separators
    // keep no text.
    item.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else item.id = static_cast<UINT>(idOrPopup);
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    size_t at = data->items.size();
    if (flags & MF_BYPOSITION) {
        // A position past the end, such as AppendMenu's -1, appends.
        if (position < data->items.size()) at = position;
    } else {
        // By command id, the new item goes before the first non-popup item of this menu, not its
        // popups, with that id; with none, it is appended.
        for (size_t k = 0; k < data->items.size(); ++k)
            if (data->items[k].id == position && !(data->items[k].flags & MF_POPUP)) { at = k; break; }
    }
    data->items.insert(data->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
    return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
    MenuItem* item = qv::FindItem(menu, position, flags, nullptr);
    if (!item) return FALSE;
    // Flags, id or popup handle and text are all replaced, not merged with the old ones.
    item->flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) item->popup = reinterpret_cast<HMENU>(idOrPopup);
    else item->id = static_cast<UINT>(idOrPopup);
    item->text = (!(flags & MF_SEPARATOR) && text) ? CString(text) : CString();
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    MenuData* owner = nullptr;
    MenuItem* item = qv::FindItem(menu, position, flags, &owner);
    if (!item) return FALSE;
    // Erases by the item's offset in its owner's vector; the popup menu an item held is left
    // alive, unlike DeleteMenu.
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuData* owner = nullptr;
    MenuItem* item = qv::FindItem(menu, position, flags, &owner);
    if (!item) return FALSE;
    if (item->flags & MF_POPUP) DestroyMenu(item->popup);
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuData* data = qv::MenuOf(menu);
    if (!data || position < 0 || position >= static_cast<int>(data->items.size())) return nullptr;
    const MenuItem& item = data->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? item.popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    MenuData* data = qv::MenuOf(menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuData* data = qv::MenuOf(menu);
    if (!data || position < 0 || position >= static_cast<int>(data->items.size())) return static_cast<UINT>(-1);
    const MenuItem& item = data->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int count, UINT flags) {
    MenuItem* i = qv::FindItem(menu, item, flags, nullptr);
    if (!i) return 0;
    // A null buffer or non-positive count asks for the text's length only.
    if (!buffer || count <= 0) return i->text.GetLength();
    // Copies at most count - 1 characters and terminates: "Open" with count 3 gives "Op" and
    // returns 2.
    int n = std::min(i->text.GetLength(), count - 1);
    std::copy(i->text.GetString(), i->text.GetString() + n, buffer);
    buffer[n] = 0;
    return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* i = qv::FindItem(menu, item, flags, nullptr);
    return i ? (i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_DEFAULT))
             : static_cast<UINT>(-1);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    // `enable` both says how to find the item (MF_BYPOSITION) and gives the new MF_GRAYED /
    // MF_DISABLED bits; the old bits are returned, or -1 when not found.
    MenuItem* i = qv::FindItem(menu, item, enable, nullptr);
    if (!i) return static_cast<UINT>(-1);
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    // Like EnableMenuItem, for MF_CHECKED only.
    MenuItem* i = qv::FindItem(menu, item, check, nullptr);
    if (!i) return static_cast<DWORD>(-1);
    DWORD old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

HMENU LoadMenu(HINSTANCE, LPCTSTR name) {
    // The name pointer is taken as an integer resource id, which the installed loader maps to a
    // template; the result is a menu bar, not a popup.
    UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
    const qv::MenuTemplate* t = qv::g_loader ? qv::g_loader(id) : nullptr;
    return t ? qv::Build(t->items, false) : nullptr;
}
