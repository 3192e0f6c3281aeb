// The door for a real web view: a live host (on a display) may place a native web view over each
// web browser control. The control keeps its own history and headless model either way; it tells
// the live view what to show and asks it for the page as the page is now (scripts may change it).
// Without a factory installed (headless, tests) the control paints its own text model.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <memory>

namespace qv {

class LiveWebView {
public:
    virtual ~LiveWebView() = default;
    // Shows the address; `reload` when the user asked for the page again.
    virtual void Load(const CString& url, bool reload) = 0;
    // The control moved, changed size or visibility: the view follows its window.
    virtual void Place() = 0;
    // The body element's outer HTML and its visible text as the page shows them now; false while
    // the view cannot tell (the control then answers from its own model).
    virtual bool GetBody(CString* outerHtml, CString* text) = 0;
};

// Called once per control window after it is created; may return null (no live view for it).
using LiveWebViewFactory = std::unique_ptr<LiveWebView> (*)(HWND control);
void SetLiveWebViewFactory(LiveWebViewFactory factory);
LiveWebViewFactory GetLiveWebViewFactory();

}  // namespace qv
