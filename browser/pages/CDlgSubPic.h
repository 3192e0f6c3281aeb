// The page of catalogue nodes of type 4: the picture of the node's first child row over the page,
// with that child's name as its title, the back button and up to two details buttons that open
// the first and the second child rows. A click on the picture offers "SaveAs", a JPEG copy.
#pragma once

#include "browser/pages/CContentPage.h"
#include "browser/pages/CFolderRecord.h"
#include "platform/Afx.h"
#include "platform/controls/CStatic.h"
#include "platform/gdiplus/Gdiplus.h"
#include "ui/CGdipButtonEx.h"

class CDlgSubPic : public CContentPage {
    DECLARE_DYNAMIC(CDlgSubPic)

public:
    CDlgSubPic(CWnd* pParent = nullptr);
    ~CDlgSubPic() override;

    CGdipButtonEx m_btnBack;
    CString m_strTitle;
    // The node; filled by the dispatcher before Create.
    int m_nFolderID = -1;
    // The window that handed the node over; null from the navigation pane.
    CWnd* m_pOwner = nullptr;
    // Owned; null until loaded.
    Gdiplus::Image* m_pImage = nullptr;
    // The first and the second child rows, owned; null when missing.
    CFolderRecord* m_pRecord = nullptr;
    CFolderRecord* m_pRecord2 = nullptr;
    CStatic m_picture;

    // The save dialog, then the JPEG copy.
    afx_msg void OnSaveAs();
    // Where the picture is drawn inside the picture static: its proportions kept.
    CRect PictureRect() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnBack();
    afx_msg void OnDestroy();
    void OnPageResized(int cx, int cy) override;
    afx_msg void OnPaint();
    afx_msg void OnDetails();
    afx_msg void OnDetails2();
    afx_msg void OnClickPicture();
    DECLARE_MESSAGE_MAP()

private:
    void FreeAll();
};
