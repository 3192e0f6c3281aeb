// Message maps: per class, a table of (message, notification code, control id range, handler),
// chained to the base class's table, written with the MFC macros:
//
//   BEGIN_MESSAGE_MAP(CDlgMain, CSizingDialog)
//       ON_WM_SIZE()
//       ON_BN_CLICKED(IDC_BACK, OnBack)
//       ON_MESSAGE(WM_NAVIGATE, OnNavigate)
//   END_MESSAGE_MAP()
//
// Each entry holds a small function that unpacks wParam and lParam into the handler's arguments,
// so a handler with the wrong signature does not compile.
#pragma once

#include "platform/base/CPoint.h"
#include "platform/base/WinDefs.h"

// Only pointers to these classes appear here, so forward declarations suffice.
class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;

using AFX_PMSG_THUNK = BOOL (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One row of a class's table. The entry macros below build the rows, and END_MESSAGE_MAP appends
// the all-zero row.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;                       // WM_..., or WM_REFLECT_BASE + message for reflected ones
    UINT nCode;                          // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT nID;                            // first control id
    UINT nLastID;                        // last control id
    // The thunk's BOOL is TRUE from every QV_ENTRY row; the _EX rows return the handler's own
    // BOOL.
    AFX_PMSG_THUNK pfn;                  // null ends the table
    // Holds a pointer so the entry refers to the variable's current value rather than a copy taken
    // when the static table is built.
    const UINT* pnRegistered = nullptr;  // ON_REGISTERED_MESSAGE: the variable holding the number
};

// One map per class, linking its entries to the base class's map.
struct AFX_MSGMAP {
    // A function rather than a pointer to the base map, so the base's function-local static is
    // built on first use and static initialization order does not matter.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The old-style WM_CTLCOLOR: entries for it match every WM_CTLCOLORxxx message.
constexpr UINT WM_CTLCOLOR = 0x0019;
// The values ON_WM_CTLCOLOR hands to OnCtlColor. They are read from r_[0], so whoever calls the
// thunk must place the type in *result first.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

#define afx_msg

// Declares the static table getter and the virtual override. Because the macro ends with private:,
// members written after it are private.
#define DECLARE_MESSAGE_MAP()                                    \
protected:                                                       \
    static const AFX_MSGMAP* GetThisMessageMap();                \
    const AFX_MSGMAP* GetMessageMap() const override;            \
                                                                 \
private:

// Opens the entry array inside GetThisMessageMap. The entry macros and END_MESSAGE_MAP use the
// ThisClass and TheBaseClass aliases, so every entry must sit between BEGIN and END.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
        using ThisClass = theClass;                                                  \
        using TheBaseClass = baseClass;                                              \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Closes the array with the terminating row and builds the map once, as a function-local static,
// chained to baseClass::GetThisMessageMap.
#define END_MESSAGE_MAP()                                                            \
    {0, 0, 0, 0, nullptr, nullptr}                                                   \
    }                                                                                \
    ;                                                                                \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                              \
    }

// Entry builders. The body runs with p_ (the object), wParam, lParam and r_ (the result).
#define QV_ENTRY(msg, code, id, lastId, ...)                                                       \
    {msg, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId),                \
     [](CCmdTarget* t_, WPARAM wParam, LPARAM lParam, LRESULT* r_) -> BOOL {                       \
         ThisClass* p_ = static_cast<ThisClass*>(t_);                                              \
         (void)p_; (void)wParam; (void)lParam; (void)r_;                                           \
         __VA_ARGS__;                                                                              \
         return TRUE;                                                                              \
     },                                                                                            \
     nullptr},
// For plain window messages the code and the id range are zero.
#define QV_MSG(msg, ...) QV_ENTRY(msg, 0, 0, 0, __VA_ARGS__)
// Signed extraction, so coordinates left of or above the origin stay negative.
#define QV_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
// Handles arrive as integers in wParam or lParam and are cast back before the wrapper lookup.
#define QV_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))
#define QV_DC(h) CDC::FromHandle(reinterpret_cast<HDC>(h))

// The handler's int becomes the message result.
#define ON_WM_CREATE() QV_MSG(WM_CREATE, *r_ = p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_NCCREATE() QV_MSG(WM_NCCREATE, *r_ = p_->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() QV_MSG(WM_DESTROY, p_->OnDestroy())
#define ON_WM_NCDESTROY() QV_MSG(WM_NCDESTROY, p_->OnNcDestroy())
#define ON_WM_CLOSE() QV_MSG(WM_CLOSE, p_->OnClose())
// Width in the low word and height in the high word, both unsigned.
#define ON_WM_SIZE() QV_MSG(WM_SIZE, p_->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
// OnSizing adjusts the rectangle in place, and the result is then forced to TRUE.
#define ON_WM_SIZING() QV_MSG(WM_SIZING, p_->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); *r_ = TRUE)
// Signed, because a window's position can be negative.
#define ON_WM_MOVE() QV_MSG(WM_MOVE, p_->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
#define ON_WM_PAINT() QV_MSG(WM_PAINT, p_->OnPaint())
#define ON_WM_NCPAINT() QV_MSG(WM_NCPAINT, p_->OnNcPaint())
#define ON_WM_ERASEBKGND() QV_MSG(WM_ERASEBKGND, *r_ = p_->OnEraseBkgnd(QV_DC(wParam)))
#define ON_WM_TIMER() QV_MSG(WM_TIMER, p_->OnTimer(static_cast<UINT_PTR>(wParam)))
// wParam holds the MK_ flags MouseInput builds, and lParam the client coordinates.
#define ON_WM_MOUSEMOVE() QV_MSG(WM_MOUSEMOVE, p_->OnMouseMove(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_LBUTTONDOWN() QV_MSG(WM_LBUTTONDOWN, p_->OnLButtonDown(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_LBUTTONUP() QV_MSG(WM_LBUTTONUP, p_->OnLButtonUp(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_LBUTTONDBLCLK() QV_MSG(WM_LBUTTONDBLCLK, p_->OnLButtonDblClk(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_RBUTTONDOWN() QV_MSG(WM_RBUTTONDOWN, p_->OnRButtonDown(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_RBUTTONUP() QV_MSG(WM_RBUTTONUP, p_->OnRButtonUp(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_RBUTTONDBLCLK() QV_MSG(WM_RBUTTONDBLCLK, p_->OnRButtonDblClk(static_cast<UINT>(wParam), QV_PT(lParam)))
// lParam is the cursor in client coordinates, as ProduceTimer computes it.
#define ON_WM_MOUSEHOVER() QV_MSG(WM_MOUSEHOVER, p_->OnMouseHover(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_MOUSELEAVE() QV_MSG(WM_MOUSELEAVE, p_->OnMouseLeave())
// Flags in the low word and the signed delta in the high word. Unlike the button messages, the
// point is in screen coordinates.
#define ON_WM_MOUSEWHEEL() \
    QV_MSG(WM_MOUSEWHEEL, *r_ = p_->OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), QV_PT(lParam)))
// wParam is the window under the mouse, lParam the hit-test code (low word) and the mouse message
// (high word), as MouseInput packs them.
#define ON_WM_SETCURSOR() \
    QV_MSG(WM_SETCURSOR, *r_ = p_->OnSetCursor(QV_WND(wParam), LOWORD(lParam), HIWORD(lParam)))
// The handler's HT code becomes the result. HitChild treats HTTRANSPARENT as see-through.
#define ON_WM_NCHITTEST() QV_MSG(WM_NCHITTEST, *r_ = p_->OnNcHitTest(QV_PT(lParam)))
#define ON_WM_NCCALCSIZE() \
    QV_MSG(WM_NCCALCSIZE, p_->OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)))
#define ON_WM_NCACTIVATE() QV_MSG(WM_NCACTIVATE, *r_ = p_->OnNcActivate(static_cast<BOOL>(wParam)))
// wParam is the hit-test code, and lParam is in screen coordinates.
#define ON_WM_NCMOUSEMOVE() QV_MSG(WM_NCMOUSEMOVE, p_->OnNcMouseMove(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_NCLBUTTONDOWN() QV_MSG(WM_NCLBUTTONDOWN, p_->OnNcLButtonDown(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_NCLBUTTONUP() QV_MSG(WM_NCLBUTTONUP, p_->OnNcLButtonUp(static_cast<UINT>(wParam), QV_PT(lParam)))
#define ON_WM_NCLBUTTONDBLCLK() \
    QV_MSG(WM_NCLBUTTONDBLCLK, p_->OnNcLButtonDblClk(static_cast<UINT>(wParam), QV_PT(lParam)))
// The window taking capture arrives in lParam.
#define ON_WM_CAPTURECHANGED() QV_MSG(WM_CAPTURECHANGED, p_->OnCaptureChanged(QV_WND(lParam)))
#define ON_WM_GETMINMAXINFO() QV_MSG(WM_GETMINMAXINFO, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
#define ON_WM_WINDOWPOSCHANGING() \
    QV_MSG(WM_WINDOWPOSCHANGING, p_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
    QV_MSG(WM_WINDOWPOSCHANGED, p_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)))
// The position is the signed high word of wParam. lParam is the scroll bar control, cast to
// CScrollBar.
#define ON_WM_VSCROLL()                                                                                 \
    QV_MSG(WM_VSCROLL, p_->OnVScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),               \
                                     reinterpret_cast<CScrollBar*>(QV_WND(lParam))))
#define ON_WM_HSCROLL()                                                                                 \
    QV_MSG(WM_HSCROLL, p_->OnHScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),               \
                                     reinterpret_cast<CScrollBar*>(QV_WND(lParam))))
// lParam carries the repeat count in its low word and the scan code and flags in its high word.
#define ON_WM_KEYDOWN() \
    QV_MSG(WM_KEYDOWN, p_->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYUP() QV_MSG(WM_KEYUP, p_->OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_CHAR() QV_MSG(WM_CHAR, p_->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_SYSKEYDOWN() \
    QV_MSG(WM_SYSKEYDOWN, p_->OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
// The state is in the low word of wParam and the minimized flag in the high word; the other window
// is in lParam.
#define ON_WM_ACTIVATE() \
    QV_MSG(WM_ACTIVATE, p_->OnActivate(LOWORD(wParam), QV_WND(lParam), static_cast<BOOL>(HIWORD(wParam))))
// The other window in the focus change arrives in wParam.
#define ON_WM_SETFOCUS() QV_MSG(WM_SETFOCUS, p_->OnSetFocus(QV_WND(wParam)))
#define ON_WM_KILLFOCUS() QV_MSG(WM_KILLFOCUS, p_->OnKillFocus(QV_WND(wParam)))
#define ON_WM_ENABLE() QV_MSG(WM_ENABLE, p_->OnEnable(static_cast<BOOL>(wParam)))
// The status is in lParam.
#define ON_WM_SHOWWINDOW() QV_MSG(WM_SHOWWINDOW, p_->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_SYSCOLORCHANGE() QV_MSG(WM_SYSCOLORCHANGE, p_->OnSysColorChange())
// The handler's DLGC_ flags become the result.
#define ON_WM_GETDLGCODE() QV_MSG(WM_GETDLGCODE, *r_ = p_->OnGetDlgCode())
// The window clicked and the point in screen coordinates.
#define ON_WM_CONTEXTMENU() QV_MSG(WM_CONTEXTMENU, p_->OnContextMenu(QV_WND(wParam), QV_PT(lParam)))
#define ON_WM_SYSCOMMAND() QV_MSG(WM_SYSCOMMAND, p_->OnSysCommand(static_cast<UINT>(wParam), lParam))
// The result is set to TRUE after the item is drawn.
#define ON_WM_DRAWITEM() \
    QV_MSG(WM_DRAWITEM, p_->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *r_ = TRUE)
#define ON_WM_MEASUREITEM()                                                                                 \
    QV_MSG(WM_MEASUREITEM, p_->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
           *r_ = TRUE)
// Reads the control type from r_[0] before the same slot is overwritten with the returned brush.
#define ON_WM_CTLCOLOR()                                                                                \
    QV_MSG(WM_CTLCOLOR, *r_ = reinterpret_cast<LRESULT>(p_->OnCtlColor(QV_DC(wParam), QV_WND(lParam), \
                                                                        static_cast<UINT>(r_[0]))))

// A handler of any message: LRESULT OnX(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) QV_MSG(message, *r_ = p_->memberFxn(wParam, lParam))
// The row's message number stays 0; the real number is reached through pnRegistered.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                    \
    {0, 0, 0, 0,                                                                              \
     [](CCmdTarget* t_, WPARAM wParam, LPARAM lParam, LRESULT* r_) -> BOOL {                  \
         *r_ = static_cast<ThisClass*>(t_)->memberFxn(wParam, lParam);                        \
         return TRUE;                                                                         \
     },                                                                                       \
     &nMessageVariable},

// Commands and control notifications (WM_COMMAND).
#define ON_COMMAND(id, memberFxn) QV_ENTRY(WM_COMMAND, 0, id, id, p_->memberFxn())
// The handler gets the command id from the low word of wParam. Example: a click on id 1005 with a
// range of 1000..1010 calls memberFxn(1005).
#define ON_COMMAND_RANGE(id, idLast, memberFxn) QV_ENTRY(WM_COMMAND, 0, id, idLast, p_->memberFxn(LOWORD(wParam)))
// Returns the handler's BOOL directly, so FALSE reports the command unhandled.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* t_, WPARAM wParam, LPARAM, LRESULT*) -> BOOL { return static_cast<ThisClass*>(t_)->memberFxn(LOWORD(wParam)); }, nullptr},
// nCode picks which notification from the control is handled.
#define ON_CONTROL(code, id, memberFxn) QV_ENTRY(WM_COMMAND, code, id, id, p_->memberFxn())
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) QV_ENTRY(WM_COMMAND, code, id, idLast, p_->memberFxn(LOWORD(wParam)))
// Shorthands for ON_CONTROL with a fixed notification code.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)

// Notifications (WM_NOTIFY): void OnX(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
    QV_ENTRY(WM_NOTIFY, code, id, id, p_->memberFxn(reinterpret_cast<NMHDR*>(lParam), r_))
// The range handler gets the sender's id from NMHDR::idFrom, not from wParam.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                          \
    QV_ENTRY(WM_NOTIFY, code, id, idLast,                                                                     \
             p_->memberFxn(static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom), reinterpret_cast<NMHDR*>(lParam), r_))
// Returns the handler's BOOL, so FALSE reports the notification unhandled.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                     \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                        \
     [](CCmdTarget* t_, WPARAM, LPARAM lParam, LRESULT* r_) -> BOOL {                                         \
         auto* nm_ = reinterpret_cast<NMHDR*>(lParam);                                                         \
         return static_cast<ThisClass*>(t_)->memberFxn(static_cast<UINT>(nm_->idFrom), nm_, r_);              \
     },                                                                                                       \
     nullptr},

// The range form of ON_NOTIFY_EX; the id comes from idFrom here too.
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                                       \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast),                    \
     [](CCmdTarget* t_, WPARAM, LPARAM lParam, LRESULT* r_) -> BOOL {                                         \
         auto* nm_ = reinterpret_cast<NMHDR*>(lParam);                                                         \
         return static_cast<ThisClass*>(t_)->memberFxn(static_cast<UINT>(nm_->idFrom), nm_, r_);              \
     },                                                                                                       \
     nullptr},

// Reflected to the control that sent them; the parent sees them only when the control does not
// handle them (or an _EX handler returns FALSE).
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    QV_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, p_->memberFxn(reinterpret_cast<NMHDR*>(lParam), r_))
// No id range, since a reflected entry sits in the control's own map.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                 \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                                              \
     [](CCmdTarget* t_, WPARAM, LPARAM lParam, LRESULT* r_) -> BOOL {                                         \
         return static_cast<ThisClass*>(t_)->memberFxn(reinterpret_cast<NMHDR*>(lParam), r_);                 \
     },                                                                                                       \
     nullptr},
// Reflected WM_COMMAND notifications are matched by code only.
#define ON_CONTROL_REFLECT(code, memberFxn) QV_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, p_->memberFxn())
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                                \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0,                                             \
     [](CCmdTarget* t_, WPARAM, LPARAM, LRESULT*) -> BOOL { return static_cast<ThisClass*>(t_)->memberFxn(); }, nullptr},
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
// Calls CtlColor on the control itself and reads the type from r_[0], just as ON_WM_CTLCOLOR does.
#define ON_WM_CTLCOLOR_REFLECT()                                                                              \
    QV_MSG(WM_REFLECT_BASE + WM_CTLCOLOR,                                                                     \
           *r_ = reinterpret_cast<LRESULT>(p_->CtlColor(QV_DC(wParam), static_cast<UINT>(r_[0]))))
// Owner-draw reflected to the control's DrawItem, with the result set to TRUE.
#define ON_WM_DRAWITEM_REFLECT() \
    QV_MSG(WM_REFLECT_BASE + WM_DRAWITEM, p_->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *r_ = TRUE)
