// X helpers for the live tests, beside xdotool:
//   qv-xtool close <window-id>       asks the window to close as a desktop's close box does
//                                    (WM_DELETE_WINDOW), which xdotool cannot do without a desktop
//   qv-xtool shot <out.png> [x y w h] the screen (or a part of it) as PNG
//   qv-xtool pixel <x> <y>           the colour at a screen point, as RRGGBB
//   qv-xtool maximize <window-id> 1|0  asks the desktop to maximise the window or give back its
//                                    normal size, as its frame's button does (_NET_WM_STATE)
//   qv-xtool maximized <window-id>   prints 1 when the desktop has the window maximised, else 0
//   qv-xtool geometry <window-id>    the window's content on the screen: "X,Y WxH" (xdotool's
//                                    getwindowgeometry counts a desktop's frame into the place)
//   qv-xtool frame <window-id>       the window with the desktop's frame around it: "X,Y WxH"
//   qv-xtool wm                      waits (bounded) until a window manager runs; fails without one
//   qv-xtool changed <a.png> <b.png> <x> <y> <w> <h>
//                                    how many pixels of the rectangle differ between two shots
//   qv-xtool cursor                  the pointer's cursor as the screen shows it: its name (or
//                                    "-") and a hash of its picture, "NAME HASH"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>
#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

namespace {

int Close(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return 0;
}

int Maximize(Display* d, Window w, bool on) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;  // a normal application's request
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    return 0;
}

// Atoms of a window's (or the root's) property of type ATOM or WINDOW.
std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom wanted) {
    std::vector<unsigned long> out;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, wanted, &type, &format, &count, &after,
                           &data) == Success && data && format == 32) {
        const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
        out.assign(v, v + count);
    }
    if (data) XFree(data);
    return out;
}

int Maximized(Display* d, Window w) {
    const auto state = Property(d, w, "_NET_WM_STATE", XA_ATOM);
    const Atom v = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom h = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const bool max = std::find(state.begin(), state.end(), v) != state.end() &&
                     std::find(state.begin(), state.end(), h) != state.end();
    std::printf("%d\n", max ? 1 : 0);
    return 0;
}

int Geometry(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a)) return 1;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    std::printf("%d,%d %dx%d\n", x, y, a.width, a.height);
    return 0;
}

int Frame(Display* d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a)) return 1;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    const auto e = Property(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);  // left, right, top, bottom
    if (e.size() != 4) return 1;
    std::printf("%ld,%ld %ldx%ld\n", x - static_cast<long>(e[0]), y - static_cast<long>(e[2]),
                a.width + static_cast<long>(e[0] + e[1]), a.height + static_cast<long>(e[2] + e[3]));
    return 0;
}

int WaitForWindowManager(Display* d) {
    for (int i = 0; i < 200; ++i) {
        if (!Property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) return 0;
        usleep(50000);
    }
    return 1;
}

GdkPixbuf* WholeScreen() {
    GdkWindow* root = gdk_get_default_root_window();
    return gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
}

int Changed(char** argv) {
    GdkPixbuf* a = gdk_pixbuf_new_from_file(argv[2], nullptr);
    GdkPixbuf* b = gdk_pixbuf_new_from_file(argv[3], nullptr);
    if (!a || !b) return 1;
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), w = std::atoi(argv[6]), h = std::atoi(argv[7]);
    long changed = 0;
    for (int y = std::max(0, y0); y < y0 + h; ++y) {
        if (y >= gdk_pixbuf_get_height(a) || y >= gdk_pixbuf_get_height(b)) break;
        for (int x = std::max(0, x0); x < x0 + w; ++x) {
            if (x >= gdk_pixbuf_get_width(a) || x >= gdk_pixbuf_get_width(b)) break;
            const guchar* p = gdk_pixbuf_get_pixels(a) + y * gdk_pixbuf_get_rowstride(a) + x * gdk_pixbuf_get_n_channels(a);
            const guchar* q = gdk_pixbuf_get_pixels(b) + y * gdk_pixbuf_get_rowstride(b) + x * gdk_pixbuf_get_n_channels(b);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++changed;
        }
    }
    std::printf("%ld\n", changed);
    g_object_unref(a);
    g_object_unref(b);
    return 0;
}

int PointerCursor(Display* d) {
    int event = 0, error = 0;
    if (!XFixesQueryExtension(d, &event, &error)) return 1;
    XFixesCursorImage* c = XFixesGetCursorImage(d);
    if (!c) return 1;
    unsigned long long h = 1469598103934665603ull;  // FNV-1a over the pixels
    for (long i = 0; i < static_cast<long>(c->width) * c->height; ++i)
        h = (h ^ static_cast<unsigned long long>(c->pixels[i])) * 1099511628211ull;
    std::printf("%s %016llx\n", c->name && *c->name ? c->name : "-", h);
    XFree(c);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc < 3 && std::strcmp(argv[1], "wm") != 0 && std::strcmp(argv[1], "cursor") != 0)) {
        std::fprintf(stderr, "usage: qv-xtool close <id> | shot <out.png> | pixel <x> <y>\n");
        return 2;
    }
    if (std::strcmp(argv[1], "maximize") == 0 || std::strcmp(argv[1], "maximized") == 0 ||
        std::strcmp(argv[1], "wm") == 0 || std::strcmp(argv[1], "geometry") == 0 ||
        std::strcmp(argv[1], "frame") == 0 || std::strcmp(argv[1], "cursor") == 0) {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return 1;
        int rc = 2;
        if (argv[1][0] == 'w') rc = WaitForWindowManager(d);
        else if (argv[1][0] == 'c') rc = PointerCursor(d);
        else if (argv[1][0] == 'f') rc = Frame(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        else if (argv[1][0] == 'g') rc = Geometry(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        else if (std::strcmp(argv[1], "maximized") == 0) rc = Maximized(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        else if (argc >= 4) rc = Maximize(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]) != 0);
        XCloseDisplay(d);
        return rc;
    }
    if (std::strcmp(argv[1], "close") == 0) {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return 1;
        int rc = Close(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        XCloseDisplay(d);
        return rc;
    }
    if (std::strcmp(argv[1], "changed") == 0 && argc >= 8) return Changed(argv);
    if (!gdk_init_check(&argc, &argv)) return 1;
    GdkPixbuf* shot = WholeScreen();
    if (!shot) return 1;
    int rc = 0;
    if (std::strcmp(argv[1], "shot") == 0) {
        GdkPixbuf* part = shot;
        if (argc >= 7) {
            const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
            const int w = std::min(std::atoi(argv[5]), gdk_pixbuf_get_width(shot) - x);
            const int h = std::min(std::atoi(argv[6]), gdk_pixbuf_get_height(shot) - y);
            if (x < 0 || y < 0 || w <= 0 || h <= 0) return 1;
            part = gdk_pixbuf_new_subpixbuf(shot, x, y, w, h);
        }
        rc = gdk_pixbuf_save(part, argv[2], "png", nullptr, nullptr) ? 0 : 1;
        if (part != shot) g_object_unref(part);
    } else if (std::strcmp(argv[1], "pixel") == 0 && argc >= 4) {
        int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        if (x < 0 || y < 0 || x >= gdk_pixbuf_get_width(shot) || y >= gdk_pixbuf_get_height(shot)) {
            rc = 1;
        } else {
            const guchar* p = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
            std::printf("%02X%02X%02X\n", p[0], p[1], p[2]);
        }
    } else {
        rc = 2;
    }
    g_object_unref(shot);
    return rc;
}
