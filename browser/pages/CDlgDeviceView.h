// The page of catalogue nodes of type 0: the children of one Folder node as a grid of thumbnails
// with their names. New children carry a mark, QR nodes (type 21) show the QR code of their
// address, and a click, a rest of the pointer, Enter or Space on a thumbnail opens that child
// through the main window.
#pragma once

#include "browser/pages/CContentPage.h"
#include "browser/pages/CFolderRecord.h"
#include "platform/Afx.h"
#include "ui/CGdipButtonEx.h"
#include "ui/CThumbnailListCtrl.h"

class CDlgDeviceView : public CContentPage {
    DECLARE_DYNAMIC(CDlgDeviceView)

public:
    CDlgDeviceView(CWnd* pParent = nullptr);
    ~CDlgDeviceView() override;

    CGdipButtonEx m_btnBack;
    CThumbnailListCtrl m_list;
    // The node whose children are shown; filled by the dispatcher before Create.
    int m_nFolderID = 0;
    // The window that handed the node over; null for a page opened from the navigation pane.
    CWnd* m_pOwner = nullptr;
    // Owned. Record i owns image slot i and is the item data of its list item.
    CArray<CFolderRecord*, CFolderRecord*> m_records;
    CFolderRecord* m_pLastOpened = nullptr;
    int m_nThumbWidth = 100;
    int m_nThumbHeight = 100;
    CImageList m_imageList;

    // The list items again from the child records.
    void FillThumbnails();
    // Opens the first selected child through the main window. A QR code opens on a click only: a
    // rest of the pointer is what a user does to scan it with a phone.
    void OpenSelectedItem(bool clicked = true);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnDestroy();
    void OnPageResized(int cx, int cy) override;
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListHover(WPARAM wParam, LPARAM lParam);
    afx_msg void OnListImage(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBack();
    DECLARE_MESSAGE_MAP()

    // The records the page lists: the node's children (the ETIM group page reads its groups).
    virtual void ReadChildRecords();

private:
    void CreateImageList();
    // The picture of record i into image slot i; FALSE when the record gets no list item. A QR
    // code is made when its item is first painted (MakeQrThumbnail), not with the page.
    BOOL MakeThumbnail(int i);
    void MakeQrThumbnail(int i);
};
