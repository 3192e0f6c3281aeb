// The document object the web browser control hands out for the page it shows: a snapshot of the
// page (address, title, body) behind the IHTMLDocument2 interface, with its body element. It lives
// as long as someone holds a reference, independently of the control.
#pragma once

#include "platform/base/CString.h"
#include "platform/controls/MsHtml.h"

namespace qv {

struct HtmlDocumentSnapshot {
    CString url;
    CString title;
    CString bodyHtml;   // the body element's outer HTML
    CString innerHtml;
    CString text;       // the visible text
};

// A new document object with one reference, owned by the caller.
IHTMLDocument2* CreateHtmlDocumentObject(const HtmlDocumentSnapshot& snapshot);

}  // namespace qv
