// One native GTK window showing one of our top-level windows. A window with a caption becomes a
// decorated desktop window (title, icon, the desktop's frame, resizing within the window's
// WM_GETMINMAXINFO limits) that shows the client area; one without (combo lists, menus, tooltips)
// becomes an undecorated popup showing the whole window. Web views placed over controls are
// children of its layer.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

struct _GtkWidget;
struct _GdkEventKey;
struct _cairo;

namespace qv {

class LiveHost;

class NativeWindow {
public:
    NativeWindow(LiveHost& host, HWND hwnd);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    bool Shown() const { return m_shown; }
    bool IsPopup() const { return m_popup; }
    _GtkWidget* Widget() const { return m_window; }
    // The layer where web views are placed, in the coordinates of what the native window shows.
    _GtkWidget* Layer() const { return m_layer; }
    // Where the native window's content starts, in our screen coordinates.
    CPoint ContentOrigin() const;

    // Brings the native window in line with the window: shown or hidden, title, geometry, limits,
    // and the picture painted again.
    void Sync();
    void Hide();

    // Event handlers (GTK signals land here).
    void Draw(_cairo* cr);
    void Moved(int x, int y, int width, int height);
    // The desktop maximised the window or gave it its normal size back.
    void StateChanged();
    // The desktop mapped the window or told the size of its frame.
    void FrameChanged();
    void Close();
    void FocusIn();
    void FocusOut();
    void Pointer(unsigned message, double x, double y, int wheel = 0);
    void Leave(bool grabbed);
    bool Key(_GdkEventKey* event, bool press);

private:
    void ApplyLimits();
    void ApplyIcon();
    // Whether the desktop has the window maximised, as the X server knows it now (the state event
    // may come after the new size does).
    bool DesktopMaximized() const;
    // Takes the desktop's maximised state into the window: the style, and the normal rectangle to
    // go back to.
    void TakeMaximized(bool maximized);
    // Asks the desktop to put the frame so that the content lands on m_wantOrigin.
    void PlaceFrame();
    // Moves m_wantOrigin so that the frame of the given extents lies on the work area.
    void KeepFrameOnScreen(int left, int right, int top, int bottom);

    LiveHost& m_host;
    HWND m_hwnd;
    bool m_decorated;
    bool m_popup = false;
    _GtkWidget* m_window = nullptr;
    _GtkWidget* m_layer = nullptr;     // GtkFixed: the picture, then web views over it
    _GtkWidget* m_canvas = nullptr;    // GtkDrawingArea with the composed picture
    CRect m_applied;                   // our rectangle as last given to (or taken from) the desktop
    CString m_title;
    HICON m_icon = nullptr;
    bool m_shown = false;
    bool m_maximized = false;          // as last asked of or heard from the desktop
    CRect m_normal;
    // A place the program gave, until the desktop shows the content there.
    bool m_placing = false;
    bool m_framed = false;             // the desktop told the frame's extents
    CPoint m_wantOrigin;                    // the last rectangle the window had while not maximised
    CSize m_wantSize;                  // the content's size at that place
    bool m_resizable = false;
    CSize m_minClient;
    CSize m_maxClient;
};

}  // namespace qv
