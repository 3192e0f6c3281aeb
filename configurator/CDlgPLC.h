// The PLC rack configurator page (dialog 242): a tree with the rack as its root and, once a slot
// count is chosen, the power-supply node and one node per slot; the rack strip above it; the
// value lists of the selected node's offer item. A module goes into a slot through the tree's
// context menu of module kinds. The one engine runs under the rack page's policies, its active
// offer item and owner following the selected node.
#pragma once

#include "configurator/engine/CConfiguratorEngine.h"
#include "configurator/CListCtrlValueList.h"
#include "configurator/CProductDbData.h"
#include "configurator/IMainWindowLink.h"
#include "platform/Afx.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CToolTipCtrl.h"
#include "platform/controls/CTreeCtrl.h"
#include "ui/CBtnRack.h"
#include "ui/CSizingDialog.h"
#include "ui/CToolTipListCtrl.h"

#include <map>
#include <memory>
#include <vector>

class CDlgPLC : public CSizingDialog, public IConfiguratorView {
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

    CConfiguratorEngine& Engine() { return *m_pEngine; }
    CTreeCtrl& Tree() { return m_tree; }
    CBtnRack& Rack() { return m_rack; }
    // The page's current offer item: the selected node's (-1 for an empty slot).
    int GetCurrentOfferItem() const { return m_nOfferItemId; }
    // The value lists of a node, in creation order.
    std::vector<CListCtrlValueList*> ListsOf(HTREEITEM node);
    CGdipButton* ButtonOf(HTREEITEM node);

    CWnd* m_pOwnerWnd = nullptr;
    int m_nOfferItemId = -1;
    int m_nFolderId = -1;
    IMainWindowLink* m_pMainWindow = nullptr;
    CFont* m_pListFont = nullptr;
    CToolTipCtrl m_toolTip;

    // IConfiguratorView.
    HWND GetViewWindow() override { return m_hWnd; }
    BOOL ExchangeData(BOOL saveAndValidate) override { return UpdateData(saveAndValidate); }
    void SetControlText(int id, const CString& text) override { SetDlgItemText(id, text); }
    CString GetControlText(int id) override;
    void ShowControl(int id, BOOL show) override;
    // The picture attachment goes to the selected node's slot in the rack strip.
    void SetProductPicture(const CString& path, int size) override;
    void SetPictureToolTip(const CString&) override {}
    void OpenHtmlViewer(const CString& path, const CString& caption) override;
    void OpenPictureViewer(const CString& path, const CString& caption) override;
    BOOL HasMainWindow() override { return m_pMainWindow && m_pMainWindow->HasMainWindow(); }
    void OpenLink(const CLinkTarget& target) override;
    void NavigateBack() override {
        if (m_pMainWindow) m_pMainWindow->NavigateBack(m_nFolderId);
    }
    BOOL RunDimSetting(CDimSettingRequest&) override { return FALSE; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnParamListClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnModuleKindCommand(UINT id);
    afx_msg void OnPdfButton() { m_pEngine->OnPdfButton(); }
    afx_msg void OnCurveButton() { m_pEngine->OnCurveButton(); }
    afx_msg void OnStandard1Button() { m_pEngine->OnStandard1Button(); }
    afx_msg void OnStandard2Button() { m_pEngine->OnStandard2Button(); }
    afx_msg void OnBack() { m_pEngine->OnBack(); }
    DECLARE_MESSAGE_MAP()

private:
    // Makes the value list of an item at (x, y); its width, 0 when no list could be made.
    int CreateParamList(CParamItem* item, int x, int y);
    // Destroys the lists of a node that goes, so that no later node shows them.
    void RemoveListsOf(HTREEITEM node);
    // Removes a node's children from the tree and from every map.
    void RemoveChildren(HTREEITEM parent);
    CListCtrlValueList* FindValueList(UINT id);
    UINT FreeListId(bool multiValued) const;
    void PlaceLists();

    // The product database the page and its engine read.
    CProductDbData m_data;
    std::unique_ptr<CConfiguratorEngine> m_pEngine;
    CButton m_btnStandard2, m_btnStandard1, m_btnPdf, m_btnCurve, m_btnSizeLink, m_btnBack;
    CTreeCtrl m_tree;
    CBtnRack m_rack;
    CImageList m_treeImages;
    std::map<HTREEITEM, int> m_slotMap;
    std::map<HTREEITEM, CGdipButton*> m_slotButtons;
    std::vector<std::unique_ptr<CToolTipListCtrl>> m_lists;
    std::vector<std::unique_ptr<CListCtrlValueList>> m_valueLists;
    std::shared_ptr<void> m_linkRecord;
    bool m_bFlippingCheck = false;
    CRect m_rcPage;
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;
};
