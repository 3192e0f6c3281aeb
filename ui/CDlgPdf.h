// CDlgPdf: the popup viewer (CPopupViewer) of an HTML page or a PDF document, shown in the web
// browser control.
#pragma once

#include "platform/controls/CWebBrowser2.h"
#include "ui/CPopupViewer.h"

class CDlgPdf : public CPopupViewer {
    DECLARE_DYNAMIC(CDlgPdf)

public:
    explicit CDlgPdf(CWnd* pParent = nullptr);
    ~CDlgPdf() override;

    CWebBrowser2 m_browser;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    CWnd* ViewControl() override { return &m_browser; }
    void OnViewSized() override;

private:
    void ShowDocument();
};
