/*
 * Forwards each automation member to the qv::WebBrowser found from the window handle. Before the
 * window exists there is no control and the members fall back: getters give an empty string, null
 * or FALSE, the HRESULT members give E_FAIL or S_FALSE, Navigate, Refresh and SetResizable do
 * nothing, and GoBack throws.
 */
#include "platform/controls/CWebBrowser2.h"

#include "platform/controls/WebBrowser.h"

IMPLEMENT_DYNAMIC(CWebBrowser2, CWnd)

namespace {
// The automation error of going back past the first page (E_FAIL).
constexpr HRESULT kNoPreviousPage = static_cast<HRESULT>(0x80004005u);
}

// Create calls it again, so a control made either from a template or by Create finds its class
// registered.
CWebBrowser2::CWebBrowser2() { qv::RegisterWebBrowserClass(); }

CLSID CWebBrowser2::GetClsid() {
    return CLSID{0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
}

BOOL CWebBrowser2::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          LPVOID param) {
    qv::RegisterWebBrowserClass();
    // WS_CHILD is added whatever style holds, so the control is always a child of parent.
    return CWnd::Create(qv::kWebBrowserClassName, windowName, style | WS_CHILD, rect, parent, id, param);
}

qv::WebBrowser* CWebBrowser2::GetControl() const { return qv::WebBrowser::FromHandle(m_hWnd); }

void CWebBrowser2::Navigate(LPCTSTR url, const _variant_t*, const _variant_t*, const _variant_t*, const _variant_t*) {
    // A null url navigates to an empty string.
    if (qv::WebBrowser* b = GetControl()) b->Navigate(CString(url ? url : u""));
}

void CWebBrowser2::GoBack() {
    qv::WebBrowser* b = GetControl();
    // Thrown as a pointer made with new, both when there is no control and when it has no page to
    // go back to.
    if (!b || !b->GoBack()) throw new COleDispatchException(CString(u"Unspecified error"), kNoPreviousPage);
}

void CWebBrowser2::Refresh() {
    if (qv::WebBrowser* b = GetControl()) b->Refresh();
}

CString CWebBrowser2::GetLocationURL() const {
    qv::WebBrowser* b = GetControl();
    return b ? b->GetLocationURL() : CString();
}

LPDISPATCH CWebBrowser2::GetDocument() const {
    qv::WebBrowser* b = GetControl();
    return b ? b->CreateDocument() : nullptr;
}

HRESULT CWebBrowser2::get_Document(IDispatch** document) const {
    if (!document) return E_POINTER;
    *document = GetDocument();
    // S_FALSE with a null document when nothing can be given; E_POINTER for a null out-parameter.
    return *document ? S_OK : S_FALSE;
}

void CWebBrowser2::SetResizable(BOOL resizable) {
    if (qv::WebBrowser* b = GetControl()) b->SetResizable(resizable ? TRUE : FALSE);
}

BOOL CWebBrowser2::GetResizable() const {
    qv::WebBrowser* b = GetControl();
    return b ? b->GetResizable() : FALSE;
}

HRESULT CWebBrowser2::put_Resizable(VARIANT_BOOL resizable) {
    qv::WebBrowser* b = GetControl();
    if (!b) return E_FAIL;
    // Any nonzero VARIANT_BOOL counts as TRUE, not only VARIANT_TRUE (-1).
    b->SetResizable(resizable ? TRUE : FALSE);
    return S_OK;
}

HRESULT CWebBrowser2::get_Resizable(VARIANT_BOOL* resizable) const {
    if (!resizable) return E_POINTER;
    qv::WebBrowser* b = GetControl();
    if (!b) return E_FAIL;
    *resizable = b->GetResizable() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
