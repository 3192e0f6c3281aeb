// Access to the layered-window functions of the user-interface library, looked up at run
// time so that the program also starts where they are missing. This system has no such
// library: the lookup finds nothing, and the calls return 0 without touching the window.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/sys/WindowHandle.h"

// The drawing types, declared as the window manager and GDI layer define them; only pointers
// pass here.
struct HDC__;
using HDC = HDC__*;
struct POINT;
struct SIZE;
struct BLENDFUNCTION;

using PFN_UpdateLayeredWindow = BOOL (*)(HWND window, HDC destination, POINT* destinationPoint, SIZE* size,
                                         HDC source, POINT* sourcePoint, COLORREF colourKey,
                                         BLENDFUNCTION* blend, DWORD flags);
using PFN_SetLayeredWindowAttributes = BOOL (*)(HWND window, COLORREF colourKey, BYTE alpha, DWORD flags);

// Filled once by InitLayeredWindowApi; the flag is TRUE when both functions were found.
extern PFN_UpdateLayeredWindow UpdateLayeredWindow;
extern PFN_SetLayeredWindowAttributes SetLayeredWindowAttributes;
extern BOOL g_bLayeredWindowApi;

// TRUE at once when already resolved; otherwise looks both functions up in the user-interface
// library when it is loaded (it is never loaded here) and returns the flag.
BOOL InitLayeredWindowApi();
BOOL CallUpdateLayeredWindow(HWND window, HDC destination, POINT* destinationPoint, SIZE* size, HDC source,
                             POINT* sourcePoint, COLORREF colourKey, BLENDFUNCTION* blend, DWORD flags);
BOOL CallSetLayeredWindowAttributes(HWND window, COLORREF colourKey, BYTE alpha, DWORD flags);
// The flag as it stands, without a lookup.
BOOL HasLayeredWindowApi();
