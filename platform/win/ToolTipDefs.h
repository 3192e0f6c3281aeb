// Tooltip styles, tool descriptions, messages and notifications, with their Windows values: the
// protocol CWnd's tool-tip support speaks, which the tooltip control (platform/controls) implements.
#pragma once

#include "platform/base/WinDefs.h"

#define TOOLTIPS_CLASS u"tooltips_class32"

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001;

constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_DELTOOLW = WM_USER + 51;
constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
constexpr UINT TTM_GETTOOLINFOW = WM_USER + 53;
constexpr UINT TTM_GETTEXTW = WM_USER + 56;
constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;

constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXTW = TTN_FIRST - 10;
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTW;

// The text of a tool that asks its window for it when the tip is about to show (TTN_NEEDTEXT).
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPTSTR>(static_cast<intptr_t>(-1)))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW

struct TOOLINFOW {
    UINT cbSize = sizeof(TOOLINFOW);
    UINT uFlags = 0;
    HWND hwnd = nullptr;       // the window that holds the tool (and gets TTN_NEEDTEXT)
    UINT_PTR uId = 0;          // the tool's id, or its window with TTF_IDISHWND
    RECT rect{};               // the tool's area in hwnd's client coordinates (not with TTF_IDISHWND)
    HINSTANCE hinst = nullptr;
    LPTSTR lpszText = nullptr;
    LPARAM lParam = 0;
};
using TOOLINFO = TOOLINFOW;
using LPTOOLINFO = TOOLINFOW*;

struct NMTTDISPINFOW {
    NMHDR hdr;
    LPTSTR lpszText = nullptr;
    char16_t szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
struct NMTTDISPINFOA {
    NMHDR hdr;
    char* lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using NMTTDISPINFO = NMTTDISPINFOW;
using LPNMTTDISPINFO = NMTTDISPINFOW*;
using TOOLTIPTEXTW = NMTTDISPINFOW;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXT = NMTTDISPINFOW;
