/*
 * Shows each web browser control as a WebKitGTK view on the fixed layer of the native window that
 * shows the control's top-level window. A static list of live views lets PlaceAll place every view
 * again; the constructor adds to it and the destructor removes from it. Load records the address
 * and whether it is a PDF, then Place moves the view between layers, moves, sizes, shows or hides
 * it, acting only where the cached geometry or visibility differs. Evaluate and GetBody make
 * WebKit's asynchronous script evaluation blocking by running the default GLib main context until
 * an answer comes or a time limit passes.
 */
#include "platform/host/live/LiveWebViewGtk.h"

#include "platform/controls/WebLoader.h"
#include "platform/host/live/LiveHost.h"
#include "platform/host/live/NativeWindow.h"
#include "platform/sys/PathResolve.h"
#include "platform/win/WindowManager.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// A function-local static, so the list exists before the first view registers; it holds pointers
// it does not own.
std::vector<LiveWebViewGtk*>& Views() {
    static std::vector<LiveWebViewGtk*> views;
    return views;
}

std::unique_ptr<LiveWebView> MakeView(HWND control) { return std::make_unique<LiveWebViewGtk>(control); }

// How long the program waits for the page to answer a question about itself (real time).
constexpr gint64 kAnswerWaitUs = 3 * G_USEC_PER_SEC;

// Non-file addresses reach WebKit unchanged as UTF-8; a file address becomes a file URI of its
// resolved path, or about:blank when resolving or converting fails.
std::string UriOf(const CString& url) {
    if (WebLoader::KindOf(url) != WebLoader::Kind::File) return url.ToUtf8();
    std::string native = ResolvePath(WebLoader::FilePathOf(url));
    if (native.empty()) return "about:blank";
    gchar* uri = g_filename_to_uri(native.c_str(), nullptr, nullptr);
    std::string result = uri ? uri : "about:blank";
    g_free(uri);
    return result;
}

// Query and fragment are cut before the case-blind test: "Doc.PDF?page=2" becomes "doc.pdf" and
// matches, while "a.pdf.html" does not.
bool IsPdfAddress(const CString& url) {
    CString lower = url;
    lower.MakeLower();
    int q = lower.FindOneOf(u"?#");
    if (q >= 0) lower = lower.Left(q);
    return lower.Right(4) == u".pdf";
}

// Lives on the heap: an answer that comes after the program stopped waiting frees it.
struct Answer {
    bool abandoned = false;
    bool done = false;
    bool ok = false;
    CString text;
};

// If Evaluate already gave up, this callback owns the Answer and frees it along with the result.
// Only a string result sets ok; any other value or an error still sets done, with ok false.
void OnEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (answer->abandoned) {
        if (value) g_object_unref(value);
        if (error) g_error_free(error);
        delete answer;
        return;
    }
    if (value) {
        if (jsc_value_is_string(value)) {
            gchar* s = jsc_value_to_string(value);
            answer->text = CString::FromUtf8(s ? s : "");
            answer->ok = true;
            g_free(s);
        }
        g_object_unref(value);
    }
    if (error) g_error_free(error);
    answer->done = true;
}

}  // namespace

void InstallLiveWebViews() { SetLiveWebViewFactory(&MakeView); }

LiveWebViewGtk::LiveWebViewGtk(HWND control) : m_control(control) {
    m_view = webkit_web_view_new();
    // Sinking the floating reference keeps the view alive while Place removes it from one layer
    // and puts it on another; the destructor drops this reference.
    g_object_ref_sink(m_view);
    Views().push_back(this);
    Place();
}

LiveWebViewGtk::~LiveWebViewGtk() {
    Views().erase(std::remove(Views().begin(), Views().end(), this), Views().end());
    if (m_layer) gtk_container_remove(GTK_CONTAINER(m_layer), m_view);
    g_object_unref(m_view);
}

void LiveWebViewGtk::PlaceAll() {
    for (LiveWebViewGtk* v : Views()) v->Place();
}

void LiveWebViewGtk::Load(const CString& url, bool reload) {
    m_pdf = IsPdfAddress(url);
    if (!m_pdf) {
        if (reload && url == m_url) webkit_web_view_reload(WEBKIT_WEB_VIEW(m_view));
        else webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_view), UriOf(url).c_str());
    }
    m_url = url;
    Place();
}

void LiveWebViewGtk::Place() {
    auto& wm = WindowManager::Get();
    Window* w = wm.FindLive(m_control);
    Window* top = w;
    while (top && top->parent) top = top->parent;
    LiveHost* host = LiveHost::Current();
    NativeWindow* native = host && top ? host->NativeOf(top->handle) : nullptr;
    GtkWidget* layer = native ? native->Layer() : nullptr;
    // A new layer resets the cached geometry to -1, so the next visible pass always moves and
    // sizes the view.
    if (layer != m_layer) {
        if (m_layer) gtk_container_remove(GTK_CONTAINER(m_layer), m_view);
        m_layer = layer;
        m_x = m_y = m_cx = m_cy = -1;
        m_visible = false;
        if (m_layer) gtk_fixed_put(GTK_FIXED(m_layer), m_view, 0, 0);
    }
    if (!m_layer) return;
    const bool visible = w && wm.IsVisible(w) && !m_pdf && !m_url.IsEmpty();
    if (visible) {
        // The whole control, its scroll bar included: the page scrolls itself in the view.
        CPoint at = wm.WindowOriginOnScreen(w) - native->ContentOrigin();
        int cx = w->rect.Width(), cy = w->rect.Height();
        if (at.x != m_x || at.y != m_y) gtk_fixed_move(GTK_FIXED(m_layer), m_view, at.x, at.y);
        if (cx != m_cx || cy != m_cy) gtk_widget_set_size_request(m_view, std::max(1, cx), std::max(1, cy));
        m_x = at.x, m_y = at.y, m_cx = cx, m_cy = cy;
    }
    if (visible != m_visible) {
        m_visible = visible;
        gtk_widget_set_visible(m_view, visible);
    }
}

bool LiveWebViewGtk::Evaluate(const char* script, CString* result) {
    auto* answer = new Answer;
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(m_view), script, -1, nullptr, nullptr, nullptr, OnEvaluated, answer);
    const gint64 until = g_get_monotonic_time() + kAnswerWaitUs;
    // The iteration does not block; with nothing dispatched it sleeps 1 ms. Any pending GTK event,
    // including input to the program, may be handled during the wait.
    while (!answer->done && g_get_monotonic_time() < until)
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    // After this point the Answer is freed by OnEvaluated, never here.
    if (!answer->done) {
        answer->abandoned = true;
        return false;
    }
    bool ok = answer->ok;
    if (ok && result) *result = answer->text;
    delete answer;
    return ok;
}

bool LiveWebViewGtk::GetBody(CString* outerHtml, CString* text) {
    if (m_pdf || m_url.IsEmpty()) return false;
    // While the page still loads, the program's question waits for it (bounded).
    const gint64 until = g_get_monotonic_time() + kAnswerWaitUs;
    // After the wait the page is read even if it is still loading.
    while (webkit_web_view_is_loading(WEBKIT_WEB_VIEW(m_view)) && g_get_monotonic_time() < until)
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    CString html, plain;
    // Each evaluation has its own three-second limit, and the outputs are written only when both
    // succeed.
    if (!Evaluate("document.body ? document.body.outerHTML : ''", &html)) return false;
    if (!Evaluate("document.body ? document.body.innerText : ''", &plain)) return false;
    if (outerHtml) *outerHtml = html;
    if (text) *text = plain;
    return true;
}

}  // namespace qv
