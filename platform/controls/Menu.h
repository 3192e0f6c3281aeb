// Menus: handles with items (strings, separators, popups; grayed and checked states), menu
// templates kept in res/ as data, and popup menus tracked with TrackPopupMenu, drawn as "#32768"
// windows of ours.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <span>

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int count, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Both return the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1 for no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// A menu made from the template of that id (res/); null when there is none.
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
// Shows a popup menu and runs its loop until the user chooses or leaves it. The chosen command is
// posted to the owner as WM_COMMAND, or returned with TPM_RETURNCMD; 0 when nothing was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);

namespace qv {

struct MenuItemTemplate {
    UINT flags;                                // MF_STRING, MF_SEPARATOR, MF_POPUP, MF_GRAYED...
    UINT id;                                   // the command (not for popups)
    const char16_t* text;
    std::span<const MenuItemTemplate> popup;   // the items of a popup
};

struct MenuTemplate {
    UINT id;
    std::span<const MenuItemTemplate> items;   // a menu bar's items: usually popups
};

using MenuTemplateLoader = const MenuTemplate* (*)(UINT id);
void SetMenuTemplateLoader(MenuTemplateLoader loader);

// The innermost open popup menu, for tests and the live host.
HWND TopPopupMenuWindow();
// While a popup menu is open its keys go to it: TRUE when the message was a key it took.
BOOL PopupMenuTakesInput(MSG* msg);

}  // namespace qv
