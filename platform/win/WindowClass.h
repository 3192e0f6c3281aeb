// Window classes by their Windows names. A class is either a plain window procedure (a WNDCLASS) or
// one of our own window implementations: an object made per window that keeps that window's state
// and answers its messages. The standard controls are registered that way, by class name, so that a
// dialog template can create them.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <memory>

namespace qv {

// The state and behaviour of one window of a class we implement ("Button", "Edit"...). The window
// manager makes one per window before WM_NCCREATE and deletes it after WM_NCDESTROY. Messages it
// does not handle go to ::DefWindowProc.
class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

using WindowProcedureFactory = std::unique_ptr<WindowProcedure> (*)();

struct WindowClassInfo {
    CString name;                              // "Button", "#32770", "MFCGridCtrl"...
    UINT style = 0;                            // CS_ bits
    WNDPROC proc = nullptr;                    // plain procedure; ::DefWindowProc when both are null
    WindowProcedureFactory factory = nullptr;  // our own implementation, preferred over proc
    HCURSOR cursor = nullptr;                  // cursor set over the client area (WM_SETCURSOR)
    HBRUSH background = nullptr;               // brush WM_ERASEBKGND fills with (COLOR_x + 1 allowed)
    HICON icon = nullptr;
};

// Registers or replaces a class; names compare without regard to case, as Windows compares them.
BOOL RegisterWindowClass(const WindowClassInfo& info);
BOOL IsWindowClassRegistered(LPCTSTR name);
const WindowClassInfo* FindWindowClass(LPCTSTR name);

}  // namespace qv

ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCTSTR name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCTSTR name, WNDCLASS* wc);
