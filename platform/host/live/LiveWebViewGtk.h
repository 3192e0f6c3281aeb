// The web browser control's live view: a WebKitGTK view placed over the control's rectangle in
// the native window of its top-level window. It follows the control's moves, sizes and
// visibility; PDF documents stay with the control's own rendering, so the view steps aside.
// Reading the page is asynchronous in WebKit; GetBody waits for the answer (bounded) so the
// program gets it at once, as it expects.
#pragma once

#include "platform/controls/LiveWebView.h"

struct _GtkWidget;

namespace qv {

class LiveWebViewGtk : public LiveWebView {
public:
    explicit LiveWebViewGtk(HWND control);
    ~LiveWebViewGtk() override;

    void Load(const CString& url, bool reload) override;
    void Place() override;
    bool GetBody(CString* outerHtml, CString* text) override;

    // Every live view follows again (a top-level window was shown, moved or painted).
    static void PlaceAll();

private:
    bool Evaluate(const char* script, CString* result);

    HWND m_control;
    _GtkWidget* m_view = nullptr;
    _GtkWidget* m_layer = nullptr;   // where the view is placed now
    CString m_url;
    bool m_pdf = false;
    int m_x = -1, m_y = -1, m_cx = -1, m_cy = -1;
    bool m_visible = false;
};

// Makes the web browser controls of this process use live views.
void InstallLiveWebViews();

}  // namespace qv
