// The Windows functions of the window manager, under their Windows names and with their behaviour:
// windows, messages, timers, focus and capture, painting, message boxes and the clipboard.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"
#include "platform/gdi/GdiApi.h"

#include <functional>
#include <memory>

// Windows.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx, int cy, HWND parent,
                         HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, cx, cy, parent, menuOrId, instance, param);
}
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsChild(HWND parent, HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
// Where a window is and where it goes back to: a maximised or minimised top-level window keeps
// its normal rectangle (screen coordinates) beside its state.
struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition{};
    POINT ptMaxPosition{};
    RECT rcNormalPosition{};
};
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* placement);
BOOL ShowWindow(HWND hWnd, int cmd);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL MoveWindow(HWND hWnd, int x, int y, int cx, int cy, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWnd, HWND newParent);
HWND GetAncestor(HWND hWnd, UINT flags);
HWND GetWindow(HWND hWnd, UINT cmd);
HWND GetTopWindow(HWND hWnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hWnd);
int GetClassName(HWND hWnd, LPTSTR buffer, int count);
int GetWindowText(HWND hWnd, LPTSTR buffer, int count);
int GetWindowTextLength(HWND hWnd);
BOOL SetWindowText(HWND hWnd, LPCTSTR text);
BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hWnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hWnd, index)); }
inline LONG SetWindowLong(HWND hWnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hWnd, index, value)); }
BOOL GetWindowRect(HWND hWnd, RECT* rect);
BOOL GetClientRect(HWND hWnd, RECT* rect);
BOOL ClientToScreen(HWND hWnd, POINT* point);
BOOL ScreenToClient(HWND hWnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screen);
HWND ChildWindowFromPoint(HWND parent, POINT client);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
inline BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
HWND GetDesktopWindow();

// Messages.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Safe from any thread. A message to a window that is gone by the time it would be delivered is dropped.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* msg, HWND hWnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hWnd, UINT first, UINT last, UINT remove);
// Waits until input may be there (a loop of one's own, e.g. a popup menu's); FALSE when the host
// says none will ever come.
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Same name, same number, for the life of the process; numbers from 0xC000 up.
UINT RegisterWindowMessage(LPCTSTR name);
DWORD GetMessagePos();
DWORD GetMessageTime();
BOOL InSendMessage();
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Timers, on the platform clock.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Waits on the platform clock without handling messages.
void Sleep(DWORD ms);

// Focus, capture, activation, input state.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The caret (one per thread), in client coordinates of the window that made it.
BOOL CreateCaret(HWND hWnd, HBITMAP bitmap, int cx, int cy);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// Painting.
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hWnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hWnd, RECT* rect, BOOL erase);
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC dc);

// Moves the client picture and (without a scroll rectangle) the children; the uncovered part is
// invalidated.
BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scroll, const RECT* clip);
constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;
// A WS_EX_LAYERED window's opacity (the colour key is kept but not applied).
BOOL SetLayeredWindowAttributes(HWND hWnd, COLORREF key, BYTE alpha, DWORD flags);

// Scroll bars kept by a window with WS_HSCROLL or WS_VSCROLL.
int SetScrollInfo(HWND hWnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hWnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hWnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hWnd, int bar);
BOOL SetScrollRange(HWND hWnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hWnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hWnd, int bar, BOOL show);

// Screen and metrics.
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
UINT GetDoubleClickTime();

// Message boxes, answered by the host (in tests by a responder that records them).
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
BOOL MessageBeep(UINT type);

// Clipboard and the global memory blocks it passes around.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalFree(HGLOBAL mem);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
size_t GlobalSize(HGLOBAL mem);

namespace qv {

// Posts a message whose lParam points to a payload the queue owns: the payload is freed after the
// message was handled, or when it is dropped because its window is gone. A handler that wants to
// keep it calls TakePostedPayload.
template <class T>
BOOL PostMessageOwned(HWND hWnd, UINT message, WPARAM wParam, std::unique_ptr<T> payload);
template <class T>
std::unique_ptr<T> TakePostedPayload(LPARAM lParam);

BOOL PostMessageWithFree(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*freePayload)(LPARAM));
bool ReleasePostedPayload(LPARAM lParam);

// Runs a task on the UI thread, from its message loop (whichever loop runs, modal ones included);
// any thread may call it.
void RunOnUiThread(std::function<void()> task);

// Runs every message, paint and due timer that is ready now, then returns.
void PumpMessages();
// Pumps messages, waiting for posts from other threads, until the predicate holds or the real time
// limit (ms) is over; for code that waits for a worker thread. TRUE when the predicate held.
bool PumpUntil(bool (*predicate)(void*), void* context, unsigned timeoutMs);
// The framework's pre-translation: PreTranslateMessage along the parent chain, then the application's.
BOOL PreTranslateInput(MSG* msg);

}  // namespace qv

template <class T>
BOOL qv::PostMessageOwned(HWND hWnd, UINT message, WPARAM wParam, std::unique_ptr<T> payload) {
    T* raw = payload.release();
    return PostMessageWithFree(hWnd, message, wParam, reinterpret_cast<LPARAM>(raw),
                               [](LPARAM p) { delete reinterpret_cast<T*>(p); });
}

template <class T>
std::unique_ptr<T> qv::TakePostedPayload(LPARAM lParam) {
    if (!ReleasePostedPayload(lParam)) return nullptr;
    return std::unique_ptr<T>(reinterpret_cast<T*>(lParam));
}
