// CDlgPdf: a small popup near the pointer that shows an HTML page or a PDF document in the web
// browser control and goes away as soon as the user clicks elsewhere. It deletes itself once its
// window is gone, so the caller keeps no pointer: new, set m_strPath, Create, set the caption, show.
#pragma once

#include "platform/Afx.h"
#include "platform/controls/CWebBrowser2.h"
#include "ui/CSizingDialog.h"

class CDlgPdf : public CSizingDialog {
    DECLARE_DYNAMIC(CDlgPdf)

public:
    explicit CDlgPdf(CWnd* pParent = nullptr);
    ~CDlgPdf() override;

    CString m_strPath;  // the document, set before Create
    CWebBrowser2 m_browser;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;

    afx_msg LRESULT OnPrivateQuery(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    void ShowDocument();

    CString m_strSizeSection;  // where the popup's size is read and written
};
