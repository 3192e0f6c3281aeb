#include "configurator/CDlgParam.h"

#include "common/UiTexts.h"

IMPLEMENT_DYNAMIC(CDlgParam, CConfiguratorPage)

BEGIN_MESSAGE_MAP(CDlgParam, CConfiguratorPage)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_LIST_PAGE_BUTTONS()
    ON_BN_CLICKED(IDC_PARAM_RESELECT, OnReselect)
    ON_NOTIFY_RANGE(NM_CLICK, IDC_PARAM_LIST_FIRST, IDC_PARAM_CONTROL_FIRST, OnParamListClick)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_PARAM_MULTI_LIST_FIRST + 1, IDC_PARAM_CONTROL_FIRST, OnParamListItemChanged)
END_MESSAGE_MAP()

CDlgParam::CDlgParam(CWnd* pParent) : CConfiguratorPage(IDD_PARAM, pParent) { m_bScrollsHiddenPart = true; }

void CDlgParam::DoDataExchange(CDataExchange* pDX) {
    CConfiguratorPage::DoDataExchange(pDX);
    ExchangePageControls(pDX, kListPageControls);
}

BOOL CDlgParam::OnInitDialog() {
    // The engine exists before the first data exchange of the base.
    m_pEngine = std::make_unique<CConfiguratorEngine>(this, &m_data, m_nOfferItemId);
    CSizingDialog::OnInitDialog();
    ApplyUiTexts(this);
    SetControlSize(IDC_PARAM_GROUP, 100, 100);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    if (!m_pOwnerWnd) ShowControl(IDC_PARAM_BACK, FALSE);
    m_pEngine->ApplyDisplayFlags();
    MakeEditFonts();
    m_pEngine->LoadAttachments(-1);
    m_pEngine->LoadProductHeader();
    UpdateData(FALSE);

    CRect group;
    GetDlgItem(IDC_PARAM_GROUP)->GetWindowRect(&group);
    const int width = group.Width();
    int x = 3, line = 0;
    CArray<CParamItem*> items = m_pEngine->ReadCharacteristics();
    for (int i = 0; i < items.GetSize(); ++i) {
        const int w = CreateParamList(items[i], x, line * 160 + 170);
        // A list that could not be made takes no room, so x is left as it was.
        if (w < 0) continue;
        x += w + 2;
        // The list that crosses the edge stays on its line; the next one starts a new line.
        if (width < x) {
            ++line;
            x = 3;
        }
    }
    m_pEngine->BuildDimensionText();
    UpdateData(FALSE);
    // Starting at zero makes the first OnSize place the lists with no upward offset.
    m_nScrollPos = 0;
    return TRUE;
}

int CDlgParam::CreateParamList(CParamItem* item, int x, int y) {
    CValueListPlace place;
    place.x = x;
    place.y = y;
    CToolTipListCtrl* list = CreateValueList(item, place);
    if (!list) return -1;
    CRect r;
    list->GetWindowRect(&r);
    return r.Width();
}

void CDlgParam::OnParamListClick(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CListCtrlValueList* list = FindValueList(id);
    // An id with no value list, or a list whose control has no window, is ignored.
    if (!list || !list->GetListCtrl()->GetSafeHwnd()) return;
    list->GetListCtrl()->SetFocus();
    m_pEngine->OnParamListClick(list);
}

BOOL CDlgParam::PreTranslateMessage(MSG* pMsg) {
    // Space on a list of single choices picks its focused row, as a click on the row does.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE) {
        // FromHandlePermanent finds only windows MFC has attached, and the cast keeps only list
        // controls. Lists with check boxes fall through to the base, so Space there keeps the
        // control's own handling.
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(pMsg->hwnd));
        if (list && FindValueList(static_cast<UINT>(list->GetDlgCtrlID())) &&
            !(list->GetExtendedStyle() & LVS_EX_CHECKBOXES)) {
            const int row = list->GetNextItem(-1, LVNI_FOCUSED);
            if (row >= 0) TurnMarkOfRow(list, row);
            // The key is swallowed even when no row has the focus, so the list never handles Space
            // itself.
            return TRUE;
        }
    }
    return CConfiguratorPage::PreTranslateMessage(pMsg);
}

void CDlgParam::TurnMarkOfRow(CListCtrl* list, int row) {
    CListCtrlValueList* values = FindValueList(static_cast<UINT>(list->GetDlgCtrlID()));
    if (!values) return;
    list->SetFocus();
    // The row is selected and focused before the engine runs, so the engine reads it as the
    // current selection.
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_pEngine->OnParamListClick(values);
}

void CDlgParam::OnParamListItemChanged(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    m_pEngine->OnParamListItemChanged(FindValueList(id));
}

void CDlgParam::OnDestroy() {
    // Saving happens before the base OnDestroy, while the lists still exist.
    if (m_pEngine) m_pEngine->SaveSelectedRows();
    CConfiguratorPage::OnDestroy();
}

void CDlgParam::OnSize(UINT nType, int cx, int cy) {
    // Zero sizes, as when the window is minimized, leave the layout as it is.
    if (cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    if (CWnd* group = GetDlgItem(IDC_PARAM_GROUP)) {
        CRect g;
        group->GetWindowRect(&g);
        int x = 3, line = 0;
        for (auto& list : m_lists) {
            CRect r;
            list->GetWindowRect(&r);
            const int w = r.Width();
            if (g.Width() < x + w + 2) {
                ++line;
                x = 3;
            }
            // Every list is 150 high, which leaves 10 pixels between lines.
            list->MoveWindow(x, line * 160 - m_nScrollPos + 170, w, 150, TRUE);
            x += w + 2;
        }
    }
    SetPageScrollBar(cy);
}

