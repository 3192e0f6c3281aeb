#include "platform/host/live/LiveHost.h"

#include "platform/controls/CFileDialog.h"
#include "platform/gdi/ImageLoad.h"
#include "platform/win/HostChoice.h"
#include "platform/host/live/LiveWebViewGtk.h"
#include "platform/host/live/NativeWindow.h"
#include "platform/sys/PathResolve.h"
#include "platform/win/WindowManager.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace qv {

namespace {

WindowManager& WM() { return WindowManager::Get(); }

LiveHost*& CurrentSlot() {
    static LiveHost* current = nullptr;
    return current;
}

void OnCommit(GtkIMContext*, const gchar* text, gpointer data) { static_cast<LiveHost*>(data)->Commit(text); }

gboolean OnBlink(gpointer) {
    // The caret blinks by the clock; its window is shown again at every half of the blink.
    auto& caret = WM().CaretState();
    if (Window* w = WM().FindLive(caret.hwnd)) {
        while (w->parent) w = w->parent;
        if (LiveHost* host = LiveHost::Current())
            if (NativeWindow* n = host->NativeOf(w->handle)) gtk_widget_queue_draw(n->Widget());
    }
    return G_SOURCE_CONTINUE;
}

gboolean OnDeadline(gpointer data) {
    *static_cast<guint*>(data) = 0;
    return G_SOURCE_REMOVE;
}

// Standard cursors are tokens (their resource numbers); the desktop has them by name.
const char* CursorName(HCURSOR cursor) {
    switch (static_cast<unsigned>(reinterpret_cast<uintptr_t>(cursor))) {
    case 32513: return "text";
    case 32514: return "wait";
    case 32515: return "crosshair";
    case 32642: return "nwse-resize";
    case 32643: return "nesw-resize";
    case 32644: return "ew-resize";
    case 32645: return "ns-resize";
    case 32646: return "move";
    case 32648: return "not-allowed";
    case 32649: return "pointer";
    case 32650: return "progress";
    default: return "default";
    }
}

std::unique_ptr<Host> MakeLiveHost() { return LiveHost::Create(); }

// Linking the live host into an executable is what makes it available to the host choice.
struct Registrar {
    Registrar() { SetLiveHostFactory(&MakeLiveHost); }
} registrar;

}  // namespace

LiveHost* LiveHost::Current() { return CurrentSlot(); }

std::unique_ptr<Host> LiveHost::Create() {
    // Our windows place themselves (popups beside their controls, dialogs where the program puts
    // them), which X11 allows and Wayland does not: on a Wayland desktop GTK goes through XWayland.
    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    std::unique_ptr<LiveHost> host(new LiveHost());
    return host;
}

LiveHost::LiveHost() {
    CurrentSlot() = this;
    m_im = gtk_im_multicontext_new();
    // Our edits draw no composition text of their own: the input method shows it in its window.
    gtk_im_context_set_use_preedit(m_im, FALSE);
    g_signal_connect(m_im, "commit", G_CALLBACK(OnCommit), this);
    m_blinkSource = g_timeout_add(WM().m_caretBlink ? WM().m_caretBlink : 530, OnBlink, nullptr);
    InstallLiveWebViews();
}

LiveHost::~LiveHost() {
    if (m_blinkSource) g_source_remove(m_blinkSource);
    m_windows.clear();
    g_signal_handlers_disconnect_by_data(m_im, this);
    g_object_unref(m_im);
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

ULONGLONG LiveHost::Now() { return static_cast<ULONGLONG>(g_get_monotonic_time() / 1000); }

bool LiveHost::WaitForInput(ULONGLONG deadline) {
    Sweep();
    if (WM().HasPending()) return true;
    guint source = 0;
    if (deadline != std::numeric_limits<ULONGLONG>::max()) {
        ULONGLONG now = Now();
        if (deadline <= now) {
            // Due already: the desktop's events still get their turn, so that a clock that keeps
            // falling due never starves the screen.
            g_main_context_iteration(nullptr, FALSE);
            return true;
        }
        ULONGLONG wait = deadline - now;
        source = g_timeout_add(static_cast<guint>(std::min<ULONGLONG>(wait, 1u << 30)), OnDeadline, &source);
    }
    g_main_context_iteration(nullptr, TRUE);
    if (source) g_source_remove(source);
    // A person may always give input: the loop never ends for want of it.
    return true;
}

void LiveHost::Wake() { g_main_context_wakeup(nullptr); }

void LiveHost::PollInput() {
    Sweep();
    // Bounded: a desktop that keeps sending events never holds the peeking loop.
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

NativeWindow* LiveHost::NativeOfOwner(HWND owner) {
    Window* w = WM().FindLive(owner);
    while (w && w->parent) w = w->parent;
    return w ? NativeOf(w->handle) : nullptr;
}

void LiveHost::SettleBeforeChooser() {
    // A chooser is mostly opened from a menu command, while the menu's window is gone on our
    // side but still on the screen: it goes first, so that it is not drawn over the chooser.
    Sweep();
    for (auto& [hwnd, native] : m_windows) {
        Window* w = WM().FindLive(hwnd);
        if (!w || !(w->style & WS_VISIBLE)) native->Hide();
    }
    gdk_display_flush(gdk_display_get_default());
}

bool LiveHost::ChooseFiles(const FileDialogRequest& request, std::vector<CString>& paths) {
    SettleBeforeChooser();
    NativeWindow* owner = NativeOfOwner(request.owner);
    const bool save = !request.open;
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        request.title.IsEmpty() ? (save ? "另存为" : "打开") : request.title.ToUtf8().c_str(),
        owner ? GTK_WINDOW(owner->Widget()) : nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        save ? "保存(_S)" : "打开(_O)", "取消(_C)");
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_select_multiple(fc, !save && (request.flags & OFN_ALLOWMULTISELECT) != 0);
    gtk_file_chooser_set_do_overwrite_confirmation(fc, save && (request.flags & OFN_OVERWRITEPROMPT) != 0);
    if (!request.initialFolder.IsEmpty()) {
        std::string folder = ResolvePath(request.initialFolder);
        gtk_file_chooser_set_current_folder(fc, folder.c_str());
    }
    if (!request.fileName.IsEmpty()) {
        // A name with a folder in it selects that file; a bare name is proposed for saving.
        CString name = request.fileName;
        if (name.FindOneOf(u"\\/") >= 0) {
            std::string path = ResolvePath(name);
            if (save) gtk_file_chooser_set_filename(fc, path.c_str());
            else gtk_file_chooser_select_filename(fc, path.c_str());
        } else if (save) {
            gtk_file_chooser_set_current_name(fc, name.ToUtf8().c_str());
        }
    }
    // "描述|*.xls;*.xlsx|..." pairs; the index counts from 1.
    std::vector<GtkFileFilter*> filters;
    for (int pos = 0, index = 1;; ++index) {
        CString label = request.filter.Tokenize(u"|", pos);
        if (label.IsEmpty() || pos < 0) break;
        CString patterns = request.filter.Tokenize(u"|", pos);
        if (patterns.IsEmpty()) break;
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, label.ToUtf8().c_str());
        for (int p = 0;;) {
            CString pattern = patterns.Tokenize(u";", p);
            if (pattern.IsEmpty()) break;
            pattern.Trim();
            // The program's patterns were written for a file system that ignores case.
            CString folded;
            for (int i = 0; i < pattern.GetLength(); ++i) {
                char16_t c = pattern[i];
                char16_t lo = (c >= u'A' && c <= u'Z') ? c + 32 : c;
                char16_t up = (c >= u'a' && c <= u'z') ? c - 32 : c;
                if (lo != up) folded += CString(u"[") + lo + up + u"]";
                else folded += c;
            }
            gtk_file_filter_add_pattern(filter, folded.ToUtf8().c_str());
        }
        gtk_file_chooser_add_filter(fc, filter);
        filters.push_back(filter);
        if (index == request.filterIndex) gtk_file_chooser_set_filter(fc, filter);
    }
    const bool chosen = gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT;
    if (chosen) {
        GSList* names = gtk_file_chooser_get_filenames(fc);
        for (GSList* n = names; n; n = n->next) {
            CString path = FromNativePath(static_cast<const char*>(n->data));
            // A name typed without its extension gets the default one, as on Windows.
            if (save && !request.defaultExtension.IsEmpty()) {
                int slash = path.ReverseFind(u'/');
                if (path.Mid(slash + 1).Find(u'.') < 0) path += u"." + request.defaultExtension;
            }
            paths.push_back(path);
            g_free(n->data);
        }
        g_slist_free(names);
    }
    g_object_unref(chooser);
    return chosen && !paths.empty();
}

bool LiveHost::ChooseFolder(const FolderDialogRequest& request, CString& folder) {
    SettleBeforeChooser();
    NativeWindow* owner = NativeOfOwner(request.owner);
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        request.title.IsEmpty() ? "选择文件夹" : request.title.ToUtf8().c_str(), owner ? GTK_WINDOW(owner->Widget()) : nullptr,
        GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "选择(_S)", "取消(_C)");
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    if (!request.initialFolder.IsEmpty()) {
        std::string start = ResolvePath(request.initialFolder);
        gtk_file_chooser_set_filename(fc, start.c_str());
    }
    bool chosen = gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT;
    if (chosen) {
        gchar* name = gtk_file_chooser_get_filename(fc);
        chosen = name != nullptr;
        if (name) folder = FromNativePath(name);
        g_free(name);
    }
    g_object_unref(chooser);
    return chosen;
}

void LiveHost::SetClipboardText(const CString& text) {
    std::string utf8 = text.ToUtf8();
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(), static_cast<gint>(utf8.size()));
    gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

bool LiveHost::GetClipboardText(CString& text) {
    gchar* utf8 = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (!utf8) return false;
    text = CString::FromUtf8(utf8);
    g_free(utf8);
    return true;
}

void LiveHost::ClearClipboard() { gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)); }

CRect LiveHost::ScreenRect() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return CRect(0, 0, 1440, 900);
    GdkRectangle r;
    gdk_monitor_get_geometry(monitor, &r);
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect LiveHost::WorkArea() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return ScreenRect();
    GdkRectangle r;
    gdk_monitor_get_workarea(monitor, &r);
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

NativeWindow* LiveHost::NativeOf(HWND topLevel) {
    auto it = m_windows.find(topLevel);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void LiveHost::TopLevelChanged(HWND hwnd) {
    Window* w = WM().FindLive(hwnd);
    if (!w || w->parent) return;
    if (m_syncing) {
        // A change made while the native window is being brought in line: only the picture.
        if (NativeWindow* n = NativeOf(hwnd)) gtk_widget_queue_draw(n->Widget());
        return;
    }
    m_syncing = true;
    NativeWindow* native = NativeOf(hwnd);
    if (!native && (w->style & WS_VISIBLE)) {
        // The owner first, so the new window can stay above it.
        if (w->owner && !NativeOf(w->owner->handle) && (w->owner->style & WS_VISIBLE)) {
            m_syncing = false;
            TopLevelChanged(w->owner->handle);
            m_syncing = true;
        }
        native = (m_windows[hwnd] = std::make_unique<NativeWindow>(*this, hwnd)).get();
    }
    if (native) native->Sync();
    LiveWebViewGtk::PlaceAll();
    m_syncing = false;
}

void LiveHost::Sweep() {
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (!WM().FindLive(it->first)) {
            if (m_imWindow == it->second.get()) InputFocus(m_imWindow, false);
            if (m_cursorWindow == it->second.get()) m_cursorWindow = nullptr;
            if (m_grabWindow == it->second.get()) {
                gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
                m_grabWindow = nullptr;
            }
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    SyncCapture();
    SyncCaret();
}

void LiveHost::SyncActive() {
    // The window the program activates (a dialog that opened, its owner again once it closed)
    // gets the keyboard from the desktop.
    HWND active = WM().Active();
    if (active == m_presented) return;
    m_presented = active;
    if (NativeWindow* n = NativeOf(active))
        if (n->Shown() && !n->IsPopup()) gtk_window_present(GTK_WINDOW(n->Widget()));
}

void LiveHost::AfterInput() {
    SyncActive();
    SyncCursor();
    SyncCapture();
    SyncCaret();
}

void LiveHost::CursorChanged() {
    if (m_syncing) return;
    SyncCursor();
    gdk_display_flush(gdk_display_get_default());
}

void LiveHost::SyncCursor() {
    HCURSOR cursor = WM().CurrentCursor();
    HWND over = WM().Capture() ? WM().Capture() : WM().WindowFromPoint(WM().CursorPos());
    Window* w = WM().FindLive(over);
    while (w && w->parent) w = w->parent;
    NativeWindow* n = w ? NativeOf(w->handle) : nullptr;
    if (!n || (cursor == m_cursorShown && n == m_cursorWindow)) return;
    m_cursorShown = cursor;
    m_cursorWindow = n;
    GdkWindow* gw = gtk_widget_get_window(n->Widget());
    if (!gw) return;
    GdkCursor* c = nullptr;
    int cx = 0, cy = 0, hotX = 0, hotY = 0;
    std::vector<std::uint32_t> pixels;
    if (GetIconPixels(cursor, &cx, &cy, &pixels) && GetCursorHotSpot(cursor, &hotX, &hotY) && cx > 0 && cy > 0) {
        // A cursor the program draws itself (the ticker's hand).
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, cx, cy, cx * 4);
        if (GdkPixbuf* picture = gdk_pixbuf_get_from_surface(s, 0, 0, cx, cy)) {
            c = gdk_cursor_new_from_pixbuf(gdk_window_get_display(gw), picture, hotX, hotY);
            g_object_unref(picture);
        }
        cairo_surface_destroy(s);
    }
    if (!c) c = gdk_cursor_new_from_name(gdk_window_get_display(gw), CursorName(cursor));
    gdk_window_set_cursor(gw, c);
    if (c) g_object_unref(c);
}

void LiveHost::SyncCapture() {
    // A capture held without a button (menus, combo lists) still gets the pointer outside our
    // windows: the native window of the capturing window grabs it for as long as the capture lasts.
    Window* w = WM().FindLive(WM().Capture());
    while (w && w->parent) w = w->parent;
    NativeWindow* want = w ? NativeOf(w->handle) : nullptr;
    if (want == m_grabWindow) return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (m_grabWindow) gdk_seat_ungrab(seat);
    m_grabWindow = nullptr;
    if (!want) return;
    GdkWindow* gw = gtk_widget_get_window(want->Widget());
    if (gw && gdk_window_is_visible(gw) &&
        gdk_seat_grab(seat, gw, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS)
        m_grabWindow = want;
}

void LiveHost::SyncCaret() {
    if (!m_imWindow) return;
    auto& caret = WM().CaretState();
    Window* w = WM().FindLive(caret.hwnd);
    if (!w) return;
    CPoint screen = WM().ClientOriginOnScreen(w) + caret.pos;
    CPoint origin = m_imWindow->ContentOrigin();
    GdkRectangle r{screen.x - origin.x, screen.y - origin.y, std::max(1, caret.size.cx), std::max(1, caret.size.cy)};
    gtk_im_context_set_cursor_location(m_im, &r);
}

void LiveHost::InputFocus(NativeWindow* window, bool in) {
    if (in) {
        if (m_imWindow != window) {
            if (m_imWindow) gtk_im_context_focus_out(m_im);
            m_imWindow = window;
            gtk_im_context_set_client_window(m_im, gtk_widget_get_window(window->Widget()));
        }
        gtk_im_context_focus_in(m_im);
    } else if (m_imWindow == window) {
        gtk_im_context_focus_out(m_im);
        gtk_im_context_set_client_window(m_im, nullptr);
        m_imWindow = nullptr;
    }
}

bool LiveHost::FilterKey(GdkEventKey* event, CString* committed) {
    m_filtering = true;
    m_committed.Empty();
    bool taken = gtk_im_context_filter_keypress(m_im, event) != FALSE;
    m_filtering = false;
    if (committed) *committed = m_committed;
    m_committed.Empty();
    return taken;
}

void LiveHost::Commit(const char* utf8) {
    CString text = CString::FromUtf8(utf8 ? utf8 : "");
    if (m_filtering) {
        m_committed += text;
        return;
    }
    for (int i = 0; i < text.GetLength(); ++i) WM().CharInput(text[i]);
    AfterInput();
}

}  // namespace qv
