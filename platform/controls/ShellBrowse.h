// The shell's folder chooser: SHBrowseForFolderW with its callback (BFFM_INITIALIZED,
// BFFM_SELCHANGED) and the messages the callback sends to the running chooser (BFFM_SETSELECTIONW,
// BFFM_SETSTATUSTEXTW, BFFM_ENABLEOK). The host shows the chooser; the item list it returns holds
// the chosen folder's path and is freed with CoTaskMemFree.
#pragma once

#include "platform/base/WinDefs.h"

struct ITEMIDLIST;   // our own: a file-system path
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner = nullptr;
    PCIDLIST_ABSOLUTE pidlRoot = nullptr;
    LPTSTR pszDisplayName = nullptr;   // MAX_PATH characters: the chosen folder's name
    LPCTSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
using BROWSEINFO = BROWSEINFOW;
using LPBROWSEINFOW = BROWSEINFOW*;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_VALIDATE = 0x0020;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;

// Callback messages.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
// Messages to the running chooser.
constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;
constexpr UINT BFFM_SETSTATUSTEXT = BFFM_SETSTATUSTEXTW;
constexpr UINT BFFM_SETSELECTION = BFFM_SETSELECTIONW;

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
inline PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFOW info) { return SHBrowseForFolderW(info); }
// The folder's path into a buffer of MAX_PATH characters; FALSE for a list that has none.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPTSTR path);
inline BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE list, LPTSTR path) { return SHGetPathFromIDListW(list, path); }

LPVOID CoTaskMemAlloc(size_t bytes);
void CoTaskMemFree(LPVOID block);
