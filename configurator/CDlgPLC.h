// The PLC rack configurator page (dialog 242): a tree with the rack as its root and, once a slot
// count is chosen, the power-supply node and one node per slot; the rack strip above it; the
// value lists of the selected node's offer item. A module goes into a slot through the tree's
// context menu of module kinds. The one engine runs under the rack page's policies, its active
// offer item and owner following the selected node.
#pragma once

#include "configurator/CConfiguratorPage.h"
#include "platform/controls/CTreeCtrl.h"
#include "ui/CBtnRack.h"

#include <map>
#include <memory>
#include <vector>

class CDlgPLC : public CConfiguratorPage {
    DECLARE_DYNAMIC(CDlgPLC)

public:
    enum { IDD = 242 };
    // The offer item of the power-supply module every rack carries.
    static constexpr int kPowerSupplyOfferItem = 2775;

    explicit CDlgPLC(CWnd* pParent = nullptr);
    ~CDlgPLC() override;

    BOOL LoadModuleParams(int offerItemId, HTREEITEM node);
    void BuildRack(CListCtrlValueList* list);
    void SelectSlot();
    void ChooseModuleKind(CString kind);

    CTreeCtrl& Tree() { return m_tree; }
    CBtnRack& Rack() { return m_rack; }
    // The page's current offer item: the selected node's (-1 for an empty slot).
    int GetCurrentOfferItem() const { return m_nOfferItemId; }
    // The value lists of a node, in creation order.
    std::vector<CListCtrlValueList*> ListsOf(HTREEITEM node);
    CGdipButton* ButtonOf(HTREEITEM node);

    int m_nOfferItemId = -1;

    // IConfiguratorView: the picture attachment goes to the selected node's slot in the rack
    // strip; the viewers keep their own captions; there is no annotation to edit.
    void SetProductPicture(const CString& path, int size) override;
    void SetPictureToolTip(const CString&) override {}
    void OpenHtmlViewer(const CString& path, const CString& caption) override;
    void OpenPictureViewer(const CString& path, const CString& caption) override;
    BOOL RunDimSetting(CDimSettingRequest&) override { return FALSE; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnParamListClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnModuleKindCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // Makes the value list of an item at (x, y); its width, 0 when no list could be made.
    int CreateParamList(CParamItem* item, int x, int y);
    // Destroys the lists of a node that goes, so that no later node shows them.
    void RemoveListsOf(HTREEITEM node);
    // Removes a node's children from the tree and from every map.
    void RemoveChildren(HTREEITEM parent);
    UINT FreeListId(bool multiValued) const;
    void PlaceLists();

    CTreeCtrl m_tree;
    CBtnRack m_rack;
    CImageList m_treeImages;
    std::map<HTREEITEM, int> m_slotMap;
    std::map<HTREEITEM, CGdipButton*> m_slotButtons;
    bool m_bFlippingCheck = false;
};
