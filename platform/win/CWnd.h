// CWnd: the program's view of a window. It attaches to a window of the window manager, receives
// its messages through its message map first (then the window's class procedure), and offers the
// MFC members the program uses.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinApi.h"

class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CRgn;
struct TOOLINFOW;

// A window's manager entry points at most at one object. Copies are deleted because a copy would
// hold the same handle without being that object.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    // A default-constructed object has no window until CreateEx, Attach or SubclassWindow.
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while no window is bound. Detach, OnNcDestroy and the destructor clear it. In the four
    // static objects it holds a z-order value instead of a window.
    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    static CWnd* FromHandle(HWND h);
    static CWnd* FromHandlePermanent(HWND h);
    // Does nothing: temporaries are kept per window in the window manager's entries, not in a map
    // here.
    static void DeleteTempMap() {}
    BOOL Attach(HWND h);
    HWND Detach();
    BOOL SubclassWindow(HWND h);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Same as Detach.
    HWND UnsubclassWindow();

    // Creation and destruction.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        LPVOID param = nullptr);
    // The virtual rectangle forms call the non-virtual coordinate form below, so an override of
    // this one is reached by Create as well.
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    // idOrMenu is the control id of a child window or the menu of a top-level one.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // May change any field, including the class. Returning FALSE cancels creation and
    // PostNcDestroy runs.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    // Called once the object no longer holds its window, after WM_NCDESTROY or after a refused
    // creation; an object that owns itself may delete itself here.
    virtual void PostNcDestroy() {}
    // Called right after the object is bound, both when CreateEx succeeds and when SubclassWindow
    // does.
    virtual void PreSubclassWindow() {}

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessage(m_hWnd, message, wParam, lParam); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::PostMessage(m_hWnd, message, wParam, lParam); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    // TRUE consumes the message. WalkPreTranslateTree asks each attached window from the target
    // upward.
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE when handled. *result is written only when result is non-null.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification from this control reached its parent; TRUE when the control handled it itself.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // result may be null when only whether the child handled the message matters.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    LRESULT Default();
    const MSG* GetCurrentMessage() const;
    // The stop window is asked too, before the walk ends.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Modal loops.
    virtual int RunModalLoop(DWORD flags = 0);
    // Virtual, so an override can end the loop on a condition of its own.
    virtual BOOL ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }
    virtual void EndModalLoop(int result);

    // Tree.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // Returns the previous parent's object. A null parent is passed as a null handle.
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    // Every tree accessor goes through FromHandle: it returns the attached object, or a per-window
    // temporary, or null for a null or unknown handle. Use FromHandlePermanent to tell the
    // program's own objects apart from temporaries.
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetTopWindow() const { return FromHandle(::GetWindow(m_hWnd, GW_CHILD)); }
    CWnd* GetNextWindow(UINT cmd = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    // GA_ROOT can give this window itself when it is top-level.
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    // A null output pointer is ignored.
    void GetDlgItem(int id, HWND* h) const { if (h) *h = ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Returns the previous id.
    int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }
    // FALSE for a null window.
    BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
    // A null control starts the search from the dialog's first or last tab stop.
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const {
        return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
    }
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const {
        return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
    }
    // The point is in this window's client coordinates, and the result may be this window itself.
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
    // The point is in screen coordinates.
    static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }

    // State.
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    // Keeps the low 32 bits of the stored style.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    CString GetClassName() const;

    // Text and font.
    void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
    // count includes room for the terminator.
    int GetWindowText(LPTSTR buffer, int count) const { return ::GetWindowText(m_hWnd, buffer, count); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    void SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    int GetDlgItemText(int id, LPTSTR buffer, int count) const { return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, count)); }
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    // translated may be null when success does not need checking.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    // big selects the large or small icon. Returns the previous icon of that size.
    HICON SetIcon(HICON icon, BOOL big) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon(BOOL big) const { return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big, 0)); }

    // Geometry.
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    // A null destination maps to screen coordinates.
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
    }
    // Both corners are mapped as two points.
    void MapWindowPoints(CWnd* to, LPRECT rect) const {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<POINT*>(rect), 2);
    }
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
    // Width and height come from the rectangle: {10, 20, 110, 70} moves to 10, 20 with size 100 by
    // 50.
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

    // Focus, capture, activation.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    // wParam 0 with lParam FALSE moves the focus to the next control in tab order.
    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
    // lParam TRUE tells the dialog that wParam is the control's handle.
    void GotoDlgCtrl(CWnd* control) { SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control ? control->m_hWnd : nullptr), TRUE); }

    // Painting.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // By default the whole window is invalidated, erased and painted at once.
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) { return ::GetUpdateRect(m_hWnd, rect, erase); }
    // Pair each call with ReleaseDC on the same window.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // Scrolling.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }
    // Returns TRUE whenever info is non-null, whatever the call did.
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE) {
        ::SetScrollInfo(m_hWnd, bar, info, redraw);
        return info != nullptr;
    }
    // mask replaces the caller's fMask.
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
    void ScrollWindow(int dx, int dy, LPCRECT scroll = nullptr, LPCRECT clip = nullptr) {
        ::ScrollWindow(m_hWnd, dx, dy, scroll, clip);
    }

    // The caret.
    void CreateSolidCaret(int cx, int cy) { ::CreateCaret(m_hWnd, nullptr, cx, cy); }
    void CreateGrayCaret(int cx, int cy) { ::CreateCaret(m_hWnd, nullptr, cx, cy); }
    void ShowCaret() { ::ShowCaret(m_hWnd); }
    void HideCaret() { ::HideCaret(m_hWnd); }
    // Coordinates are client coordinates of the window owning the caret.
    static void SetCaretPos(POINT p) { ::SetCaretPos(p.x, p.y); }
    static CPoint GetCaretPos() {
        POINT p{};
        ::GetCaretPos(&p);
        return p;
    }

    // Timers and mouse tracking.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    // Only a timer set on this window with the same id is removed.
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // A null caption uses the application's name.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // Tool tips of the window: while enabled, mouse moves over the window ask OnToolHitTest for
    // the tool under the pointer, and one tooltip control of the thread shows its text (asked of
    // the tool's window with TTN_NEEDTEXT when it is a callback). Returns the previous state.
    BOOL EnableToolTips(BOOL enable = TRUE);
    // The tool at a point in client coordinates: its id (the record filled), or -1 for none. By
    // default an enabled visible child window under the point, its text by callback.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* ti) const;
    // Hides the thread's tip (keys = TRUE: for a key press).
    static void CancelToolTips(BOOL keys = FALSE);

    // Data exchange; dialogs bind their members in DoDataExchange.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Empty by default, so UpdateData on a plain CWnd returns TRUE.
    virtual void DoDataExchange(class CDataExchange* dx) {}

    // Handlers of the base behaviour; derived classes hide them with their own and call these.
    afx_msg int OnCreate(LPCREATESTRUCT cs) { return static_cast<int>(Default()); }
    // Each default handler forwards the current message to the class procedure through Default(),
    // ignoring its own arguments, so it must be called while that message is being dispatched.
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs) { return static_cast<BOOL>(Default()); }
    afx_msg void OnDestroy() { Default(); }
    // The one handler in CWnd's own map. It releases the main window and unbinds the object.
    afx_msg void OnNcDestroy();
    afx_msg void OnClose() { Default(); }
    afx_msg void OnSize(UINT type, int cx, int cy) { Default(); }
    afx_msg void OnSizing(UINT side, LPRECT rect) { Default(); }
    afx_msg void OnMove(int x, int y) { Default(); }
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnNcPaint() { Default(); }
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { return static_cast<BOOL>(Default()); }
    afx_msg void OnTimer(UINT_PTR id) { Default(); }
    afx_msg void OnMouseMove(UINT flags, CPoint point) { Default(); }
    afx_msg void OnLButtonDown(UINT flags, CPoint point) { Default(); }
    afx_msg void OnLButtonUp(UINT flags, CPoint point) { Default(); }
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
    afx_msg void OnRButtonDown(UINT flags, CPoint point) { Default(); }
    afx_msg void OnRButtonUp(UINT flags, CPoint point) { Default(); }
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point) { Default(); }
    afx_msg void OnMouseHover(UINT flags, CPoint point) { Default(); }
    afx_msg void OnMouseLeave() { Default(); }
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point) { return static_cast<BOOL>(Default()); }
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) { return static_cast<BOOL>(Default()); }
    afx_msg LRESULT OnNcHitTest(CPoint point) { return Default(); }
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) { Default(); }
    afx_msg BOOL OnNcActivate(BOOL active) { return static_cast<BOOL>(Default()); }
    afx_msg void OnNcMouseMove(UINT hitTest, CPoint point) { Default(); }
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point) { Default(); }
    afx_msg void OnNcLButtonUp(UINT hitTest, CPoint point) { Default(); }
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point) { Default(); }
    afx_msg void OnCaptureChanged(CWnd* wnd) { Default(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi) { Default(); }
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos) { Default(); }
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos) { Default(); }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
    afx_msg void OnKeyUp(UINT ch, UINT repeat, UINT flags) { Default(); }
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
    afx_msg void OnSysKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized) { Default(); }
    afx_msg void OnSetFocus(CWnd* old) { Default(); }
    afx_msg void OnKillFocus(CWnd* next) { Default(); }
    afx_msg void OnEnable(BOOL enable) { Default(); }
    afx_msg void OnShowWindow(BOOL show, UINT status) { Default(); }
    afx_msg void OnSysColorChange() { Default(); }
    afx_msg UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point) { Default(); }
    afx_msg void OnSysCommand(UINT id, LPARAM lParam) { Default(); }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) { Default(); }
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) { Default(); }
    // Answers with the class procedure's brush for the current message.
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    // Flags kept by the framework.
    static constexpr UINT WF_CONTINUEMODAL = 0x0080;
    // Set while RunModalLoop runs. Clearing WF_CONTINUEMODAL ends the loop.
    static constexpr UINT WF_MODALLOOP = 0x0100;
    static constexpr UINT WF_TOOLTIPS = 0x0001;
    // Holds the WF_ bits; RunModalLoop clears both modal bits when it returns.
    UINT m_nFlags = 0;
    // The value RunModalLoop returns: whatever EndModalLoop last set, -1 after WM_QUIT, or
    // IDCANCEL when input ends.
    int m_nModalResult = 0;

    // Sizes and positions the owner-less windows are created with by default.
    static const CWnd wndTop;
    // These objects are never bound to a window manager entry. Passing &wndTopMost as after to
    // SetWindowPos keeps a window above all non-topmost windows.
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

protected:
    // Stores the handle only; nothing is bound, which is why ~CWnd excludes these objects by
    // address.
    explicit CWnd(HWND special) : m_hWnd(special) {}
    DECLARE_MESSAGE_MAP()
};

// A window class registered for the caller's window procedure-less windows, named from its
// attributes ("Afx:..."), as MFC names them.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr, HICON icon = nullptr);
// Registers the caller's own class description.
BOOL AfxRegisterClass(WNDCLASS* wc);
