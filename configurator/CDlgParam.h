// The list configurator page (dialog 202): one offer item with its name, description, picture,
// one value list per visible characteristic, the attachment buttons and the annotation text.
// The engine does the work; the page owns the controls and answers the engine as its view.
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
#include "ui/CToolTipListCtrl.h"

#include <memory>
#include <vector>

namespace Gdiplus {
class Image;
}

class CDlgParam : public CSizingDialog, public IConfiguratorView {
    DECLARE_DYNAMIC(CDlgParam)

public:
    enum { IDD = 202 };

    explicit CDlgParam(CWnd* pParent = nullptr);
    ~CDlgParam() override;

    // Creates the value list of an item at (x, y); returns its width.
    int CreateParamList(CParamItem* item, int x, int y);
    CConfiguratorEngine& Engine() { return *m_pEngine; }

    CButton m_btnStandard2, m_btnStandard1, m_btnPdf, m_btnCurve, m_btnSizeLink;
    CStatic m_staticPicture;
    CButton m_btnBack;
    CEdit m_editSizeNames, m_editSizeValues;
    CFont* m_pNameFont = nullptr;
    CFont* m_pDimFont = nullptr;
    CFont* m_pListFont = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    int m_nOfferItemId = -1;
    int m_nFolderId = -1;
    // The main window that opened the page; null where there is none.
    IMainWindowLink* m_pMainWindow = nullptr;
    Gdiplus::Image* m_pProductImage = nullptr;
    CToolTipCtrl m_toolTip;
    BOOL m_bPictureTool = FALSE;
    int m_nNextListId;  // from IDC_PARAM_LIST_FIRST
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
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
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
    afx_msg void OnReselect() { m_pEngine->OnReselect(); }
    afx_msg void OnNothing() {}
    DECLARE_MESSAGE_MAP()

private:
    CListCtrlValueList* FindValueList(UINT id);

    CProductDbData m_data;  // the program's product database
    std::unique_ptr<CConfiguratorEngine> m_pEngine;
    std::vector<std::unique_ptr<CToolTipListCtrl>> m_lists;          // in creation order
    std::vector<std::unique_ptr<CListCtrlValueList>> m_valueLists;
    std::vector<std::unique_ptr<CFont>> m_earlierListFonts;
    // The record of the last "link" attachment opened.
    std::shared_ptr<void> m_linkRecord;
};
