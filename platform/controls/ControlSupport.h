// What every standard control does the same way: the font it was given, the colours its parent
// chooses (WM_CTLCOLOR...), notifying the parent, painting through CDC, and its class registration.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CDC.h"
#include "platform/base/WinDefs.h"
#include "platform/win/WindowClass.h"

#include <memory>

namespace qv {

// The controls' window classes ("Button", "Static", "Edit"...). Runs once, before the first window
// is made; registering again is harmless.
void RegisterStandardControls();

CString WindowTextOf(HWND h);
DWORD StyleOf(HWND h);
// WM_COMMAND to the parent with the control's id and the notification code.
void NotifyParent(HWND h, UINT code);
// The font the control draws with: the one set by WM_SETFONT, else the default GUI font.
HFONT ControlFont(HFONT set);

// BeginPaint/EndPaint around a CDC on the control, with its font selected and the parent's
// colours asked for (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC...). `background` is the brush to fill with.
class ControlPaint {
public:
    ControlPaint(HWND h, HFONT font, UINT ctlColorMessage);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    CDC& dc() { return m_dc; }
    const CRect& client() const { return m_client; }
    HBRUSH background() const { return m_background; }
    void FillBackground(const CRect& r);

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    CDC m_dc;
    CRect m_client;
    HBRUSH m_background = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

// Registers a class whose windows are made by `Proc`'s constructor, given the constants `args`:
// the class style, the system colour its background is filled with (-1: none) and the cursor over
// it (none: the control sets its own).
template <class Proc, auto... args>
void RegisterControlClass(LPCTSTR name, UINT classStyle, int background = -1, HCURSOR cursor = nullptr) {
    WindowClassInfo info;
    info.name = name;
    info.style = classStyle;
    info.factory = [] { return std::unique_ptr<WindowProcedure>(new Proc(args...)); };
    info.cursor = cursor;
    if (background >= 0) info.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(background + 1));
    RegisterWindowClass(info);
}

}  // namespace qv
