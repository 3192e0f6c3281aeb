// CPopupViewer: what the popup viewers (CDlgPdf, CDlgPic) share. A small popup near the pointer
// that shows one file in a control filling the window, keeps its size per caption, and goes away
// as soon as the user clicks elsewhere. It deletes itself once its window is gone, so the caller
// keeps no pointer: new, set m_strPath, Create, set the caption, show.
#pragma once

#include "platform/Afx.h"
#include "ui/CSizingDialog.h"

class CPopupViewer : public CSizingDialog {
    DECLARE_DYNAMIC(CPopupViewer)

public:
    CPopupViewer(UINT nIDTemplate, CWnd* pParent);

    CString m_strPath;  // the file shown, set before Create

protected:
    // The control that shows the file; it grows with the window.
    virtual CWnd* ViewControl() = 0;
    // After the window and its control were resized.
    virtual void OnViewSized() {}
    // While TRUE the popup stays open when it loses the activation.
    virtual BOOL KeepOpenWhenInactive() { return FALSE; }

    void PostNcDestroy() override;
    // Icon, UI texts, the control's sizing, the place at the pointer; the viewer shows its file after.
    BOOL OnInitDialog() override;

    afx_msg LRESULT OnPrivateQuery(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strSizeSection;  // where the popup's size is read and written
};
