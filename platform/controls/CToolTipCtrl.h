// CToolTipCtrl: the program's view of a "tooltips_class32" control.
#pragma once

#include "platform/controls/ControlDefs.h"
#include "platform/win/ToolTipDefs.h"
#include "platform/win/CWnd.h"

// A tooltip control; each tool is named by a window and an id, and FillIn turns that pair into the
// TOOLINFOW each message takes.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    CToolTipCtrl() = default;
    // A top-level tip window owned by the parent's window.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // FALSE keeps the tools but stops tips from showing until it is activated again.
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
    // Without a rectangle and an id the tool is the whole window (TTF_IDISHWND).
    BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    // An id of 0 names the whole-window tool that AddTool makes when given neither rectangle nor
    // id.
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR toolId = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect);
    void GetText(CString& text, CWnd* wnd, UINT_PTR toolId = 0) const;
    BOOL GetToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR toolId = 0) const;
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    // Passes a mouse message on to the tip, so it sees the mouse over tools in windows whose
    // messages it does not receive itself.
    void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    // TTDT_AUTOMATIC sets the initial, pop-up and reshow delays together from one value in
    // milliseconds.
    void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0)); }
    // Only the low 16 bits of ms reach the control, through MAKELPARAM.
    void SetDelayTime(DWORD which, int ms) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
    int GetDelayTime(DWORD which) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, which)); }
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    int GetMaxTipWidth() const { return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH)); }
    void SetTipBkColor(COLORREF c) { SendMessage(TTM_SETTIPBKCOLOR, c); }
    void SetTipTextColor(COLORREF c) { SendMessage(TTM_SETTIPTEXTCOLOR, c); }
    COLORREF GetTipBkColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPBKCOLOR)); }
    COLORREF GetTipTextColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPTEXTCOLOR)); }
    // Hides a tip that is showing.
    void Pop() { SendMessage(TTM_POP); }

private:
    static void FillIn(TOOLINFOW& info, CWnd* wnd, UINT_PTR toolId);
};
