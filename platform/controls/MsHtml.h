// The HTML document interfaces the program reads a web page through: the document, its body
// element, and the element's HTML and text.
#pragma once

#include "platform/controls/OleAutomation.h"

struct IHTMLElement : IDispatch {
    // "BODY" for the body element.
    virtual HRESULT get_tagName(BSTR* text) = 0;
    virtual HRESULT get_outerHTML(BSTR* text) = 0;
    virtual HRESULT get_innerHTML(BSTR* text) = 0;
    virtual HRESULT get_innerText(BSTR* text) = 0;
};

struct IHTMLDocument2 : IDispatch {
    // The body element, AddRef'ed; the caller releases it.
    virtual HRESULT get_body(IHTMLElement** body) = 0;
    virtual HRESULT get_title(BSTR* text) = 0;
    virtual HRESULT get_URL(BSTR* text) = 0;
};

extern const IID IID_IHTMLElement;
extern const IID IID_IHTMLDocument2;
