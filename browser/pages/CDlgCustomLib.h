// The drawing-library page: a folder of the user's own drawings, its sub-folders as large icons
// (with "..", which never leads above the folder the page started in) and its drawing files after
// them. Another folder can be chosen; it is remembered per catalogue node in the per-user settings
// (section "用户定义图库"). A chosen drawing goes to the main window as a record of type 5.
#pragma once

#include "browser/pages/CContentPage.h"
#include "browser/pages/CFolderRecord.h"
#include "platform/Afx.h"
#include "ui/CGdipButtonEx.h"
#include "ui/CThumbnailListCtrl.h"

class CDlgCustomLib : public CContentPage {
    DECLARE_DYNAMIC(CDlgCustomLib)

public:
    CDlgCustomLib(CWnd* pParent = nullptr);
    ~CDlgCustomLib() override;

    // The creator: the folder remembered for the node (else defaultFolder) as the current folder,
    // then the page as a child of parent. The page is returned even when its window could not be
    // made.
    static CDlgCustomLib* CreatePage(int folderId, const CString& defaultFolder, CWnd* owner, CWnd* parent,
                                     BOOL chooser = TRUE);

    CGdipButtonEx m_btnBack;
    CThumbnailListCtrl m_list;
    CString m_strFolder;
    // The catalogue node the library belongs to: key of the remembered folder, argument of back.
    int m_nFolderID = -1;
    CWnd* m_pOwner = nullptr;
    int m_nIconWidth = 175;
    int m_nIconHeight = 100;
    CImageList m_imageList;
    // Owned: the record of the drawing opened last.
    CFolderRecord* m_pLastOpened = nullptr;
    CString m_strStartFolder;
    // 0 hides the folder text and the chooser.
    int m_bChooser = 1;

    // The sub-folders (and the drawing files after them) of the current folder, ".." first when asked.
    void FillList(BOOL withUp);
    void OpenSelectedItem();
    afx_msg void OnChooseFolder();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnBack();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListHover(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    void OnPageResized(int cx, int cy) override;
    DECLARE_MESSAGE_MAP()
};
