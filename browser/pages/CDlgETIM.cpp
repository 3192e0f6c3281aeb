#include "browser/pages/CDlgETIM.h"

#include "browser/pages/CDlgDeviceViewETIM.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "browser/pages/ThumbnailPicture.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "common/UiTexts.h"
#include "configurator/SettingFont.h"
#include "configurator/engine/CUserRuleStore.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/FileSystem.h"
#include "res/resource.h"

#include <algorithm>

namespace {

// The feature lists all have check boxes: their ids come from the multiple-choice range.
constexpr int kFirstListId = IDC_PARAM_LIST_FIRST;
constexpr int kMultiListOffset = IDC_PARAM_MULTI_LIST_FIRST - IDC_PARAM_LIST_FIRST;
constexpr int kLastListId = IDC_PARAM_CONTROL_FIRST;

// Rows between the tab's labels and the first row of lists, and from row to row.
constexpr int kListTop = 25;
constexpr int kRowPitch = 160;
constexpr int kListHeight = 150;
// The tab control's bottom for one row of lists.
constexpr int kTabBottom = 333;

// The classification of the node's part numbers in the order the database gives it: types, their
// features, each feature's values, and the part numbers, each the first time it appears.
struct EtimFeature {
    CString name;
    std::vector<CString> values;
};
struct EtimType {
    CString name;
    std::vector<EtimFeature> features;
};
struct EtimClassification {
    std::vector<EtimType> types;
    std::vector<CString> parts;

    void Add(const CString& type, const CString& feature, const CString& value, const CString& part) {
        auto t = std::find_if(types.begin(), types.end(), [&](const EtimType& e) { return e.name == type; });
        if (t == types.end()) t = types.insert(types.end(), EtimType{type, {}});
        auto f = std::find_if(t->features.begin(), t->features.end(), [&](const EtimFeature& e) { return e.name == feature; });
        if (f == t->features.end()) f = t->features.insert(t->features.end(), EtimFeature{feature, {}});
        if (std::find(f->values.begin(), f->values.end(), value) == f->values.end()) f->values.push_back(value);
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
    }
};

// The value lists show the code of the row under the pointer; their rows hold value records.
CString ReadValueCode(DWORD_PTR itemData) { return reinterpret_cast<const CParamValueItem*>(itemData)->m_strValueCode; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgETIM, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgETIM, CSizingDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_PARAM_BACK, OnBack)
    ON_BN_CLICKED(IDC_PARAM_RESELECT, OnReselect)
    ON_NOTIFY(TCN_SELCHANGE, IDC_ETIM_TABS, OnTabSelChange)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, kFirstListId + kMultiListOffset, kLastListId, OnParamListItemChanged)
    ON_LBN_SELCHANGE(IDC_ETIM_PARTS, OnPartSelected)
END_MESSAGE_MAP()

CDlgETIM::CDlgETIM(CWnd* pParent) : CSizingDialog(IDD_ETIM, pParent), m_nNextListId(kFirstListId) {
    CToolTipListCtrl::SetValueCodeReader(&ReadValueCode);
}

CDlgETIM::~CDlgETIM() { delete m_pListFont; }

void CDlgETIM::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAM_PICTURE, m_staticPicture);
    DDX_Control(pDX, IDC_PARAM_BACK, m_btnBack);
    DDX_Text(pDX, IDC_PARAM_NAME, m_strPartNumber);
    DDX_Text(pDX, IDC_PARAM_DESCRIPTION, m_strGroupName);
    DDX_Control(pDX, IDC_ETIM_TABS, m_tab);
    DDX_Control(pDX, IDC_ETIM_PARTS, m_listParts);
}

BOOL CDlgETIM::OnInitDialog() {
    // The lists' rows are remembered by feature name in the one section of offer item -1.
    m_pEngine = std::make_unique<CConfiguratorEngine>(this, &m_data, -1);
    CSizingDialog::OnInitDialog();
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_MAIN) : ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_MAIN));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    ApplyUiTexts(this);
    SetControlSize(IDC_ETIM_TABS, 100, 100);
    EnableToolTips(TRUE);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd())) {
        m_btnBack.EnableWindow(FALSE);
        m_btnBack.ShowWindow(SW_HIDE);
    }
    BuildClassification();
    return TRUE;
}

void CDlgETIM::BuildClassification() {
    // The catalogue name comes from the database: a quote in it must not end the literal.
    CString sql = u"select * from ETIM_Product where Partnumber in (select Partnumber from ETIM_Resource where  CatalogName = " +
                  QuoteSqlText(m_strCatalogName);
    if (m_nNodeId >= 0) {
        CString node;
        node.Format(u" and Node_Id = '%d'", m_nNodeId);
        sql += node;
    }
    sql += u" Group by Partnumber) order by TypeOrder ,FeatureOrder ,ValueOrder ";
    CUIIValueTable table;
    m_data.Query(sql, table);
    EtimClassification classes;
    for (int row = 0; row < table.GetRowCount(); ++row)
        classes.Add(table.GetValue(u"Type", row), table.GetValue(u"Feature", row), table.GetValue(u"Value", row),
                    table.GetValue(u"Partnumber", row));

    m_bBuilding = TRUE;
    DestroyLists();
    m_tab.DeleteAllItems();
    m_nNextListId = kFirstListId;
    CRect tabClient;
    m_tab.GetClientRect(&tabClient);
    for (int t = 0; t < static_cast<int>(classes.types.size()); ++t) {
        const EtimType& type = classes.types[t];
        m_tab.InsertItem(t, type.name);
        int x = 3, row = 0;
        for (const EtimFeature& feature : type.features) {
            if (feature.values.empty()) continue;
            auto* item = new CParamItem;
            item->m_strCharacteristicName = feature.name;
            item->m_nOwner = t;
            item->m_bMultiValued = TRUE;
            item->m_nCharacteristicId = -1;
            for (const CString& text : feature.values) {
                auto* value = new CParamValueItem;
                value->m_strValueName = text;
                item->m_arrValues.Add(value);
            }
            x += CreateParamList(item, x, row * kRowPitch + 135) + 2;
            if (x > tabClient.Width()) {
                ++row;
                x = 3;
            }
        }
    }
    if (m_tab.GetItemCount() > 0 && m_tab.GetCurSel() < 0) m_tab.SetCurSel(0);
    LayoutTabLists();
    ShowTabPage();
    m_bBuilding = FALSE;

    m_listParts.ResetContent();
    for (const CString& part : classes.parts) m_listParts.AddString(part);
}

int CDlgETIM::CreateParamList(CParamItem* item, int x, int y) {
    if (!m_pListFont) m_pListFont = CreateSettingFont(u"Param", u"宋体,12,0");
    auto list = std::make_unique<CToolTipListCtrl>();
    const int id = m_nNextListId + kMultiListOffset;
    ++m_nNextListId;
    list->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED,
                 CRect(x, y, x + 90, y + kListHeight), &m_tab, id);
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_CHECKBOXES);
    if (m_pListFont) list->SetFont(m_pListFont, TRUE);
    list->SetToolTipCtrl(&m_toolTip);
    if (m_toolTip.GetSafeHwnd()) m_toolTip.AddTool(list.get(), u"");
    list->InsertColumn(0, item->m_strCharacteristicName, LVCFMT_LEFT, 80);

    // Wide enough for the feature's name and every value in the list's font, with the check box.
    CClientDC dc(this);
    CFont* oldFont = m_pListFont ? dc.SelectObject(m_pListFont) : nullptr;
    int width = dc.GetTextExtent(item->m_strCharacteristicName).cx + 8;
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        width = std::max(width, static_cast<int>(dc.GetTextExtent(item->m_arrValues[i]->m_strValueName).cx));
    if (oldFont) dc.SelectObject(oldFont);
    if (item->m_arrValues.GetSize() > 10) width += GetSystemMetrics(SM_CXVSCROLL);
    width += 10 + GetSystemMetrics(SM_CXSMICON);
    if (width > 90) list->MoveWindow(x, y, width, kListHeight);

    m_valueLists.push_back(std::make_unique<CListCtrlValueList>(list.get()));
    m_pEngine->CreateParamList(item, m_valueLists.back().get());
    CRect client;
    list->GetClientRect(&client);
    list->SetColumnWidth(0, client.Width());
    CRect r;
    list->GetWindowRect(&r);
    m_lists.push_back(std::move(list));
    return r.Width();
}

void CDlgETIM::DestroyLists() {
    for (auto& v : m_valueLists) m_pEngine->RemoveParamList(v.get());
    for (auto& list : m_lists)
        if (list->GetSafeHwnd()) list->DestroyWindow();
    m_valueLists.clear();
    m_lists.clear();
}

CListCtrlValueList* CDlgETIM::FindValueList(UINT id) {
    for (auto& v : m_valueLists)
        if (v->GetListCtrl()->GetSafeHwnd() && v->GetListCtrl()->GetDlgCtrlID() == static_cast<int>(id)) return v.get();
    return nullptr;
}

int CDlgETIM::TabOfList(CWnd* list) {
    for (auto& v : m_valueLists) {
        if (v->GetListCtrl() != list) continue;
        CParamItem* item = nullptr;
        if (m_pEngine->m_mapControls.Lookup(v.get(), item)) return static_cast<int>(item->m_nOwner);
    }
    return -1;
}

void CDlgETIM::ShowTabPage() {
    const int tab = m_tab.GetCurSel();
    if (tab < 0) return;
    for (auto& list : m_lists) list->ShowWindow(TabOfList(list.get()) == tab ? SW_SHOW : SW_HIDE);
    LayoutTabLists();
}

int CDlgETIM::ArrangeLists(BOOL move) {
    CRect tabRect;
    m_tab.GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
    const int available = tabRect.Width() - GetSystemMetrics(SM_CXVSCROLL);
    const int tab = m_tab.GetCurSel();
    int row = 0;
    if (tab >= 0) {
        int x = 3;
        for (auto& list : m_lists) {
            if (TabOfList(list.get()) != tab) continue;
            CRect r;
            list->GetWindowRect(&r);
            const int w = r.Width();
            // A list wider than the tab still starts the first row rather than leave it empty.
            if (available < x + w + 2 && x > 3) {
                ++row;
                x = 3;
            }
            if (move) list->MoveWindow(x, kListTop + row * kRowPitch, w, kListHeight);
            x += w + 2;
        }
    }
    m_tab.MoveWindow(tabRect.left, tabRect.top, tabRect.Width(), row * kRowPitch + kTabBottom - tabRect.top);
    return row;
}

void CDlgETIM::LayoutTabLists() { ArrangeLists(TRUE); }

void CDlgETIM::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    ShowTabPage();
    if (pResult) *pResult = 0;
}

void CDlgETIM::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (m_bBuilding) return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only a row that becomes selected is a pick: the notice of a check mark turning over (on the
    // selected row too) is not, or every pick would turn its own mark back.
    if (!change || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    CListCtrlValueList* list = FindValueList(id);
    if (!list) return;
    list->GetListCtrl()->SetFocus();
    m_pEngine->FlipCheckOnSelection(list, change->iItem);
}

void CDlgETIM::NavigateBack() {
    // A group is no catalogue node: going back from its id would find no parent and leave the
    // user on this page. Its groups page is opened again instead, as the node it belongs to.
    auto* groups = dynamic_cast<CDlgDeviceViewETIM*>(m_pOwner);
    if (m_nNodeId < 0 && groups && ::IsWindow(groups->GetSafeHwnd())) {
        CFolderRecord record;
        record.ID = groups->m_nFolderID;
        record.Type = NodeType::EtimThumbnails;
        record.Page = groups;
        record.Owner = groups->m_pOwner;
        NavigateMainDlg(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&record));
        return;
    }
    if (m_pMainWindow) m_pMainWindow->NavigateBack(m_nFolderId);
}

void CDlgETIM::OnPartSelected() {
    const int selected = m_listParts.GetCurSel();
    if (selected < 0) return;
    CString part;
    m_listParts.GetText(selected, part);
    m_pEngine->ClearAllChecks();
    // The part number is a text of the database: quoted, a quote in it stays part of the value.
    CUIIValueTable table;
    m_data.Query(u"select * from ETIM_Product where Partnumber = " + QuoteSqlText(part), table);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const CString feature = table.GetValue(u"Feature", row);
        const CString value = table.GetValue(u"Value", row);
        // Every list of the feature, on every tab: a feature shared by two types is checked on both.
        for (auto& v : m_valueLists) {
            CParamItem* item = nullptr;
            if (!m_pEngine->m_mapControls.Lookup(v.get(), item) || item->m_strCharacteristicName != feature) continue;
            for (int r = 0; r < v->GetRowCount(); ++r) {
                if (v->GetRowText(r) != value) continue;
                v->SetCheck(r, TRUE);
                v->GetListCtrl()->EnsureVisible(r, FALSE);
            }
        }
    }
    ShowPartDetails(part);
}

void CDlgETIM::ShowPartDetails(const CString& partNumber) {
    CUIIValueTable table;
    m_data.Query(u"select * from ETIM_Resource where Partnumber = " + QuoteSqlText(partNumber), table);
    m_strPartNumber = partNumber;
    m_strGroupName = table.GetRowCount() > 0 ? table.GetValue(u"CatalogName", 0) : CString();
    UpdateData(FALSE);
    const CString picture = table.GetRowCount() > 0 ? ReplaceFolderPlaceholders(table.GetValue(u"JPG", 0)) : CString();
    SetProductPicture(picture, 90);
}

void CDlgETIM::OnReselect() {
    // Start again: no part chosen, no value checked; the lists keep their values.
    m_listParts.SetCurSel(-1);
    m_pEngine->ClearAllChecks();
    m_strPartNumber.Empty();
    m_strGroupName.Empty();
    UpdateData(FALSE);
    SetProductPicture(CString(), 90);
}

BOOL CDlgETIM::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
    return CSizingDialog::PreTranslateMessage(pMsg);
}

void CDlgETIM::OnClose() {
    Default();
    DestroyWindow();
}

void CDlgETIM::OnDestroy() {
    if (m_pEngine) m_pEngine->SaveSelectedRows();
    m_bBuilding = TRUE;
    for (auto& list : m_lists)
        if (list->GetSafeHwnd()) list->DestroyWindow();
    m_valueLists.clear();
    m_lists.clear();
    SetProductPicture(CString(), 90);
    delete m_pListFont;
    m_pListFont = nullptr;
    CSizingDialog::OnDestroy();
}

void CDlgETIM::OnSize(UINT nType, int cx, int cy) {
    if (nType == 6 || cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    if (!m_tab.GetSafeHwnd() || m_tab.GetCurSel() < 0) return;
    LayoutTabLists();
    GetWindowRect(&m_rcPage);
    m_nPageHeight = cy;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = m_rcPage.Height() + 100;
    info.nPage = static_cast<UINT>(cy);
    SetScrollInfo(SB_VERT, &info, TRUE);
    SetScrollPos(SB_VERT, m_nScrollPos);
}

void CDlgETIM::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int range = m_rcPage.Height() - m_nPageHeight;
    const int lineStep = std::max(5, range / 20);
    const int pageStep = std::max(5, range / 10);
    int target = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP: target -= lineStep; break;
    case SB_LINEDOWN: target += lineStep; break;
    case SB_PAGEUP: target -= pageStep; break;
    case SB_PAGEDOWN: target += pageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = static_cast<int>(nPos); break;
    default: return;
    }
    target = std::clamp(target, 0, std::max(0, range));
    const int delta = target - m_nScrollPos;
    if (delta == 0) return;
    m_nScrollPos = target;
    SetScrollPos(SB_VERT, m_nScrollPos);
    ScrollWindow(0, -delta);
    CSizingDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

CString CDlgETIM::GetControlText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CDlgETIM::ShowControl(int id, BOOL show) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    control->EnableWindow(show);
}

void CDlgETIM::SetProductPicture(const CString& path, int size) {
    HBITMAP bitmap = nullptr;
    if (!path.IsEmpty() && ::PathFileExists(path)) {
        std::unique_ptr<Gdiplus::Bitmap> thumbnail(MakeThumbnailPicture(path, size, size));
        if (thumbnail) thumbnail->GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
    }
    if (!m_staticPicture.GetSafeHwnd()) {
        if (bitmap) ::DeleteObject(bitmap);
        return;
    }
    HBITMAP old = reinterpret_cast<HBITMAP>(m_staticPicture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (old) ::DeleteObject(old);
}
