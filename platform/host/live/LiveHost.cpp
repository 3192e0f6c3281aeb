#include "platform/host/live/LiveHost.h"

#include "platform/host/HostChoice.h"
#include "platform/host/live/LiveWebViewGtk.h"
#include "platform/host/live/NativeWindow.h"
#include "platform/win/WindowManager.h"

#include <gtk/gtk.h>

#include <limits>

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
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    std::unique_ptr<LiveHost> host(new LiveHost());
    return host;
}

LiveHost::LiveHost() {
    CurrentSlot() = this;
    m_im = gtk_im_multicontext_new();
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
        if (deadline <= now) return true;
        ULONGLONG wait = deadline - now;
        source = g_timeout_add(static_cast<guint>(std::min<ULONGLONG>(wait, 1u << 30)), OnDeadline, &source);
    }
    g_main_context_iteration(nullptr, TRUE);
    if (source) g_source_remove(source);
    // A person may always give input: the loop never ends for want of it.
    return true;
}

void LiveHost::Wake() { g_main_context_wakeup(nullptr); }

int LiveHost::ShowMessageBox(HWND owner, const CString& text, const CString& caption, UINT type) {
    GtkWindow* parent = nullptr;
    if (Window* w = WM().FindLive(owner)) {
        while (w->parent) w = w->parent;
        if (NativeWindow* n = NativeOf(w->handle)) parent = GTK_WINDOW(n->Widget());
    }
    GtkMessageType kind = GTK_MESSAGE_INFO;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: kind = GTK_MESSAGE_ERROR; break;
    case MB_ICONQUESTION: kind = GTK_MESSAGE_QUESTION; break;
    case MB_ICONEXCLAMATION: kind = GTK_MESSAGE_WARNING; break;
    default: break;
    }
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s", text.ToUtf8().c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.ToUtf8().c_str());
    struct Choice { const char* label; int id; };
    std::vector<Choice> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{"确定", IDOK}, {"取消", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{"中止(_A)", IDABORT}, {"重试(_R)", IDRETRY}, {"忽略(_I)", IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{"是(_Y)", IDYES}, {"否(_N)", IDNO}, {"取消", IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"是(_Y)", IDYES}, {"否(_N)", IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{"重试(_R)", IDRETRY}, {"取消", IDCANCEL}}; break;
    default: buttons = {{"确定", IDOK}}; break;
    }
    for (const Choice& c : buttons) gtk_dialog_add_button(GTK_DIALOG(box), c.label, c.id);
    int result = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    if (result < 0) {
        // Closed with its frame or Esc: the answer Windows gives, cancel where there is one.
        result = buttons.size() == 1 ? IDOK : IDCANCEL;
        for (const Choice& c : buttons)
            if (c.id == IDCANCEL) return IDCANCEL;
        if ((type & MB_TYPEMASK) == MB_YESNO) result = IDNO;
    }
    return result;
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

void LiveHost::AfterInput() {
    SyncCursor();
    SyncCapture();
    SyncCaret();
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
    GdkCursor* c = gdk_cursor_new_from_name(gdk_window_get_display(gw), CursorName(cursor));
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
