// What every configurator page shares around the one engine: the page is the engine's view (texts,
// pictures, viewers, links, the way back), owns the engine and the product database it reads,
// makes the value lists the engine fills, hears the attachment buttons, scrolls, and keeps Esc and
// Enter from closing it. A page adds how its characteristics are laid out and what a click means.
#pragma once

#include "configurator/CListCtrlValueList.h"
#include "configurator/CProductDbData.h"
#include "configurator/IMainWindowLink.h"
#include "configurator/engine/CConfiguratorEngine.h"
#include "platform/Afx.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CEdit.h"
#include "platform/controls/CStatic.h"
#include "platform/controls/CToolTipCtrl.h"
#include "res/resource.h"
#include "ui/CSizingDialog.h"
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

// The message-map entries of the buttons the list pages' template shares (attachments, copy,
// annotation editor, back, and the controls whose clicks do nothing); each page adds its own
// "reselect".
#define ON_LIST_PAGE_BUTTONS()                                   \
    ON_BN_CLICKED(IDC_PARAM_COPY_TO_CURRENT, OnCopyToCurrent)    \
    ON_BN_CLICKED(IDC_PARAM_PDF, OnPdfButton)                    \
    ON_BN_CLICKED(IDC_PARAM_CURVE, OnCurveButton)                \
    ON_BN_CLICKED(IDC_PARAM_STANDARD1, OnStandard1Button)        \
    ON_BN_CLICKED(IDC_PARAM_STANDARD2, OnStandard2Button)        \
    ON_BN_CLICKED(IDC_PARAM_SIZE_BUTTON, OnSizeButton)           \
    ON_BN_CLICKED(IDC_PARAM_DIM_SETTING, OnDimSetting)           \
    ON_BN_CLICKED(IDC_PARAM_BACK, OnBack)                        \
    ON_BN_CLICKED(IDC_PARAM_PICTURE, OnNothing)                  \
    ON_BN_CLICKED(IDC_PARAM_SHOW_DESCRIPTION, OnNothing)         \
    ON_BN_CLICKED(IDC_PARAM_DIM_FONT, OnNothing)

// The ids of the controls a page's template shares with the other pages; 0 where it has none.
struct CPageControlIds {
    int standard2 = 0, standard1 = 0, pdf = 0, curve = 0, sizeButton = 0, picture = 0, back = 0;
    // The edits and the check box that show the engine's texts.
    int dimText = 0, showDescription = 0, name = 0, description = 0, sizeNames = 0, sizeValues = 0;
};
// Those of the list pages' template (dialogs 202, 245 and 301).
extern const CPageControlIds kListPageControls;

// Where a new value list goes and whose values it shows.
struct CValueListPlace {
    CWnd* parent = nullptr;  // null: the page
    int x = 0, y = 0;
    // The list is 90 pixels wide at least and as wide as its texts; at most this wide (0: no limit).
    int maxWidth = 0;
    bool visible = true;
    // The offer item whose values the list shows; -1: the engine's active one.
    int offerItemId = -1;
    // The id; 0: the page's next one (none past the ids the page hears).
    UINT id = 0;
};

class CConfiguratorPage : public CSizingDialog, public IConfiguratorView {
    DECLARE_DYNAMIC(CConfiguratorPage)

public:
    CConfiguratorPage(UINT nIDTemplate, CWnd* pParent);
    ~CConfiguratorPage() override;

    CConfiguratorEngine& Engine() { return *m_pEngine; }
    // Characteristics left without a list because the page had no list id left for them.
    int GetSkippedListCount() const { return m_nSkippedLists; }

    CButton m_btnStandard2, m_btnStandard1, m_btnPdf, m_btnCurve, m_btnSizeLink, m_btnBack;
    CStatic m_staticPicture;
    // The annotation's size edits of the list pages, and the fonts of their name and annotation.
    CEdit m_editSizeNames, m_editSizeValues;
    CFont* m_pNameFont = nullptr;
    CFont* m_pDimFont = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    int m_nFolderId = -1;
    // The main window that opened the page; null where there is none.
    IMainWindowLink* m_pMainWindow = nullptr;
    Gdiplus::Image* m_pProductImage = nullptr;
    CFont* m_pListFont = nullptr;
    CToolTipCtrl m_toolTip;
    BOOL m_bPictureTool = FALSE;
    int m_nNextListId = kFirstValueListId;
    // The page's window rectangle, client height and scroll position (pixels) for its scroll bar.
    CRect m_rcPage;
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;

    // IConfiguratorView.
    HWND GetViewWindow() override { return m_hWnd; }
    BOOL ExchangeData(BOOL saveAndValidate) override { return UpdateData(saveAndValidate); }
    void SetControlText(int id, const CString& text) override { SetDlgItemText(id, text); }
    CString GetControlText(int id) override;
    void ShowControl(int id, BOOL show) override;
    // The picture scaled into a size x size square on white in m_staticPicture.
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
    // Esc and Enter would end the page as a dialog: they are swallowed. The tooltips see the rest.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The engine of the page under policies, its active offer item activeOfferItemId.
    void MakeEngine(int activeOfferItemId, const CEnginePolicies& policies);
    // The attachment buttons, picture, back button and engine texts of a page's template.
    void ExchangePageControls(CDataExchange* pDX, const CPageControlIds& ids);
    // The fonts of the name and annotation edits of the list pages, from the settings.
    void MakeEditFonts();
    // The font of the value lists, from the settings, made with the first list.
    CFont* ListFont();
    // The next list id of the page for a single- or multiple-choice list; 0 (counted as skipped)
    // when the page hears no more.
    UINT NextValueListId(BOOL multiValued);
    // Makes the value list of item at place and hands it to the engine; null when it was not made
    // (the item is then deleted).
    CToolTipListCtrl* CreateValueList(CParamItem* item, const CValueListPlace& place);
    // The user turns a value list's check mark over himself: a click on the row's box or the space
    // bar on the focused row. The page acts as for a pick of that row, which turns its mark over;
    // by default the row is picked anew (let go first when it is selected), so that the page's
    // handler of a newly selected row hears it.
    virtual void TurnMarkOfRow(CListCtrl* list, int row);
    // The notice of a list row that has just become selected (a pick); null for any other notice,
    // such as a check mark turning over on the selected row, which would otherwise turn back.
    static const NMLISTVIEW* NewlySelectedRow(const NMHDR* pNMHDR);
    // The item the engine shows in a value list, null for a list it does not know.
    CParamItem* ItemOfList(IValueList* list);
    // The value list with a control id, null when the page has none.
    CListCtrlValueList* FindValueList(UINT id);
    // Destroys every value list; forgetInEngine: the engine lets go of them and their items too.
    void DestroyValueLists(bool forgetInEngine);
    // The page's scroll bar for a client area cy high, at the page's scroll position.
    void SetPageScrollBar(int cy);
    // How far the page's shown controls (as placed at the scroll position 0) reach below a client
    // area cy high; 0 when all of them are in view.
    int HiddenBelow(int cy);

    afx_msg void OnClose();
    // Lets go of the lists, pictures, fonts and the link record; a page saves its rows (or lets
    // its engine go) before.
    afx_msg void OnDestroy();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnCopyToCurrent() { m_pEngine->OnCopyToCurrent(); }
    afx_msg void OnPdfButton() { m_pEngine->OnPdfButton(); }
    afx_msg void OnCurveButton() { m_pEngine->OnCurveButton(); }
    afx_msg void OnStandard1Button() { m_pEngine->OnStandard1Button(); }
    afx_msg void OnStandard2Button() { m_pEngine->OnStandard2Button(); }
    afx_msg void OnSizeButton() { m_pEngine->OnSizeButton(); }
    afx_msg void OnDimSetting() { m_pEngine->OnDimSetting(); }
    afx_msg void OnBack() { m_pEngine->OnBack(); }
    afx_msg void OnNothing() {}

    CProductDbData m_data;  // the program's product database
    std::unique_ptr<CConfiguratorEngine> m_pEngine;
    std::vector<std::unique_ptr<CToolTipListCtrl>> m_lists;  // in creation order
    std::vector<std::unique_ptr<CListCtrlValueList>> m_valueLists;
    // The record of the last "link" attachment opened.
    std::shared_ptr<void> m_linkRecord;
    int m_nSkippedLists = 0;
    // The thumb stops at the last page as the arrows do; otherwise it may take the page past it.
    bool m_bThumbStopsAtEnd = false;
    // The scroll bar spans what the controls hide below the client area, and is not shown while
    // nothing is hidden; otherwise it spans the window's height and a little more.
    bool m_bScrollsHiddenPart = false;
    // No message map of its own: each page lists the messages it hears, to its handlers or these.
};
