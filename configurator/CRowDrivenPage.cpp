/*
 * Provides what the row-driven pages share: value lists created hidden in a given parent for a
 * given offer item, lookups from a list to its item, showing and placing the lists of one owner,
 * and passing clicks and selections to the engine's row flow. ItemOf walks m_valueLists on every
 * call, so FindList, ShowListsOf and PlaceListsOf each repeat that walk once per list.
 */
#include "configurator/CRowDrivenPage.h"

IMPLEMENT_DYNAMIC(CRowDrivenPage, CConfiguratorPage)

BEGIN_MESSAGE_MAP(CRowDrivenPage, CConfiguratorPage)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_LIST_PAGE_BUTTONS()
    ON_BN_CLICKED(IDC_PARAM_RESELECT, OnReselect)
END_MESSAGE_MAP()

CRowDrivenPage::CRowDrivenPage(UINT nIDTemplate, CWnd* pParent) : CConfiguratorPage(nIDTemplate, pParent) {}

void CRowDrivenPage::DoDataExchange(CDataExchange* pDX) {
    CConfiguratorPage::DoDataExchange(pDX);
    ExchangePageControls(pDX, kListPageControls);
}

int CRowDrivenPage::CreateValueList(CParamItem* item, CWnd* parent, int x, int y, int maxWidth, int offerItemId) {
    CValueListPlace place;
    place.parent = parent;
    place.x = x;
    place.y = y;
    place.maxWidth = maxWidth;
    // The page shows the lists of one offer item at a time.
    place.visible = false;
    place.offerItemId = offerItemId;
    CToolTipListCtrl* list = CConfiguratorPage::CreateValueList(item, place);
    if (!list) return -1;
    CRect r;
    list->GetWindowRect(&r);
    return r.Width();
}

CParamItem* CRowDrivenPage::ItemOf(CToolTipListCtrl* list) {
    for (auto& v : m_valueLists)
        if (v->GetListCtrl() == list) return ItemOfList(v.get());
    return nullptr;
}

CToolTipListCtrl* CRowDrivenPage::FindList(int characteristicId) {
    for (auto& list : m_lists) {
        const CParamItem* item = ItemOf(list.get());
        // The first list in creation order whose item has the characteristic id wins.
        if (item && item->m_nCharacteristicId == characteristicId) return list.get();
    }
    return nullptr;
}

std::vector<CToolTipListCtrl*> CRowDrivenPage::Lists() const {
    std::vector<CToolTipListCtrl*> out;
    // The pointers stay owned by m_lists and are only valid while the page holds the lists.
    for (const auto& list : m_lists) out.push_back(list.get());
    return out;
}

void CRowDrivenPage::ShowListsOf(INT_PTR owner) {
    for (auto& list : m_lists) {
        const CParamItem* item = ItemOf(list.get());
        // A list with no item is hidden too.
        list->ShowWindow(item && item->m_nOwner == owner ? SW_SHOW : SW_HIDE);
    }
}

void CRowDrivenPage::PlaceListsOf(INT_PTR owner, int left, int top, int right) {
    int x = left, line = 0;
    for (auto& list : m_lists) {
        const CParamItem* item = ItemOf(list.get());
        // Lists of other owners are skipped, keep their position and take no room.
        if (!item || item->m_nOwner != owner) continue;
        CRect r;
        list->GetWindowRect(&r);
        const int w = r.Width();
        // A list that would cross right starts a new line. Example: left 3 and right 500 with
        // lists 200 wide give x 3, then 205; the third, at 407, would end at 609, so it goes to x
        // 3, top + 160.
        if (x + w + 2 > right) {
            ++line;
            x = left;
        }
        list->MoveWindow(x, top + line * 160, w, 150, TRUE);
        x += w + 2;
    }
}

void CRowDrivenPage::OnParamListClick(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CListCtrlValueList* list = FindValueList(id);
    if (!list || !list->GetListCtrl()->GetSafeHwnd()) return;
    list->GetListCtrl()->SetFocus();
    // Clicks go to the engine's row flow, OnRowListClick.
    m_pEngine->OnRowListClick(list);
}

void CRowDrivenPage::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only a state change whose new state includes selection passes. A check flip on a row that is
    // already selected also passes, which is why the next test is needed.
    if (!change || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED)) return;
    // The notice of the engine's own check flip is no pick.
    if (m_pEngine->IsChangingRows()) return;
    CListCtrlValueList* list = FindValueList(id);
    if (!list || !list->GetListCtrl()->GetSafeHwnd()) return;
    list->GetListCtrl()->SetFocus();
    // The engine gets the changed row from the notice itself.
    m_pEngine->OnParamListItemChanged(list, change->iItem);
}

void CRowDrivenPage::OnDestroy() {
    // Rows are saved before the base OnDestroy, while the lists still exist.
    if (m_pEngine) m_pEngine->SaveSelectedRows();
    CConfiguratorPage::OnDestroy();
}
