/*
 * Builds the ETIM filter page for one catalogue group: the part numbers of the group (narrowed to
 * a node when one is given) are read from ETIM_Product. They are grouped into types, features and
 * values, with one tab per type and one check-box list per feature, arranged in rows on the tab.
 * Choosing a part number clears all checks, checks the part's values in every list of their
 * feature, and shows the part's group and picture. The configurator engine does the checking and
 * remembers the lists' rows, so it must exist before any list is made or used. m_bBuilding
 * silences list-change handling while lists are built and destroyed.
 */
#include "browser/pages/CDlgETIM.h"

#include "browser/pages/CContentPage.h"
#include "browser/pages/ContentPages.h"
#include "browser/pages/CDlgDeviceViewETIM.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "browser/pages/ThumbnailPicture.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "common/UiTexts.h"
#include "configurator/engine/CUserRuleStore.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/FileSystem.h"
#include "res/resource.h"

#include <algorithm>

namespace {

// Rows between the tab's labels and the first row of lists, and from row to row.
constexpr int kListTop = 25;
// The pitch is 10 more than the list height, leaving a 10-pixel gap: lists of row 1 start at 25 +
// 160 = 185.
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

    // The searches are linear and keep first-seen order, and duplicates are dropped at each level.
    // For example, rows (A,f1,v1,p1), (A,f1,v1,p2) and (B,f1,v2,p1) give types A and B, A's f1
    // with {v1}, B's f1 with {v2}, and parts p1, p2.
    void Add(const CString& type, const CString& feature, const CString& value, const CString& part) {
        auto t = std::find_if(types.begin(), types.end(), [&](const EtimType& e) { return e.name == type; });
        // insert returns an iterator to the new element, so t is valid either way.
        if (t == types.end()) t = types.insert(types.end(), EtimType{type, {}});
        auto f = std::find_if(t->features.begin(), t->features.end(), [&](const EtimFeature& e) { return e.name == feature; });
        if (f == t->features.end()) f = t->features.insert(t->features.end(), EtimFeature{feature, {}});
        if (std::find(f->values.begin(), f->values.end(), value) == f->values.end()) f->values.push_back(value);
        // The part list is shared across all types, not kept per type.
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
    }
};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgETIM, CConfiguratorPage)

BEGIN_MESSAGE_MAP(CDlgETIM, CConfiguratorPage)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_PARAM_BACK, OnBack)
    ON_BN_CLICKED(IDC_PARAM_RESELECT, OnReselect)
    ON_NOTIFY(TCN_SELCHANGE, IDC_ETIM_TABS, OnTabSelChange)
    // The feature lists all have check boxes: their ids come from the multiple-choice range.
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_PARAM_MULTI_LIST_FIRST, IDC_PARAM_CONTROL_FIRST, OnParamListItemChanged)
    ON_LBN_SELCHANGE(IDC_ETIM_PARTS, OnPartSelected)
END_MESSAGE_MAP()

CDlgETIM::CDlgETIM(CWnd* pParent) : CConfiguratorPage(IDD_ETIM, pParent) { m_bThumbStopsAtEnd = true; }

CDlgETIM::~CDlgETIM() = default;

void CDlgETIM::DoDataExchange(CDataExchange* pDX) {
    CConfiguratorPage::DoDataExchange(pDX);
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
    SetProgramIcon(this);
    ApplyUiTexts(this);
    SetControlSize(IDC_ETIM_TABS, 100, 100);
    EnableToolTips(TRUE);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    HideBackWithoutOwner(m_btnBack, m_pOwner);
    BuildClassification();
    return TRUE;
}

void CDlgETIM::BuildClassification() {
    // The catalogue name comes from the database: a quote in it must not end the literal.
    CString sql = u"select * from ETIM_Product where Partnumber in (select Partnumber from ETIM_Resource where  CatalogName = " +
                  QuoteSqlText(m_strCatalogName);
    // A negative node id (a group opened from the groups page) filters by catalogue name alone.
    // Otherwise, id 12 adds " and Node_Id = '12'", compared as text.
    if (m_nNodeId >= 0) {
        CString node;
        node.Format(u" and Node_Id = '%d'", m_nNodeId);
        sql += node;
    }
    // The parenthesis closes the sub-query. The order by gives the order in which Add keeps types,
    // features and values.
    sql += u" Group by Partnumber) order by TypeOrder ,FeatureOrder ,ValueOrder ";
    CUIIValueTable table;
    m_data.Query(sql, table);
    EtimClassification classes;
    for (int row = 0; row < table.GetRowCount(); ++row)
        classes.Add(table.GetValue(u"Type", row), table.GetValue(u"Feature", row), table.GetValue(u"Value", row),
                    table.GetValue(u"Partnumber", row));

    // While this is set, OnParamListItemChanged ignores the notifications that making and filling
    // the lists raise.
    m_bBuilding = TRUE;
    DestroyValueLists(true);
    m_tab.DeleteAllItems();
    // List ids start again from the first value-list id, since the old lists are gone.
    m_nNextListId = kFirstValueListId;
    m_nSkippedLists = 0;
    CRect tabClient;
    m_tab.GetClientRect(&tabClient);
    for (int t = 0; t < static_cast<int>(classes.types.size()); ++t) {
        const EtimType& type = classes.types[t];
        m_tab.InsertItem(t, type.name);
        // Lists start 3 pixels in with 2-pixel gaps. These places are provisional, because
        // LayoutTabLists moves every list of the shown tab again.
        int x = 3, row = 0;
        for (const EtimFeature& feature : type.features) {
            if (feature.values.empty()) continue;
            auto* item = new CParamItem;
            item->m_strCharacteristicName = feature.name;
            item->m_nOwner = t;
            // m_nOwner holds the tab index, which TabOfList later reads to decide where the list
            // shows.
            item->m_bMultiValued = TRUE;
            item->m_nCharacteristicId = -1;
            for (const CString& text : feature.values) {
                auto* value = new CParamValueItem;
                value->m_strValueName = text;
                item->m_arrValues.Add(value);
            }
            const int w = CreateParamList(item, x, row * kRowPitch + 135);
            if (w < 0) continue;
            x += w + 2;
            // The wrap happens after a list is placed, so it affects only the next list. For a
            // width of 500 and lists 200 wide, x goes 3, 205, 407, then 609 wraps to row 1.
            if (x > tabClient.Width()) {
                ++row;
                x = 3;
            }
        }
    }
    // The first tab is chosen when none is selected, so ShowTabPage has a tab to show.
    if (m_tab.GetItemCount() > 0 && m_tab.GetCurSel() < 0) m_tab.SetCurSel(0);
    LayoutTabLists();
    ShowTabPage();
    m_bBuilding = FALSE;

    m_listParts.ResetContent();
    // The part list is filled from the distinct part numbers, in the order they first appeared.
    for (const CString& part : classes.parts) m_listParts.AddString(part);
}

int CDlgETIM::CreateParamList(CParamItem* item, int x, int y) {
    CValueListPlace place;
    place.parent = &m_tab;
    place.x = x;
    place.y = y;
    // Lists are made hidden; ShowTabPage shows only those of the selected tab.
    place.visible = false;
    CToolTipListCtrl* list = CreateValueList(item, place);
    if (!list) return -1;
    CRect r;
    list->GetWindowRect(&r);
    // The window width is returned so the caller can advance x; -1 above tells it the list was not
    // made.
    return r.Width();
}

// A list whose item is not found gives -1, which matches no tab, so ShowTabPage hides it.
int CDlgETIM::TabOfList(CWnd* list) {
    for (auto& v : m_valueLists) {
        if (v->GetListCtrl() != list) continue;
        if (const CParamItem* item = ItemOfList(v.get())) return static_cast<int>(item->m_nOwner);
    }
    return -1;
}

void CDlgETIM::ShowTabPage() {
    const int tab = m_tab.GetCurSel();
    // With no tabs, nothing is shown or laid out.
    if (tab < 0) return;
    for (auto& list : m_lists) list->ShowWindow(TabOfList(list.get()) == tab ? SW_SHOW : SW_HIDE);
    LayoutTabLists();
}

int CDlgETIM::ArrangeLists(BOOL move) {
    CRect tabRect;
    m_tab.GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
    // Room is left for a vertical scroll bar.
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
            // With move FALSE, only the rows are counted, although the tab is still resized below.
            if (move) list->MoveWindow(x, kListTop + row * kRowPitch, w, kListHeight);
            x += w + 2;
        }
    }
    m_tab.MoveWindow(tabRect.left, tabRect.top, tabRect.Width(), row * kRowPitch + kTabBottom - tabRect.top);
    // This is the index of the last row: 0 for one row, no tab or no lists.
    return row;
}

void CDlgETIM::LayoutTabLists() { ArrangeLists(TRUE); }

void CDlgETIM::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    ShowTabPage();
    // pResult may be null when the handler is called directly.
    if (pResult) *pResult = 0;
}

void CDlgETIM::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    // Notifications raised while building or destroying the lists must not flip checks.
    if (m_bBuilding) return;
    const NMLISTVIEW* change = NewlySelectedRow(pNMHDR);
    if (!change) return;
    CListCtrlValueList* list = FindValueList(id);
    if (!list) return;
    // The list gets the focus before the engine flips the row's check.
    list->GetListCtrl()->SetFocus();
    m_pEngine->FlipCheckOnSelection(list, change->iItem);
}

void CDlgETIM::NavigateBack() {
    // A group is no catalogue node: going back from its id would find no parent and leave the
    // user on this page. Its groups page is opened again instead, as the node it belongs to.
    auto* groups = dynamic_cast<CDlgDeviceViewETIM*>(m_pOwner);
    if (m_nNodeId < 0 && groups && ::IsWindow(groups->GetSafeHwnd())) {
        // The record lives on the stack only for the call. It names the existing groups page as
        // its page and that page's owner as its owner.
        CFolderRecord record;
        record.ID = groups->m_nFolderID;
        record.Type = NodeType::EtimThumbnails;
        record.Page = groups;
        record.Owner = groups->m_pOwner;
        NavigateMainDlg(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&record));
        return;
    }
    // Otherwise the main window goes back from m_nFolderId, if a main window is set.
    if (m_pMainWindow) m_pMainWindow->NavigateBack(m_nFolderId);
}

void CDlgETIM::OnPartSelected() {
    const int selected = m_listParts.GetCurSel();
    if (selected < 0) return;
    CString part;
    m_listParts.GetText(selected, part);
    // Clearing first leaves checked only the values of this part.
    m_pEngine->ClearAllChecks();
    // The part number is a text of the database: quoted, a quote in it stays part of the value.
    CUIIValueTable table;
    m_data.Query(u"select * from ETIM_Product where Partnumber = " + QuoteSqlText(part), table);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const CString feature = table.GetValue(u"Feature", row);
        const CString value = table.GetValue(u"Value", row);
        // Every list of the feature, on every tab: a feature shared by two types is checked on both.
        for (auto& v : m_valueLists) {
            const CParamItem* item = ItemOfList(v.get());
            if (!item || item->m_strCharacteristicName != feature) continue;
            for (int r = 0; r < v->GetRowCount(); ++r) {
                // Row texts must equal the value exactly; every matching row is checked.
                if (v->GetRowText(r) != value) continue;
                v->SetCheck(r, TRUE);
                // The list scrolls so the checked row can be seen.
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
    // The group name and picture come from the first resource row, and are empty when there is
    // none.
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

void CDlgETIM::OnDestroy() {
    // Rows are saved while the lists still exist. m_bBuilding then silences the changes that
    // destroying them raises.
    if (m_pEngine) m_pEngine->SaveSelectedRows();
    m_bBuilding = TRUE;
    // Setting an empty picture deletes the bitmap the picture control holds.
    SetProductPicture(CString(), 90);
    CConfiguratorPage::OnDestroy();
}

void CDlgETIM::OnSize(UINT nType, int cx, int cy) {
    // Minimising or a zero size leaves the layout as it was.
    if (nType == kSizeTypeShowMinimize || cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    // Without the tab or a selected type, there is nothing to lay out.
    if (!m_tab.GetSafeHwnd() || m_tab.GetCurSel() < 0) return;
    LayoutTabLists();
    SetPageScrollBar(cy);
}

void CDlgETIM::SetProductPicture(const CString& path, int size) {
    HBITMAP bitmap = nullptr;
    if (!path.IsEmpty() && ::PathFileExists(path)) {
        std::unique_ptr<Gdiplus::Bitmap> thumbnail(MakeThumbnailPicture(path, size, size));
        // Transparent parts become white. GetHBITMAP makes a new bitmap that this method must
        // either hand to the control or delete.
        if (thumbnail) thumbnail->GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
    }
    if (!m_staticPicture.GetSafeHwnd()) {
        // With no control to take it, the new bitmap is deleted here.
        if (bitmap) ::DeleteObject(bitmap);
        return;
    }
    // STM_SETIMAGE returns the previous image, which is deleted. An empty path sends null, which
    // is how the picture is cleared.
    HBITMAP old = reinterpret_cast<HBITMAP>(m_staticPicture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (old) ::DeleteObject(old);
}
