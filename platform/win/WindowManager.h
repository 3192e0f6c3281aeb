// The window manager: the table of windows, their tree and geometry, focus, capture, activation,
// the message queue, timers, mouse tracking and painting. Internal to platform/; the program uses
// the Windows functions of WinApi.h and the CWnd family.
//
// Thread-safety: everything here belongs to the UI thread, except Post() and the wake-up of the
// host, which any thread may call; posted messages are the only way another thread reaches a window.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"
#include "platform/gdi/Surfaces.h"
#include "platform/win/WindowClass.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CWnd;
struct _cairo_surface;
struct _cairo_region;

namespace qv {

class Host;
BOOL PreTranslateInput(MSG* msg);

// The temporary CWnd of a window; deleting it never destroys the window.
struct TempWndDeleter { void operator()(CWnd* w) const; };

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
};

struct Window {
    HWND handle = nullptr;
    const WindowClassInfo* wndClass = nullptr;
    std::unique_ptr<WindowProcedure> procObject;
    WNDPROC proc = nullptr;
    CWnd* cwnd = nullptr;               // the permanent CWnd attached (subclassed), if any
    std::unique_ptr<CWnd, TempWndDeleter> tempWnd;       // the temporary CWnd handed out by FromHandle
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    CString text;
    Window* parent = nullptr;            // children only
    Window* owner = nullptr;             // top-level windows only
    std::vector<Window*> children;       // z-order, topmost first
    CRect rect;                          // parent client coordinates (children) or screen (top-level)
    CRect client;                        // client area relative to the window's top-left corner
    LONG_PTR userData = 0;
    LONG_PTR dlgResult = 0;
    HFONT font = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    ScrollBarState scroll[2];
    HWND lastFocus = nullptr;            // dialogs: the control that had the focus when deactivated
    UINT defId = IDOK;                   // dialogs: the default push button (DM_SETDEFID)
    CRect restoreRect;                   // where a maximized window goes back to
    bool placed = false;                 // moved by SetWindowPos since it was created
    BYTE layeredAlpha = 255;             // WS_EX_LAYERED with LWA_ALPHA
    bool layeredAlphaSet = false;
    // Painting.
    SurfacePtr surface;                  // the whole window (non-client and client), ARGB32
    RegionPtr update;                    // client coordinates
    bool erase = false;
    bool frameDirty = true;
    bool noRedraw = false;               // WM_SETREDRAW FALSE
    bool paintQueued = false;
    bool destroying = false;
    bool created = false;                // WM_NCCREATE answered, so messages may flow
};

struct PostedMessage {
    MSG msg;
    void (*freePayload)(LPARAM) = nullptr;
};

struct TimerRecord {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    ULONGLONG due = 0;
    TIMERPROC proc = nullptr;
    ULONGLONG order = 0;   // creation order breaks ties between timers due at the same time
};

class WindowManager {
public:
    static WindowManager& Get();

    // A posted message without a window whose payload is a std::function<void()> run on dispatch.
    static constexpr UINT kRunTaskMessage = 0x7FFE;

    // Handles.
    Window* Find(HWND h) const;
    Window* FindLive(HWND h) const;   // also refuses a window that is being destroyed
    const std::vector<Window*>& TopLevelWindowsRef() const { return m_topLevel; }
    std::vector<Window*>& TopLevelList() { return m_topLevel; }

    // Creation and destruction.
    HWND Create(DWORD exStyle, LPCTSTR className, LPCTSTR name, DWORD style, int x, int y, int cx, int cy,
                HWND parent, UINT id, LPVOID param, CWnd* attach);
    BOOL Destroy(HWND h);

    // Message delivery.
    LRESULT Send(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Post(HWND h, UINT message, WPARAM wParam, LPARAM lParam, void (*freePayload)(LPARAM) = nullptr);
    BOOL PostThreadQuit(int exitCode);
    BOOL Peek(MSG* msg, HWND filter, UINT first, UINT last, UINT remove);
    // Waits for the next message; FALSE on WM_QUIT, -1 when the host says no input will ever come.
    int Wait(MSG* msg);
    LRESULT Dispatch(const MSG* msg);
    void FreePayloadAfterDispatch(const MSG* msg);
    bool TakePayload(LPARAM lParam);  // the handler keeps the payload; the queue no longer frees it
    void WakeWaiters();
    // Blocks the UI thread (real time) until another thread posts or the deadline passes.
    void WaitForPost(std::chrono::steady_clock::time_point deadline);
    bool HasPending();
    // Runs every message and paint that is ready now; returns when nothing is left.
    void PumpUntilIdle();
    int ModalDepth() const { return m_modalDepth; }
    void EnterModal() { ++m_modalDepth; }
    void LeaveModal() { --m_modalDepth; }

    // Geometry.
    CPoint ClientOriginOnScreen(const Window* w) const;
    CPoint WindowOriginOnScreen(const Window* w) const;
    BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
    BOOL Show(HWND h, int cmd);
    BOOL Enable(HWND h, BOOL enable);
    bool IsVisible(const Window* w) const;     // it and all its ancestors
    void RecalcClient(Window* w);
    void SetStyle(Window* w, DWORD style);

    // Focus, capture, activation.
    HWND SetFocus(HWND h);
    HWND Focus() const { return m_focus; }
    HWND SetCapture(HWND h);
    BOOL ReleaseCapture();
    HWND Capture() const { return m_capture; }
    HWND SetActive(HWND h, UINT how = WA_ACTIVE);
    HWND Active() const { return m_active; }

    // Painting.
    void Invalidate(HWND h, const RECT* r, BOOL erase);
    void InvalidateRegion(Window* w, _cairo_region* clientRegion, BOOL erase);
    void Validate(HWND h, const RECT* r);
    void InvalidateFrame(Window* w);
    BOOL UpdateWindow(HWND h);
    void UpdateTree(HWND h);
    bool NeedsPaint(const Window* w) const;
    _cairo_surface* SurfaceOf(Window* w);
    // Shifts the client picture (or part of it) and the children with it; what is uncovered is
    // invalidated. The pixels move on the window's own surface, so nothing else is painted again.
    BOOL ScrollClient(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip);
    // Renders a window with its visible children into a new ARGB32 surface (caller owns it).
    _cairo_surface* Compose(HWND h);

    // Timers on the platform clock.
    UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(HWND h, UINT_PTR id);
    ULONGLONG NextTimerDue() const;
    ULONGLONG Now() const;

    // The caret: one for the thread, in the client area of the window that made it. It blinks by
    // the clock (on for a blink time, off for one), and is drawn over its window's picture.
    struct Caret {
        HWND hwnd = nullptr;
        CSize size;
        CPoint pos;
        int hide = 1;            // created hidden: ShowCaret counts down to visible
        ULONGLONG shownAt = 0;
    };
    Caret& CaretState() { return m_caret; }
    bool CaretDrawn() const;     // visible and in the "on" half of its blink
    void CaretChanged();
    UINT m_caretBlink = 530;

    // Mouse tracking and input.
    BOOL TrackMouse(TRACKMOUSEEVENT* tme);
    void MouseInput(UINT message, CPoint screen, WPARAM buttons, int wheelDelta = 0);
    void KeyInput(UINT message, UINT vk, LPARAM flags);
    void CharInput(char16_t ch);
    CPoint CursorPos() const { return m_cursor; }
    void SetCursorPos(CPoint p) { m_cursor = p; }
    SHORT KeyState(int vk) const;
    HCURSOR SetCursor(HCURSOR c) { HCURSOR old = m_currentCursor; m_currentCursor = c; return old; }
    HCURSOR CurrentCursor() const { return m_currentCursor; }
    void ForgetLastClick() { m_lastClickWindow = nullptr; }
    HWND WindowFromPoint(CPoint screen, int* hitCode = nullptr);
    // Moving or sizing a window with the mouse (caption or frame), or dragging a scroll box: the
    // mouse belongs to this until the button comes up.
    void BeginTracking(HWND h, int hit, int scrollBar = -1);
    bool IsTracking() const { return m_drag.hwnd != nullptr; }

    Host& HostRef();

private:
    WindowManager();
    Window* Allocate();
    void Free(Window* w);
    void DestroyTree(Window* w);
    void Unlink(Window* w);
    bool ProduceTimer(MSG* msg, HWND filter);
    bool ProducePaint(MSG* msg, HWND filter);
    void QueuePaint(Window* w);
    void PurgeMessagesFor(HWND h);
    HWND HitChild(Window* parent, CPoint screen, int* hit);
    void SendMouseLeave(HWND h);
    void ComposeInto(Window* w, _cairo_surface* target, int x, int y, const CRect& clip);

    struct Slot {
        std::unique_ptr<Window> window;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<Window*> m_topLevel;   // z-order, topmost first

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::deque<PostedMessage> m_queue;
    bool m_quitPosted = false;
    int m_quitCode = 0;
    std::vector<PostedMessage> m_inDispatch;   // payloads of messages being dispatched

    std::vector<HWND> m_paintQueue;
    // Window procedures of windows destroyed while a procedure call was under way: deleted when the
    // outermost call has returned, so that no procedure object goes away under its own feet.
    int m_procDepth = 0;
    std::vector<std::unique_ptr<WindowProcedure>> m_graveyard;
    std::vector<TimerRecord> m_timers;
    ULONGLONG m_timerOrder = 0;

    HWND m_focus = nullptr;
    HWND m_capture = nullptr;
    HWND m_active = nullptr;
    int m_modalDepth = 0;

    // Mouse state.
    CPoint m_cursor{-1, -1};
    HWND m_mouseWindow = nullptr;     // window the mouse was last over (client or non-client)
    HCURSOR m_currentCursor = nullptr;
    BYTE m_keys[256]{};
    HWND m_lastClickWindow = nullptr;
    UINT m_lastClickMessage = 0;
    ULONGLONG m_lastClickTime = 0;
    CPoint m_lastClickPos;
    struct Tracking {
        HWND hwnd = nullptr;
        DWORD flags = 0;
        DWORD hoverTime = 400;
        ULONGLONG hoverDue = 0;
        CPoint hoverAnchor;
    } m_track;
    Caret m_caret;
    struct Drag {
        HWND hwnd = nullptr;
        int hit = 0;
        int bar = -1;          // a scroll bar whose box is dragged, or -1 for a move or size
        CPoint start;
        CRect startRect;       // parent client coordinates (screen for top-level windows)
        int startPos = 0;
    } m_drag;
    void TrackDrag(UINT message, CPoint screen);
};

}  // namespace qv
