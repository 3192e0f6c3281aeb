// The page of catalogue nodes of types 3, 5 and 14: one document named by a Folder row (a PDF
// file, a web page or any address the browser control shows) under the row's name, with the back
// buttons and one or two details buttons that open catalogue rows. A PDF document is read a page
// at a time: previous and next page, the page number, and its pages fitted to the width of the
// page or shown whole.
#pragma once

#include "browser/pages/CContentPage.h"
#include "browser/pages/CFolderRecord.h"
#include "platform/Afx.h"
#include "platform/controls/CToolTipCtrl.h"
#include "platform/controls/CWebBrowser2.h"
#include "ui/CGdipButtonEx.h"

class CDlgSubPdf : public CContentPage {
    DECLARE_DYNAMIC(CDlgSubPdf)

public:
    CDlgSubPdf(CWnd* pParent = nullptr);
    ~CDlgSubPdf() override;

    CGdipButtonEx m_btnBack;
    CGdipButtonEx m_btnBrowserBack;
    CString m_strTitle;
    CWebBrowser2 m_browser;
    // The Folder row that names the document (the node's Link); filled by the dispatcher.
    int m_nDocumentID = -1;
    // The node's own id; filled by the dispatcher.
    int m_nNodeID = -1;
    // The document row and a second row, owned; null when missing.
    CFolderRecord* m_pRecord = nullptr;
    CFolderRecord* m_pRecord2 = nullptr;
    // The window that handed the node over; null from the navigation pane.
    CWnd* m_pOwner = nullptr;
    CToolTipCtrl m_toolTip;

    // Whether the page reads a PDF document page by page (the page bar is shown).
    BOOL IsPdfShown() const;
    // The text of the page bar's page number: "第 n / m 页".
    CString PageText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnDestroy();
    void OnPageResized(int cx, int cy) override;
    afx_msg void OnBack();
    afx_msg void OnBrowserBack();
    afx_msg void OnDetails();
    afx_msg void OnDetails2();
    afx_msg void OnPrevPage();
    afx_msg void OnNextPage();
    afx_msg void OnFitWidth();
    afx_msg void OnFitPage();
    afx_msg void OnBrowserPageChanged();
    DECLARE_MESSAGE_MAP()

private:
    // The resize rules, with the page bar shown or its row given to the browser.
    void LayOut(BOOL pageBar);
    void ShowDocument();
    void UpdatePageBar();
    void FreeRecords();

    BOOL m_bPageBar = FALSE;
};
