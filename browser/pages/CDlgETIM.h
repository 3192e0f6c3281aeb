// The page of catalogue nodes of type 22: the ETIM classification of the part numbers of one
// catalogue node (or of one ETIM group), one tab per ETIM type with a check-box list per feature,
// and the list of part numbers. Choosing a part number checks the values that part has. The
// feature lists are value lists of the configurator engine; the page runs its check-mark flow.
#pragma once

#include "configurator/CConfiguratorPage.h"
#include "platform/controls/CListBox.h"
#include "platform/controls/CTabCtrl.h"

#include <memory>
#include <vector>

class CDlgETIM : public CConfiguratorPage {
    DECLARE_DYNAMIC(CDlgETIM)

public:
    enum { IDD = 306 };

    explicit CDlgETIM(CWnd* pParent = nullptr);
    ~CDlgETIM() override;

    // The feature lists in creation order (all tabs).
    const std::vector<std::unique_ptr<CToolTipListCtrl>>& Lists() const { return m_lists; }
    // The tab a feature list belongs to (its item's owner field); -1 for a window that is none.
    int TabOfList(CWnd* list);

    // Tabs, lists and part numbers again from the database.
    void BuildClassification();
    // Shows the lists of the selected tab and hides the others, then lays them out.
    void ShowTabPage();
    // Places the selected tab's lists in rows across the tab control and sizes it to them.
    void LayoutTabLists();

    CString m_strPartNumber;  // edit 240: the chosen part number
    CString m_strGroupName;   // static 305: its ETIM group
    CTabCtrl m_tab;
    CListBox m_listParts;
    // The window that handed the node over; null from the navigation pane.
    CWnd* m_pOwner = nullptr;
    // The catalogue node whose part numbers are shown (Node_Id); -1: every node of the group.
    int m_nNodeId = -1;
    CString m_strCatalogName;

    // IConfiguratorView: the page shows no attachments, annotation or links.
    void SetProductPicture(const CString& path, int size) override;
    void SetPictureToolTip(const CString&) override {}
    void OpenHtmlViewer(const CString&, const CString&) override {}
    void OpenPictureViewer(const CString&, const CString&) override {}
    void OpenLink(const CLinkTarget&) override {}
    // Back from the node, or, for a page opened for an ETIM group, to the groups that opened it.
    void NavigateBack() override;
    BOOL RunDimSetting(CDimSettingRequest&) override { return FALSE; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnReselect();
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPartSelected();
    DECLARE_MESSAGE_MAP()

private:
    // Creates the hidden list of a feature inside the tab control at (x, y); returns its width,
    // -1 when the page had no list id left for it (the item is then deleted).
    int CreateParamList(CParamItem* item, int x, int y);
    // Where the selected tab's lists go; returns the row count - 1 (0 with no list).
    int ArrangeLists(BOOL move);
    void ShowPartDetails(const CString& partNumber);

    // Set while the lists are made: the rows they show then are no user's picks.
    BOOL m_bBuilding = FALSE;
};
