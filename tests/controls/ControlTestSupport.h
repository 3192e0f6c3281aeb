// A parent window for the controls' tests: a dialog-class window that records the notifications its
// controls send (WM_COMMAND as "id:code", WM_DRAWITEM) and lets the dialog keys (Tab, arrows, Enter,
// Esc) work, plus helpers to make controls on it.
#pragma once

#include "../platform/win/WinTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace qvtest {

class CNotifyParent : public CWnd {
public:
    BOOL Make(int cx = 400, int cy = 300);
    HWND Add(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& r, UINT id, DWORD exStyle = 0);
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CToolTipCtrl* tip = nullptr;                 // fed every mouse message when set
    std::function<void(NMHDR*)> onNotify;        // sees every WM_NOTIFY
    std::vector<std::string> notes;      // "id:code" of every WM_COMMAND from a control
    std::vector<DRAWITEMSTRUCT> drawn;   // every WM_DRAWITEM
    std::vector<UINT> commands;          // every WM_COMMAND from a menu
    std::vector<std::string> scrolls;    // "V:code:pos" or "H:code:pos" of every WM_VSCROLL/WM_HSCROLL from a control
    int wheels = 0;                      // WM_MOUSEWHEEL that reached the parent
    std::string Notes() const;
    void Clear() { notes.clear(); drawn.clear(); }
};

class ControlTest : public WinTest {
protected:
    void SetUp() override;
    void TearDown() override;
    CNotifyParent parent;
};

}  // namespace qvtest
