// What the tabbed page (dialog 301) and the match-table page (dialog 245) share: the engine in
// its row-driven flow, the value lists of several offer items on one page, the attachment
// buttons, the annotation controls, the viewers and the page's scrolling. Each page adds how
// its offer items are shown (tabs, a picture rack) and which one is active.
#pragma once

#include "configurator/CListCtrlValueList.h"
#include "configurator/CProductDbData.h"
#include "configurator/IMainWindowLink.h"
#include "configurator/engine/CConfiguratorEngine.h"
#include "platform/Afx.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CEdit.h"
#include "platform/controls/CListCtrl.h"
#include "platform/controls/CStatic.h"
#include "platform/controls/CToolTipCtrl.h"
#include "ui/CSizingDialog.h"
#include "res/resource.h"
#include "ui/CToolTipListCtrl.h"

#include <memory>
#include <vector>

namespace Gdiplus {
class Image;
}

// Value-list ids: IDC_PARAM_LIST_FIRST + k for single choice, IDC_PARAM_MULTI_LIST_FIRST + k for
// multiple choice, k counting every list of the page. The pages hear the ids below
// IDC_PARAM_CONTROL_FIRST only, so a page makes at most this many lists.
constexpr int kFirstValueListId = IDC_PARAM_LIST_FIRST;
constexpr int kMultiValueListOffset = IDC_PARAM_MULTI_LIST_FIRST - IDC_PARAM_LIST_FIRST;
constexpr int kMaxValueLists = IDC_PARAM_CONTROL_FIRST - IDC_PARAM_MULTI_LIST_FIRST;
// WM_SIZE's code for a window hidden because another one was maximised: nothing to lay out.
constexpr UINT kSizeMaxHide = 4;

class CRowDrivenPage : public CSizingDialog, public IConfiguratorView {
    DECLARE_DYNAMIC(CRowDrivenPage)

public:
    CRowDrivenPage(UINT nIDTemplate, CWnd* pParent);
    ~CRowDrivenPage() override;

    CConfiguratorEngine& Engine() { return *m_pEngine; }
    // The value list of a characteristic, null when the page has none.
    CToolTipListCtrl* FindList(int characteristicId);
    // Every value list in creation order.
    std::vector<CToolTipListCtrl*> Lists() const;
    // The item a list shows, null for a list of no item.
    CParamItem* ItemOf(CToolTipListCtrl* list);
    // Characteristics left without a list because the page had no list id left for them.
    int GetSkippedListCount() const { return m_nSkippedLists; }

    CButton m_btnStandard2, m_btnStandard1, m_btnPdf, m_btnCurve, m_btnSizeLink;
    CStatic m_staticPicture;
    CButton m_btnBack;
    CEdit m_editSizeNames, m_editSizeValues;
    CFont* m_pNameFont = nullptr;
    CFont* m_pDimFont = nullptr;
    CFont* m_pListFont = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    int m_nFolderId = -1;
    // The main window that opened the page; null where there is none.
    IMainWindowLink* m_pMainWindow = nullptr;
    Gdiplus::Image* m_pProductImage = nullptr;
    CToolTipCtrl m_toolTip;
    BOOL m_bPictureTool = FALSE;
    int m_nNextListId = kFirstValueListId;
    CRect m_rcPage;
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;

    // IConfiguratorView.
    HWND GetViewWindow() override { return m_hWnd; }
    BOOL ExchangeData(BOOL saveAndValidate) override { return UpdateData(saveAndValidate); }
    void SetControlText(int id, const CString& text) override { SetDlgItemText(id, text); }
    CString GetControlText(int id) override;
    void ShowControl(int id, BOOL show) override;
    void SetProductPicture(const CString& path, int size) override;
    void SetPictureToolTip(const CString& text) override;
    void OpenHtmlViewer(const CString& path, const CString& caption) override;
    void OpenPictureViewer(const CString& path, const CString& caption) override;
    BOOL HasMainWindow() override { return m_pMainWindow && m_pMainWindow->HasMainWindow(); }
    void OpenLink(const CLinkTarget& target) override;
    void NavigateBack() override {
        if (m_pMainWindow) m_pMainWindow->NavigateBack(m_nFolderId);
    }
    BOOL RunDimSetting(CDimSettingRequest& request) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The engine of the page, in the row-driven flow its policies name.
    void MakeEngine(int activeOfferItemId, const CEnginePolicies& policies);
    // The fonts of the name and annotation edits.
    void MakeEditFonts();
    // The list of item at (x, y) in parent's client area, showing the values of offerItemId; its
    // width (90 to maxWidth, or beyond 90 without limit for 0), or -1 when the page has no list id
    // left (the item is then deleted).
    int CreateValueList(CParamItem* item, CWnd* parent, int x, int y, int maxWidth, int offerItemId);
    // Shows each list whose item's owner is owner and hides the others.
    void ShowListsOf(INT_PTR owner);
    // Places the lists of owner in rows from (left, top), at most right wide; 160 pixels per line.
    void PlaceListsOf(INT_PTR owner, int left, int top, int right);
    void SetPageScrollBar(int cy);

    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnParamListClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCopyToCurrent() { m_pEngine->OnCopyToCurrent(); }
    afx_msg void OnPdfButton() { m_pEngine->OnPdfButton(); }
    afx_msg void OnCurveButton() { m_pEngine->OnCurveButton(); }
    afx_msg void OnStandard1Button() { m_pEngine->OnStandard1Button(); }
    afx_msg void OnStandard2Button() { m_pEngine->OnStandard2Button(); }
    afx_msg void OnSizeButton() { m_pEngine->OnSizeButton(); }
    afx_msg void OnDimSetting() { m_pEngine->OnDimSetting(); }
    afx_msg void OnBack() { m_pEngine->OnBack(); }
    afx_msg void OnReselect() { m_pEngine->OnReselectRows(); }
    afx_msg void OnNothing() {}

    CProductDbData m_data;  // the program's product database
    std::unique_ptr<CConfiguratorEngine> m_pEngine;

    DECLARE_MESSAGE_MAP()

private:
    CListCtrlValueList* FindValueList(UINT id);

    std::vector<std::unique_ptr<CToolTipListCtrl>> m_lists;  // in creation order
    std::vector<std::unique_ptr<CListCtrlValueList>> m_valueLists;
    std::vector<std::unique_ptr<CFont>> m_earlierListFonts;
    std::shared_ptr<void> m_linkRecord;
    int m_nSkippedLists = 0;
};
