/*
 * Runs the tabbed page. OnInitDialog inserts one tab per visible characteristic name. For each
 * name that FindSubProduct resolves, it creates that sub-product's hidden lists inside the tab
 * control, tags each item with the tab index as its owner, and records the tab in m_mapTabs.
 * ShowTabPage runs at init and on every tab change: it shows the lists of the current tab and
 * makes that tab's sub-product the engine's offer item. Clicks are mapped for ids from the first
 * list id to the first multi-list id, and item changes from there to the first control id.
 */
#include "configurator/CDlgParamTab.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgParamTab, CRowDrivenPage)

BEGIN_MESSAGE_MAP(CDlgParamTab, CRowDrivenPage)
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, IDC_PARAM_TABS, OnTabSelChange)
    ON_NOTIFY_RANGE(NM_CLICK, IDC_PARAM_LIST_FIRST, IDC_PARAM_MULTI_LIST_FIRST, OnParamListClick)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_PARAM_MULTI_LIST_FIRST, IDC_PARAM_CONTROL_FIRST, OnParamListItemChanged)
END_MESSAGE_MAP()

BOOL CValueListTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    CWnd* page = GetParent();
    // Only notices whose sender id lies in the value-list range go to the page; a null header or
    // any other sender gets the tab control's own handling.
    const bool fromValueList = header && header->idFrom >= static_cast<UINT_PTR>(IDC_PARAM_LIST_FIRST) &&
                               header->idFrom <= static_cast<UINT_PTR>(IDC_PARAM_CONTROL_FIRST);
    if (!fromValueList || !page) return CTabCtrl::OnNotify(wParam, lParam, result);
    // The page's answer is sent back as the result, and TRUE marks the notice as handled here.
    const LRESULT answer = page->SendMessage(WM_NOTIFY, wParam, lParam);
    if (result) *result = answer;
    return TRUE;
}

CDlgParamTab::CDlgParamTab(CWnd* pParent) : CRowDrivenPage(IDD_PARAM_TAB, pParent) {}

void CDlgParamTab::DoDataExchange(CDataExchange* pDX) {
    CRowDrivenPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAM_TABS, m_tabCtrl);
}

void CDlgParamTab::ApplyDisplaySettings() {
    // Cell i of the product's flags belongs to entry i of the table below.
    const CStringArray cells = m_pEngine->ReadDisplayFlags();
    const struct {
        const char16_t* key;
        int control;
    } flags[] = {{u"显示标到当前", IDC_PARAM_COPY_TO_CURRENT},
                 {u"显示标描述", IDC_PARAM_SHOW_DESCRIPTION},
                 {u"显示标注", IDC_PARAM_DIM_TEXT},
                 {u"显示标注设定", IDC_PARAM_DIM_SETTING}};
    for (int i = 0; i < 4; ++i) {
        // Hidden only where the user turned the control off and the product allows it ("1").
        if (CIniFile::GetInt(u"common", flags[i].key, 1, g_strUserIni) != 0) continue;
        // A product with fewer than four cells keeps the remaining controls shown. The user
        // setting defaults to 1, so a missing key also keeps the control shown.
        if (i < cells.GetSize() && cells[i] == u"1") ShowControl(flags[i].control, FALSE);
    }
}

BOOL CDlgParamTab::OnInitDialog() {
    // No sub-product is active until a tab with one is shown.
    MakeEngine(-1, CEnginePolicies::TabbedPage());
    // The page's own offer item is the product whose characteristic names become the tabs.
    m_pEngine->SetPageOfferItemId(m_nOfferItemId);
    CRowDrivenPage::OnInitDialog();
    ApplyUiTexts(this);
    SetControlSize(IDC_PARAM_TABS, 100, 100);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    if (!m_pOwnerWnd) ShowControl(IDC_PARAM_BACK, FALSE);
    ApplyDisplaySettings();
    // All tabs are cleared first, so the index a tab gets below is its insert position.
    m_tabCtrl.DeleteAllItems();
    MakeEditFonts();
    m_pEngine->LoadAttachments(-1);
    m_pEngine->LoadProductHeader();
    UpdateData(FALSE);

    CRect tabClient;
    m_tabCtrl.GetClientRect(&tabClient);
    const int width = tabClient.Width();
    const CStringArray tabs = m_pEngine->ReadVisibleCharacteristicNames(m_nOfferItemId);
    for (int r = 0; r < tabs.GetSize(); ++r) {
        const CString& name = tabs[r];
        const int tab = static_cast<int>(m_tabCtrl.InsertItem(m_tabCtrl.GetItemCount(), name));
        const int subProduct = m_pEngine->FindSubProduct(name);
        // A name that is no sub-product's group code keeps its tab, empty: showing it hides every
        // list and leaves the previous tab's sub-product (and its attachments) active.
        if (subProduct < 0) continue;
        CArray<CParamItem*> items = m_pEngine->ReadCharacteristicsOf(subProduct);
        int x = 3, line = 0;
        for (int i = 0; i < items.GetSize(); ++i) {
            // Owner equals the tab index, and ShowListsOf and PlaceListsOf match lists by it.
            items[i]->m_nOwner = tab;
            // Lines start at y 25 of the tab control's client area, 160 apart. As on the list
            // page, a list that crosses the edge stays on its line.
            const int w = CreateParamList(subProduct, items[i], x, line * 160 + 25);
            if (w < 0) continue;
            x += w + 2;
            if (width < x) {
                ++line;
                x = 3;
            }
        }
        // Only tabs that resolved a sub-product get an entry in the map.
        m_mapTabs[tab] = subProduct;
    }
    ShowTabPage();
    m_pEngine->BuildDimensionText();
    UpdateData(FALSE);
    m_nScrollPos = 0;
    return TRUE;
}

int CDlgParamTab::CreateParamList(int subProductId, CParamItem* item, int x, int y) {
    // Lists here are at most 200 wide.
    return CreateValueList(item, &m_tabCtrl, x, y, 200, subProductId);
}

void CDlgParamTab::ShowTabPage() {
    // With no tab control window or no selected tab, nothing is shown or loaded.
    const int tab = m_tabCtrl.GetSafeHwnd() ? m_tabCtrl.GetCurSel() : -1;
    if (tab < 0) return;
    ShowListsOf(tab);
    const auto found = m_mapTabs.find(tab);
    if (found != m_mapTabs.end()) {
        m_nShownSubProductId = found->second;
        m_pEngine->SetOfferItemId(m_nShownSubProductId);
    }
    // Attachments are reloaded for whichever offer item the engine now has.
    m_pEngine->LoadAttachments(-1);
}

void CDlgParamTab::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    ShowTabPage();
    if (pResult) *pResult = 0;
}

void CDlgParamTab::OnSize(UINT nType, int cx, int cy) {
    if (nType == kSizeMaxHide || cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    if (!m_tabCtrl.GetSafeHwnd()) return;
    CRect r;
    m_tabCtrl.GetWindowRect(&r);
    ScreenToClient(&r);
    // The vertical scroll bar's width is taken off, so lists are wrapped before they reach it.
    const int width = r.Width() - GetSystemMetrics(SM_CXVSCROLL);
    const int tab = m_tabCtrl.GetCurSel();
    if (tab < 0) return;
    // Only the current tab's lists are placed; the other tabs' lists keep their old positions
    // until a later resize while their tab is shown.
    PlaceListsOf(tab, 3, 25, width);
    // The rect is already in the page's client coordinates, so the control keeps its place and is
    // repainted.
    m_tabCtrl.MoveWindow(&r, TRUE);
    SetPageScrollBar(cy);
}
