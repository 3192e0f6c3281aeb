// CDlgPic: a small popup near the pointer that shows a picture file stretched over the window,
// offers "SaveAs" (a JPEG copy) on a click, and goes away as soon as the user clicks elsewhere.
// It deletes itself once its window is gone: new, set m_strPath, Create, set the caption, show.
#pragma once

#include "platform/Afx.h"
#include "platform/controls/CStatic.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ui/CSizingDialog.h"

class CDlgPic : public CSizingDialog {
    DECLARE_DYNAMIC(CDlgPic)

public:
    explicit CDlgPic(CWnd* pParent = nullptr);
    ~CDlgPic() override;

    CStatic m_picture;
    Gdiplus::Image* m_pImage = nullptr;
    CString m_strPath;  // the picture, set before Create
    BOOL m_bSaveDialogOpen = FALSE;

    // Saves the picture as a JPEG file of quality 100 under the path, with ".jpg" made its only
    // (lower-case) extension; the path actually written.
    CString SaveJpeg(CString path);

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
    afx_msg void OnPaint();
    afx_msg void OnSaveAs();
    afx_msg void OnClickPicture();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strSizeSection;  // where the popup's size is read and written
};
