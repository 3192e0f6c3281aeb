/*
 * Asks the X server directly for two window-manager properties of a GTK window: its maximised
 * state and its frame extents. Each call traps X errors around XGetWindowProperty, so a window
 * that is gone yields a failed read instead of an error. The type and format are checked before
 * the data is read, and the data is freed with XFree.
 */
#include "platform/host/live/DesktopState.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qv {

bool IsMaximizedOnDesktop(GdkWindow* gw) {
    if (!gw) return false;
    // Off X11 there is no property to read, so the GDK state flags are the answer.
    if (!GDK_IS_X11_WINDOW(gw)) return (gdk_window_get_state(gw) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    GdkDisplay* gd = gdk_window_get_display(gw);
    Display* display = GDK_DISPLAY_XDISPLAY(gd);
    const Atom state = gdk_x11_get_xatom_by_name_for_display(gd, "_NET_WM_STATE");
    const Atom vert = gdk_x11_get_xatom_by_name_for_display(gd, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom horz = gdk_x11_get_xatom_by_name_for_display(gd, "_NET_WM_STATE_MAXIMIZED_HORZ");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    gdk_x11_display_error_trap_push(gd);
    const int rc = XGetWindowProperty(display, GDK_WINDOW_XID(gw), state, 0, 64, False, XA_ATOM, &type, &format,
                                      &count, &after, &data);
    gdk_x11_display_error_trap_pop_ignored(gd);
    bool v = false, h = false;
    if (rc == Success && data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            v = v || atoms[i] == vert;
            h = h || atoms[i] == horz;
        }
    }
    if (data) XFree(data);
    // The window counts as maximised only when both the vertical and the horizontal atoms are
    // listed; one alone gives false.
    return v && h;
}

bool DesktopFrameExtents(GdkWindow* gw, int* left, int* right, int* top, int* bottom) {
    if (!gw || !GDK_IS_X11_WINDOW(gw)) return false;
    GdkDisplay* gd = gdk_window_get_display(gw);
    const Atom extents = gdk_x11_get_xatom_by_name_for_display(gd, "_NET_FRAME_EXTENTS");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    gdk_x11_display_error_trap_push(gd);
    const int rc = XGetWindowProperty(GDK_DISPLAY_XDISPLAY(gd), GDK_WINDOW_XID(gw), extents, 0, 4, False, XA_CARDINAL,
                                      &type, &format, &count, &after, &data);
    gdk_x11_display_error_trap_pop_ignored(gd);
    const bool ok = rc == Success && data && type == XA_CARDINAL && format == 32 && count == 4;
    if (ok) {
        // Xlib hands format-32 data back as longs, in the order left, right, top, bottom. On
        // failure the outputs are left untouched.
        const long* v = reinterpret_cast<const long*>(data);
        *left = static_cast<int>(v[0]);
        *right = static_cast<int>(v[1]);
        *top = static_cast<int>(v[2]);
        *bottom = static_cast<int>(v[3]);
    }
    if (data) XFree(data);
    return ok;
}

}  // namespace qv
