// The program's wrapper of the web browser control: a CWnd bound to the control's window (by
// DDX_Control on a dialog's control, or made by Create) with the automation members the program
// calls. Navigation is complete when Navigate returns.
#pragma once

#include "platform/base/Guid.h"
#include "platform/controls/COleDispatchException.h"
#include "platform/controls/MsHtml.h"
#include "platform/db/ComVariant.h"
#include "platform/win/CWnd.h"

namespace qv {
class WebBrowser;
}

class CWebBrowser2 : public CWnd {
    DECLARE_DYNAMIC(CWebBrowser2)

public:
    // Registers the control's window class, so that a dialog template can make the control.
    CWebBrowser2();

    // {8856F961-340A-11D0-A96B-00C04FD705A2}
    static CLSID GetClsid();
    // Makes the control as a child of the parent (the class name argument is ignored: the control
    // has one class).
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID param = nullptr) override;

    // Shows a Windows path, a file:// URL or an http(s) address. The flags, target frame, POST data
    // and headers are not used: every navigation is a plain GET in this window.
    void Navigate(LPCTSTR url, const _variant_t* flags = nullptr, const _variant_t* targetFrameName = nullptr,
                  const _variant_t* postData = nullptr, const _variant_t* headers = nullptr);
    // Shows the previous page; throws COleDispatchException* when there is none.
    void GoBack();
    void Refresh();
    CString GetLocationURL() const;
    // The document shown, AddRef'ed (the caller releases it); query it for IHTMLDocument2. Null
    // while nothing or a PDF document is shown.
    LPDISPATCH GetDocument() const;
    HRESULT get_Document(IDispatch** document) const;
    void SetResizable(BOOL resizable);
    BOOL GetResizable() const;
    HRESULT put_Resizable(VARIANT_BOOL resizable);
    HRESULT get_Resizable(VARIANT_BOOL* resizable) const;
    // Navigation completes within Navigate: never busy, always complete (READYSTATE_COMPLETE).
    BOOL GetBusy() const { return FALSE; }
    long GetReadyState() const { return 4; }

    // The control behind the window (null before the window exists).
    qv::WebBrowser* GetControl() const;
};
