#include "platform/host/live/NativeWindow.h"

#include "platform/gdi/ImageLoad.h"
#include "platform/host/live/DesktopState.h"
#include "platform/host/live/KeyMap.h"
#include "platform/host/live/LiveHost.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv {

namespace {

constexpr UINT kSysCommandClose = 0xF060;  // SC_CLOSE: the close box of the frame

WindowManager& WM() { return WindowManager::Get(); }

NativeWindow* Self(gpointer data) { return static_cast<NativeWindow*>(data); }

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    Self(data)->Draw(cr);
    return TRUE;
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
    // The content's own position: the event gives the frame's under some desktops.
    int x = event->x, y = event->y;
    if (GdkWindow* gw = gtk_widget_get_window(widget)) gdk_window_get_origin(gw, &x, &y);
    Self(data)->Moved(x, y, event->width, event->height);
    return FALSE;
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) Self(data)->StateChanged();
    return FALSE;
}

gboolean OnProperty(GtkWidget*, GdkEventProperty* event, gpointer data) {
    static GdkAtom extents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
    if (event->atom == extents) Self(data)->FrameChanged();
    return FALSE;
}

gboolean OnMap(GtkWidget*, GdkEvent*, gpointer data) {
    Self(data)->FrameChanged();
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    Self(data)->Close();
    return TRUE;  // the window decides whether it closes
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
    Self(data)->FocusIn();
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
    Self(data)->FocusOut();
    return FALSE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    Self(data)->Pointer(WM_MOUSEMOVE, event->x, event->y);
    return TRUE;
}

UINT ButtonMessage(guint button, bool down) {
    switch (button) {
    case 1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case 3: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return 0;
    }
}

gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    // The window manager tells double clicks from the timing of single presses itself; GTK's own
    // double and triple press events would count twice.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    if (UINT m = ButtonMessage(event->button, true)) Self(data)->Pointer(m, event->x, event->y);
    return TRUE;
}

gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (UINT m = ButtonMessage(event->button, false)) Self(data)->Pointer(m, event->x, event->y);
    return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    int delta = 0;
    if (event->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
    else if (event->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
    else if (event->direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(std::lround(-event->delta_y * WHEEL_DELTA));
    if (delta) Self(data)->Pointer(WM_MOUSEWHEEL, event->x, event->y, delta);
    return TRUE;
}

gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    Self(data)->Leave(event->mode != GDK_CROSSING_NORMAL || (event->state & GDK_BUTTON1_MASK));
    return FALSE;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) { return Self(data)->Key(event, true); }
gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) { return Self(data)->Key(event, false); }


}  // namespace

NativeWindow::NativeWindow(LiveHost& host, HWND hwnd) : m_host(host), m_hwnd(hwnd) {
    Window* w = WM().FindLive(hwnd);
    const DWORD style = w ? w->style : 0;
    const DWORD exStyle = w ? w->exStyle : 0;
    m_decorated = (style & WS_CAPTION) == WS_CAPTION;
    // Lists, menus and tips belong to another window and must not take the focus from it.
    const bool popup = !m_decorated && w && (w->owner || (exStyle & WS_EX_TOOLWINDOW));
    m_popup = popup;
    m_window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* win = GTK_WINDOW(m_window);
    if (!m_decorated) gtk_window_set_decorated(win, FALSE);
    if (popup) gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    else if (w && w->owner) gtk_window_set_type_hint(win, GDK_WINDOW_TYPE_HINT_DIALOG);
    if (w && w->owner)
        if (NativeWindow* owner = host.NativeOf(w->owner->handle))
            gtk_window_set_transient_for(win, GTK_WINDOW(owner->Widget()));
    if (m_decorated) {
        // The desktop's frame offers what the window's styles offer: a message box or a dialog
        // without minimise and maximise boxes gets none, a window without a sizing frame no sizing.
        gtk_widget_realize(m_window);
        if (GdkWindow* gw = gtk_widget_get_window(m_window)) {
            int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
            int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
            if (style & WS_THICKFRAME) {
                functions |= GDK_FUNC_RESIZE;
                decorations |= GDK_DECOR_RESIZEH;
            }
            if (style & WS_MINIMIZEBOX) {
                functions |= GDK_FUNC_MINIMIZE;
                decorations |= GDK_DECOR_MINIMIZE;
            }
            if (style & WS_MAXIMIZEBOX) {
                functions |= GDK_FUNC_MAXIMIZE;
                decorations |= GDK_DECOR_MAXIMIZE;
            }
            gdk_window_set_functions(gw, static_cast<GdkWMFunction>(functions));
            gdk_window_set_decorations(gw, static_cast<GdkWMDecoration>(decorations));
        }
    }
    if (exStyle & WS_EX_TOPMOST) gtk_window_set_keep_above(win, TRUE);
    if (exStyle & WS_EX_NOACTIVATE) gtk_window_set_accept_focus(win, FALSE);

    GtkWidget* overlay = gtk_overlay_new();
    m_canvas = gtk_drawing_area_new();
    m_layer = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(overlay), m_canvas);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), m_layer);
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), m_layer, TRUE);
    gtk_container_add(GTK_CONTAINER(m_window), overlay);

    gtk_widget_add_events(m_canvas, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                        GDK_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK);
    g_signal_connect(m_canvas, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_canvas, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_canvas, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(m_canvas, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    g_signal_connect(m_canvas, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_canvas, "leave-notify-event", G_CALLBACK(OnLeave), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "window-state-event", G_CALLBACK(OnWindowState), this);
    gtk_widget_add_events(m_window, GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK);
    g_signal_connect(m_window, "property-notify-event", G_CALLBACK(OnProperty), this);
    g_signal_connect(m_window, "map-event", G_CALLBACK(OnMap), this);
    g_signal_connect(m_window, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    g_signal_connect(m_window, "focus-out-event", G_CALLBACK(OnFocusOut), this);
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(m_window, "key-release-event", G_CALLBACK(OnKeyRelease), this);
}

NativeWindow::~NativeWindow() {
    g_signal_handlers_disconnect_by_data(m_canvas, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    gtk_widget_destroy(m_window);
}

CPoint NativeWindow::ContentOrigin() const {
    Window* w = WM().FindLive(m_hwnd);
    if (!w) return CPoint(0, 0);
    return m_decorated ? WM().ClientOriginOnScreen(w) : WM().WindowOriginOnScreen(w);
}

void NativeWindow::Sync() {
    Window* w = WM().FindLive(m_hwnd);
    if (!w || !(w->style & WS_VISIBLE)) {
        Hide();
        return;
    }
    GtkWindow* win = GTK_WINDOW(m_window);
    if (m_decorated && w->text != m_title) {
        m_title = w->text;
        gtk_window_set_title(win, m_title.ToUtf8().c_str());
    }
    const bool maximized = m_decorated && (w->style & WS_MAXIMIZE) != 0;
    if (maximized) {
        // The desktop sizes a maximised window; its normal place is what it gives back later.
        if (!m_shown) {
            CRect normal = w->restoreRect.IsRectEmpty() ? w->rect : w->restoreRect;
            ApplyLimits();
            gtk_window_resize(win, std::max(1, normal.Width() - (w->rect.Width() - w->client.Width())),
                              std::max(1, normal.Height() - (w->rect.Height() - w->client.Height())));
            gtk_window_move(win, normal.left + w->client.left, normal.top + w->client.top);
            m_normal = normal;
        }
        if (!m_maximized) gtk_window_maximize(win);
        m_maximized = true;
        m_applied = w->rect;
    } else {
        if (m_maximized) {
            gtk_window_unmaximize(win);
            m_maximized = false;
        }
        if (w->rect != m_applied) {
            const CSize content = m_decorated ? CSize(w->client.Width(), w->client.Height()) : w->rect.Size();
            ApplyLimits();
            gtk_window_resize(win, std::max(1, content.cx), std::max(1, content.cy));
            if (w->rect.TopLeft() != m_applied.TopLeft() || !m_shown) {
                CPoint at = m_decorated ? w->rect.TopLeft() + w->client.TopLeft() : w->rect.TopLeft();
                if (m_decorated && !m_shown && !w->owner && !w->placed && w->rect.TopLeft() == CPoint(0, 0)) {
                    // A main window nobody placed (the first start, nothing saved): centred on the
                    // work area, as a desktop places a new window.
                    const CRect area = m_host.WorkArea();
                    at = CPoint(area.left + std::max(0, (area.Width() - w->client.Width()) / 2),
                                area.top + std::max(0, (area.Height() - w->client.Height()) / 2));
                }
                if (m_decorated) {
                    // The program places the content; the desktop places its frame around it.
                    m_wantOrigin = at;
                    m_wantSize = content;
                    m_placing = true;
                    PlaceFrame();
                } else {
                    gtk_window_move(win, at.x, at.y);
                }
            }
            m_applied = w->rect;
            m_normal = w->rect;
        }
    }
    ApplyIcon();
    if (!m_shown) {
        // Painted before the desktop shows it: a window shown before its first WM_PAINT (a popup
        // list, a tip) would otherwise appear black for a moment.
        WM().UpdateTree(m_hwnd);
        m_shown = true;
        gtk_widget_show_all(m_window);
    }
    gtk_widget_queue_draw(m_canvas);
}

void NativeWindow::Hide() {
    if (!m_shown) return;
    m_shown = false;
    gtk_widget_hide(m_window);
}

void NativeWindow::ApplyLimits() {
    Window* w = WM().FindLive(m_hwnd);
    if (!w) return;
    const bool resizable = m_decorated && (w->style & WS_THICKFRAME) != 0;
    const CSize content = m_decorated ? CSize(w->client.Width(), w->client.Height()) : w->rect.Size();
    CSize frame(w->rect.Width() - w->client.Width(), w->rect.Height() - w->client.Height());
    // A window without a sizing frame keeps the size the program gives it: the desktop may not
    // change it, but the program still may (GTK sizes a window it calls not resizable by its
    // content instead, so the lock is made with equal limits).
    CSize minClient(std::max(1, static_cast<int>(content.cx)), std::max(1, static_cast<int>(content.cy)));
    CSize maxClient = minClient;
    if (resizable) {
        MINMAXINFO info{};
        info.ptMinTrackSize = {frame.cx + 1, frame.cy + 1};
        info.ptMaxTrackSize = {32767, 32767};
        WM().Send(m_hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        minClient = CSize(std::max(1, static_cast<int>(info.ptMinTrackSize.x) - frame.cx),
                          std::max(1, static_cast<int>(info.ptMinTrackSize.y) - frame.cy));
        maxClient = CSize(std::max(minClient.cx, static_cast<int>(info.ptMaxTrackSize.x) - frame.cx),
                          std::max(minClient.cy, static_cast<int>(info.ptMaxTrackSize.y) - frame.cy));
    }
    if (resizable == m_resizable && minClient == m_minClient && maxClient == m_maxClient) return;
    m_resizable = resizable;
    m_minClient = minClient;
    m_maxClient = maxClient;
    GdkGeometry g{};
    g.min_width = minClient.cx;
    g.min_height = minClient.cy;
    g.max_width = maxClient.cx;
    g.max_height = maxClient.cy;
    gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &g,
                                  static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

void NativeWindow::ApplyIcon() {
    Window* w = WM().FindLive(m_hwnd);
    if (!w || !m_decorated) return;
    HICON icon = w->iconBig ? w->iconBig : w->iconSmall;
    if (icon == m_icon) return;
    m_icon = icon;
    int cx = 0, cy = 0;
    std::vector<std::uint32_t> pixels;
    // Standard icons (tokens) have no pixels: the desktop's application icon stays for them.
    if (!icon || !GetIconPixels(icon, &cx, &cy, &pixels) || cx <= 0 || cy <= 0) return;
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, cx, cy, cx * 4);
    if (GdkPixbuf* picture = gdk_pixbuf_get_from_surface(s, 0, 0, cx, cy)) {
        gtk_window_set_icon(GTK_WINDOW(m_window), picture);
        g_object_unref(picture);
    }
    cairo_surface_destroy(s);
}

void NativeWindow::Draw(cairo_t* cr) {
    cairo_surface_t* picture = WM().Compose(m_hwnd);
    Window* w = WM().FindLive(m_hwnd);
    if (!picture || !w) {
        if (picture) cairo_surface_destroy(picture);
        return;
    }
    CPoint offset = m_decorated ? w->client.TopLeft() : CPoint(0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture, -offset.x, -offset.y);
    cairo_paint(cr);
    cairo_surface_destroy(picture);
}

void NativeWindow::Moved(int x, int y, int width, int height) {
    Window* w = WM().FindLive(m_hwnd);
    if (!w || !m_shown) return;
    CPoint offset = m_decorated ? w->client.TopLeft() : CPoint(0, 0);
    CSize frame = m_decorated ? CSize(w->rect.Width() - w->client.Width(), w->rect.Height() - w->client.Height())
                              : CSize(0, 0);
    CRect now(CPoint(x - offset.x, y - offset.y), CSize(width + frame.cx, height + frame.cy));
    if (m_decorated) TakeMaximized(DesktopMaximized());
    if (m_placing && !m_maximized) {
        // Until the desktop has framed the window where the program put it, the places it
        // reports on the way are not the user's doing.
        if (CPoint(x, y) != m_wantOrigin) now.MoveToXY(w->rect.left, w->rect.top);
        else if (m_framed) m_placing = false;
    }
    if (!(w = WM().FindLive(m_hwnd))) return;
    if (now == w->rect) return;
    m_applied = now;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (now.Size() == w->rect.Size()) flags |= SWP_NOSIZE;
    if (now.TopLeft() == w->rect.TopLeft()) flags |= SWP_NOMOVE;
    WM().SetWindowPos(m_hwnd, nullptr, now.left, now.top, now.Width(), now.Height(), flags);
    w = WM().FindLive(m_hwnd);
    m_applied = w ? w->rect : now;
    if (w && !(w->style & WS_MAXIMIZE)) m_normal = m_applied;
}

void NativeWindow::PlaceFrame() {
    // A position given to the desktop names the top-left corner of its frame; the frame's size is
    // known once the desktop has taken the window, and the window is placed again then.
    int left = 0, right = 0, top = 0, bottom = 0;
    m_framed = DesktopFrameExtents(gtk_widget_get_window(m_window), &left, &right, &top, &bottom);
    KeepFrameOnScreen(left, right, top, bottom);
    gtk_window_move(GTK_WINDOW(m_window), m_wantOrigin.x - left, m_wantOrigin.y - top);
    // Once mapped, GTK may hold a move back that it believes done; the desktop is asked directly.
    if (GdkWindow* gw = gtk_widget_get_window(m_window))
        if (gdk_window_is_visible(gw)) gdk_window_move(gw, m_wantOrigin.x - left, m_wantOrigin.y - top);
}

void NativeWindow::KeepFrameOnScreen(int left, int right, int top, int bottom) {
    // A place that puts the title bar off the screen (saved on a larger screen, or the content
    // put at the screen's corner with the frame above it) leaves no way to move or close the
    // window: it is moved just enough for the whole frame to be on the work area, as far as it fits.
    if (m_wantSize.cx <= 0 || m_wantSize.cy <= 0) return;
    const CRect area = m_host.WorkArea();
    const int width = m_wantSize.cx + left + right;
    const int height = m_wantSize.cy + top + bottom;
    int x = m_wantOrigin.x - left, y = m_wantOrigin.y - top;
    x = std::max(static_cast<int>(area.left), std::min(x, static_cast<int>(area.right) - width));
    y = std::max(static_cast<int>(area.top), std::min(y, static_cast<int>(area.bottom) - height));
    m_wantOrigin = CPoint(x + left, y + top);
}

void NativeWindow::FrameChanged() {
    if (!m_decorated) return;
    const bool known = m_framed;
    if (m_placing && !m_maximized) PlaceFrame();
    else if (!known) {
        int left = 0, right = 0, top = 0, bottom = 0;
        m_framed = DesktopFrameExtents(gtk_widget_get_window(m_window), &left, &right, &top, &bottom);
    }
}

void NativeWindow::StateChanged() {
    if (!m_decorated || !m_shown) return;
    TakeMaximized(DesktopMaximized());
}

bool NativeWindow::DesktopMaximized() const { return IsMaximizedOnDesktop(gtk_widget_get_window(m_window)); }

void NativeWindow::TakeMaximized(bool maximized) {
    Window* w = WM().FindLive(m_hwnd);
    if (!w || maximized == m_maximized) return;
    m_maximized = maximized;
    if (maximized) {
        // As on Windows, the window remembers where it was before, for placement and restoring.
        if (!(w->style & WS_MAXIMIZE)) w->restoreRect = m_normal.IsRectEmpty() ? w->rect : m_normal;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    } else {
        w->style &= ~WS_MAXIMIZE;
        // Back to the normal place the window keeps, which the desktop may not know (a window
        // shown maximised at start-up never had it on screen).
        if (!w->restoreRect.IsRectEmpty()) {
            m_wantOrigin = w->restoreRect.TopLeft() + w->client.TopLeft();
            m_wantSize = CSize(w->restoreRect.Width() - (w->rect.Width() - w->client.Width()),
                               w->restoreRect.Height() - (w->rect.Height() - w->client.Height()));
            m_placing = true;
            PlaceFrame();
        }
    }
}

void NativeWindow::Close() {
    Window* w = WM().FindLive(m_hwnd);
    if (!w) return;
    if (w->style & WS_DISABLED) return;  // a modal dialog of it is open
    WM().Post(m_hwnd, WM_SYSCOMMAND, kSysCommandClose, 0);
}

void NativeWindow::FocusIn() {
    Window* w = WM().FindLive(m_hwnd);
    if (!w) return;
    if (w->style & WS_DISABLED) {
        // The desktop gave the focus to a window that waits for its modal dialog: the dialog has it.
        for (Window* t : WM().TopLevelWindowsRef())
            if (t->owner == w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED))
                if (NativeWindow* n = m_host.NativeOf(t->handle)) {
                    gtk_window_present(GTK_WINDOW(n->Widget()));
                    return;
                }
        return;
    }
    if (WM().Active() != m_hwnd) WM().SetActive(m_hwnd);
    m_host.InputFocus(this, true);
    m_host.AfterInput();
}

void NativeWindow::FocusOut() {
    // Keys held when the focus went elsewhere never come up here.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (WM().KeyState(static_cast<int>(vk)) & 0x8000) WM().KeyInput(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    m_host.InputFocus(this, false);
}

void NativeWindow::Pointer(unsigned message, double x, double y, int wheel) {
    if (!WM().FindLive(m_hwnd)) return;
    CPoint screen = ContentOrigin() + CPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    WM().MouseInput(message, screen, 0, wheel);
    if (message == WM_RBUTTONUP) {
        // As on Windows, a right click is followed by WM_CONTEXTMENU to the window under the mouse.
        HWND target = ::GetCapture() ? ::GetCapture() : ::WindowFromPoint(screen);
        if (target) ::PostMessage(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), MAKELPARAM(screen.x, screen.y));
    }
    m_host.AfterInput();
}

void NativeWindow::Leave(bool grabbed) {
    // Leaving for the desktop: a point on no window of ours ends hovering and sends WM_MOUSELEAVE.
    // While a button is held (or a grab runs) the pointer still belongs to us.
    if (grabbed || ::GetCapture()) return;
    WM().MouseInput(WM_MOUSEMOVE, CPoint(-32000, -32000), 0);
    m_host.AfterInput();
}

bool NativeWindow::Key(GdkEventKey* event, bool press) {
    if (!WM().FindLive(m_hwnd)) return false;
    const bool ctrl = (event->state & GDK_CONTROL_MASK) != 0;
    const bool alt = (event->state & GDK_MOD1_MASK) != 0;
    const UINT vk = VirtualKeyOf(event->keyval);
    GtkIMContext* im = m_host.InputMethod();
    // Text goes through the input method first (Chinese is composed there); shortcuts do not.
    if (im && !ctrl && !alt && !IsModifierKey(vk)) {
        CString committed;
        bool filtered = m_host.FilterKey(event, &committed);
        if (filtered) {
            // A key whose character Windows would make from WM_KEYDOWN itself goes as the key, so
            // buttons see their space bar and lists their letters; other text as typed characters.
            if (press && vk && committed.GetLength() == 1 && committed[0] == CharacterOf(vk, event->state)) {
                WM().KeyInput(WM_KEYDOWN, vk, 1);
            } else {
                for (int i = 0; i < committed.GetLength(); ++i) WM().CharInput(committed[i]);
                if (!press && vk && committed.IsEmpty() && (WM().KeyState(static_cast<int>(vk)) & 0x8000))
                    WM().KeyInput(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
            }
            m_host.AfterInput();
            return true;
        }
    }
    if (!vk) return false;
    const bool sys = alt && vk != VK_MENU && !ctrl;
    if (press) WM().KeyInput(sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1);
    else WM().KeyInput(sys ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    m_host.AfterInput();
    return true;
}

}  // namespace qv
