// CDlgPic: the popup viewer (CPopupViewer) of a picture file, stretched over the window; a click
// offers "SaveAs" (a JPEG copy).
#pragma once

#include "platform/controls/CStatic.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ui/CPopupViewer.h"

class CDlgPic : public CPopupViewer {
    DECLARE_DYNAMIC(CDlgPic)

public:
    explicit CDlgPic(CWnd* pParent = nullptr);
    ~CDlgPic() override;

    CStatic m_picture;
    Gdiplus::Image* m_pImage = nullptr;
    BOOL m_bSaveDialogOpen = FALSE;

    // Saves the picture as a JPEG file of quality 100 under the path, with ".jpg" made its only
    // (lower-case) extension; the path actually written.
    CString SaveJpeg(CString path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    CWnd* ViewControl() override { return &m_picture; }
    void OnViewSized() override;
    // The save dialog takes the activation; the popup stays for it.
    BOOL KeepOpenWhenInactive() override { return m_bSaveDialogOpen; }

    afx_msg void OnPaint();
    afx_msg void OnSaveAs();
    afx_msg void OnClickPicture();
    DECLARE_MESSAGE_MAP()
};
