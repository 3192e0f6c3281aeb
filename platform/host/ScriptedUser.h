// The scripted user of tests: mouse and keyboard input given to the window manager through the same
// path a live display uses (hit testing, capture, WM_SETCURSOR, activation, focus, the message
// queue), after which every message it caused is handled before the call returns.
//
// Points are screen coordinates, or client coordinates of the window given with them.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <initializer_list>

class CWnd;

namespace qv {

class ScriptedUser {
public:
    void MoveTo(CPoint screen);
    void MoveTo(HWND w, CPoint client);
    void MoveTo(CWnd* w, CPoint client);

    // Without a point, the centre of the window's client area.
    void Click(HWND w);
    void Click(CWnd* w);
    void Click(HWND w, CPoint client);
    void Click(CWnd* w, CPoint client);
    void ClickAt(CPoint screen);
    void DoubleClick(HWND w, CPoint client);
    void DoubleClick(CWnd* w, CPoint client);
    void DoubleClick(HWND w);
    void DoubleClick(CWnd* w);
    void RightClick(HWND w, CPoint client);
    void RightClick(CWnd* w, CPoint client);
    void Press(HWND w, CPoint client);     // left button down
    void Release(HWND w, CPoint client);   // left button up
    void Drag(HWND w, CPoint from, CPoint to, int steps = 4);
    void Drag(CWnd* w, CPoint from, CPoint to, int steps = 4);
    void DragAt(CPoint screenFrom, CPoint screenTo, int steps = 4);
    // Moves there and keeps still for the time given (test clock), so hover notices fire.
    void Hover(HWND w, CPoint client, unsigned ms = 500);
    void Hover(CWnd* w, CPoint client, unsigned ms = 500);
    void Wheel(HWND w, CPoint client, int delta);

    void KeyDown(UINT vk);
    void KeyUp(UINT vk);
    // Down and up, with the modifier keys (VK_CONTROL, VK_SHIFT...) held around it.
    void PressKey(UINT vk, std::initializer_list<UINT> modifiers = {});
    // Text as typed or committed by an input method: one WM_CHAR per UTF-16 unit.
    void Type(const CString& text);

    static CPoint ToScreen(HWND w, CPoint client);
    static CPoint Centre(HWND w);
};

}  // namespace qv
