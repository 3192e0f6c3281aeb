// X helpers for the live tests, beside xdotool:
//   qv-xtool close <window-id>       asks the window to close as a desktop's close box does
//                                    (WM_DELETE_WINDOW), which xdotool cannot do without a desktop
//   qv-xtool shot <out.png>          the whole screen as PNG
//   qv-xtool pixel <x> <y>           the colour at a screen point, as RRGGBB
#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

GdkPixbuf* WholeScreen() {
    GdkWindow* root = gdk_get_default_root_window();
    return gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qv-xtool close <id> | shot <out.png> | pixel <x> <y>\n");
        return 2;
    }
    if (std::strcmp(argv[1], "close") == 0) {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return 1;
        int rc = Close(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        XCloseDisplay(d);
        return rc;
    }
    if (!gdk_init_check(&argc, &argv)) return 1;
    GdkPixbuf* shot = WholeScreen();
    if (!shot) return 1;
    int rc = 0;
    if (std::strcmp(argv[1], "shot") == 0) {
        rc = gdk_pixbuf_save(shot, argv[2], "png", nullptr, nullptr) ? 0 : 1;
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
