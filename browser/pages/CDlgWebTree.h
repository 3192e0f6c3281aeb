// CDlgWebTree: the page of a web drawing tree node. It fetches the listing of the node's address,
// shows it as folders and files, and on a double-click downloads the file into the drawing
// download folder (under the file's listing path) and offers to open it. Entries whose path would
// leave the download folder are refused when the listing is read, with one message naming them.
#pragma once

#include "browser/pages/CContentPage.h"
#include "platform/Afx.h"
#include "platform/controls/CTreeCtrl.h"
#include "platform/gdi/CImageList.h"

#include <vector>

class CDlgWebTree : public CContentPage {
    DECLARE_DYNAMIC(CDlgWebTree)

public:
    explicit CDlgWebTree(CWnd* pParent = nullptr);
    ~CDlgWebTree() override;

    CTreeCtrl m_tree;
    // The listing address: the node's Url, set before Create.
    CString m_strUrl;
    // Folder path ("A\B", no leading or trailing backslash) to its tree item.
    CMap<CString, const CString&, HTREEITEM, HTREEITEM> m_folderItems;
    // File item to the path and to the address (without "http://") of its listing line.
    CMap<HTREEITEM, HTREEITEM, CString, const CString&> m_filePaths;
    CMap<HTREEITEM, HTREEITEM, CString, const CString&> m_fileAddresses;
    // The tree's icons, from bitmap IDB_WEB_TREE_ICONS.
    CImageList m_imageList;

    // The folder's tree item, made with the missing folder items on the way; null when none.
    HTREEITEM EnsureTreePath(CString folder);
    // Adds the listing's files to the tree, refusing (with one message) the paths that would leave
    // the download folder. OnInitDialog calls it with the fetched listing.
    void BuildTree(const CString& listing);
    // Download and open the selected file (the double-click).
    void DownloadSelectedDrawing();
    // The listing paths refused as unsafe when the tree was built, in listing order.
    const std::vector<CString>& GetRefusedPaths() const { return m_refusedPaths; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg void OnTreeDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ReportRefusedPaths();

    std::vector<CString> m_refusedPaths;
};
