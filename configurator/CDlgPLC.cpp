/*
 * Drives the PLC rack page, which uses a tree whose root is the page's offer item and whose
 * children are a power-supply node and the rack slots. Every value list belongs to one tree node:
 * its item's m_nOwner holds the node handle. Selecting a node shows only that node's lists, makes
 * the node's offer item current (from m_slotMap, where -1 means an empty slot) and selects its
 * strip button (from m_slotButtons). Picking a value in the slot-count characteristic rebuilds the
 * selected node's children and the strip. Choosing a module kind from the right-click menu finds
 * the offer item by characteristic name and loads its lists into that node.
 */
#include "configurator/CDlgPLC.h"

#include "common/UiTexts.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/engine/EngineHelpers.h"
#include "configurator/PageViewers.h"
#include "data/CUIIValueTable.h"
#include "platform/controls/CMenu.h"
#include "platform/sys/PathResolve.h"
#include "res/resource.h"

#include <algorithm>

using configurator::ToInt;

IMPLEMENT_DYNAMIC(CDlgPLC, CConfiguratorPage)

BEGIN_MESSAGE_MAP(CDlgPLC, CConfiguratorPage)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_PLC_PDF, OnPdfButton)
    ON_BN_CLICKED(IDC_PLC_CURVE, OnCurveButton)
    ON_BN_CLICKED(IDC_PLC_STANDARD1, OnStandard1Button)
    ON_BN_CLICKED(IDC_PLC_STANDARD2, OnStandard2Button)
    ON_BN_CLICKED(IDC_PLC_BACK, OnBack)
    ON_NOTIFY_RANGE(NM_CLICK, IDC_PARAM_LIST_FIRST, IDC_PARAM_MULTI_LIST_FIRST - 1, OnParamListClick)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_PARAM_MULTI_LIST_FIRST, IDC_PARAM_CONTROL_FIRST - 1, OnParamListItemChanged)
    ON_NOTIFY(NM_RCLICK, IDC_PLC_TREE, OnTreeRightClick)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PLC_TREE, OnTreeSelChanged)
    ON_COMMAND_RANGE(ID_KIND_COUNTER, ID_KIND_PROCESSOR, OnModuleKindCommand)
END_MESSAGE_MAP()

namespace {

// Compared with the decoded characteristic name in OnParamListClick to recognise the list whose
// pick rebuilds the rack.
const char16_t kSlotCountName[] = u"机架槽数量";
const char16_t kPowerNodeText[] = u"电源模块";
const char16_t kEmptySlotText[] = u"Empty Slot";
// A rack never has more slots than this: a count beyond it (a typing error in the catalogue)
// would fill the tree and the strip with thousands of slots.
constexpr int kMaxSlots = 32;
// Lines are 160 pixels apart while PlaceLists gives every list a height of 150, leaving a 10 pixel
// gap between lines.
constexpr int kListsLeft = 130, kListsTop = 180, kLineHeight = 160;

// The module kinds of the menu: each command's text is the kind it chooses.
const struct {
    UINT command;
    const char16_t* kind;
} kModuleKinds[] = {
    {ID_KIND_PROCESSOR, u"处理器"},        {ID_KIND_COUNTER, u"计数模块"},      {ID_KIND_ETHERNET, u"以太网模块"},
    {ID_KIND_NETWORK, u"通信/网络模块"},   {ID_KIND_DIGITAL_IO, u"DI/DO模块"},  {ID_KIND_ANALOG_IO, u"AI/AO模块"},
    {ID_KIND_TEMPERATURE, u"温度输入模块"}, {ID_KIND_MOTION, u"运动控制模块"},
};

}  // namespace

CDlgPLC::CDlgPLC(CWnd* pParent) : CConfiguratorPage(IDD_PLC, pParent) { m_bThumbStopsAtEnd = true; }

CDlgPLC::~CDlgPLC() = default;

void CDlgPLC::DoDataExchange(CDataExchange* pDX) {
    CConfiguratorPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLC_STANDARD2, m_btnStandard2);
    DDX_Control(pDX, IDC_PLC_STANDARD1, m_btnStandard1);
    DDX_Control(pDX, IDC_PLC_PDF, m_btnPdf);
    DDX_Control(pDX, IDC_PLC_CURVE, m_btnCurve);
    DDX_Control(pDX, IDC_PLC_SIZE_BUTTON, m_btnSizeLink);
    DDX_Control(pDX, IDC_PLC_BACK, m_btnBack);
    DDX_Control(pDX, IDC_PLC_TREE, m_tree);
    DDX_Control(pDX, IDC_PLC_RACK, m_rack);
}

BOOL CDlgPLC::OnInitDialog() {
    MakeEngine(m_nOfferItemId, CEnginePolicies::PlcRackPage());
    CSizingDialog::OnInitDialog();
    ApplyUiTexts(this);
    SetControlSize(IDC_PLC_GROUP, 100, 100);
    SetControlSizeY(IDC_PLC_TREE, 100);
    EnableToolTips(TRUE);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    if (!m_pOwnerWnd) ShowControl(IDC_PLC_BACK, FALSE);
    CBitmap images;
    // Without the bitmap or the image list, the tree simply shows no icons.
    if (images.LoadBitmap(IDB_PLC_TREE) && m_treeImages.Create(16, 16, ILC_COLOR16, 4, 1)) {
        m_treeImages.Add(&images, RGB(0, 0, 0));
        m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    }

    CString sql, name;
    sql.Format(u"SELECT name FROM offerItem WHERE offerItemId = %d", m_nOfferItemId);
    // With no offer item of that id, the tree stays empty and nothing more is built.
    if (m_data.QueryValue(sql, &name) <= 0) return FALSE;
    HTREEITEM root = m_tree.InsertItem(name, 0, 0, TVI_ROOT, TVI_LAST);
    m_tree.SetItemState(root, TVIS_SELECTED, TVIS_SELECTED);
    m_tree.SelectItem(root);
    // The root maps to the page's own item, so selecting it again makes that item current.
    m_slotMap[root] = m_nOfferItemId;
    LoadModuleParams(m_nOfferItemId, root);
    SelectSlot();
    m_rack.LoadBackground(g_strAppDir + u"Image/RackDefault.bmp");
    UpdateData(FALSE);
    m_nScrollPos = 0;
    return TRUE;
}

BOOL CDlgPLC::LoadModuleParams(int offerItemId, HTREEITEM node) {
    CRect group;
    GetDlgItem(IDC_PLC_GROUP)->GetWindowRect(&group);
    const int width = group.Width();
    m_slotMap[node] = offerItemId;
    CString sql;
    sql.Format(u"SELECT characteristicId, characteristicName,multiValued FROM characteristic WHERE offerItemId = %d and Visable <> 0 ORDER BY characteristicOrder",
               offerItemId);
    CUIIValueTable table;
    m_data.Query(sql, table);
    // The values are the module's own; the rows restored are those of the page's current item.
    const int current = m_pEngine->GetOfferItemId();
    int x = kListsLeft, line = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        auto* item = new CParamItem;
        // The node handle is the owner key that ListsOf and SelectSlot match against.
        item->m_nOwner = reinterpret_cast<INT_PTR>(node);
        item->m_nCharacteristicId = ToInt(table.GetValueAt(r, 0));
        item->m_strCharacteristicName = Base64Decode(table.GetValueAt(r, 1).GetString());
        item->m_bMultiValued = ToInt(table.GetValueAt(r, 2)) != 0;
        m_pEngine->SetOfferItemId(offerItemId);
        m_pEngine->ReadItemValues(item);
        m_pEngine->SetOfferItemId(current);
        const int w = CreateParamList(item, x, line * kLineHeight + kListsTop);
        x += w + 2;
        // Wrapping happens after a list is placed, so the list that crosses the width stays on its
        // line and the next one starts the new line.
        if (width < x) {
            ++line;
            x = kListsLeft;
        }
    }
    return TRUE;
}

UINT CDlgPLC::FreeListId(bool multiValued) const {
    // The lowest id of the range that no list has: lists of removed nodes give theirs back, so
    // rebuilding the rack again and again never runs out of ids the page can hear.
    const UINT first = multiValued ? IDC_PARAM_MULTI_LIST_FIRST : IDC_PARAM_LIST_FIRST;
    // Single-choice and multiple-choice ids both span as many ids as lie between the two range
    // starts.
    for (UINT id = first; id < first + (IDC_PARAM_MULTI_LIST_FIRST - IDC_PARAM_LIST_FIRST); ++id) {
        bool used = false;
        // A list whose window is already destroyed does not hold its id.
        for (const auto& list : m_lists) used = used || (list->GetSafeHwnd() && list->GetDlgCtrlID() == static_cast<int>(id));
        if (!used) return id;
    }
    return 0;
}

int CDlgPLC::CreateParamList(CParamItem* item, int x, int y) {
    CValueListPlace place;
    place.x = x;
    place.y = y;
    place.id = FreeListId(item->m_bMultiValued != FALSE);
    // No free id means no list will take the item, so it is deleted here. Returning 0 keeps the
    // layout from advancing.
    if (!place.id) {
        delete item;
        return 0;
    }
    CToolTipListCtrl* list = CreateValueList(item, place);
    if (!list) return 0;
    CRect r;
    list->GetWindowRect(&r);
    return r.Width();
}

std::vector<CListCtrlValueList*> CDlgPLC::ListsOf(HTREEITEM node) {
    std::vector<CListCtrlValueList*> out;
    for (auto& v : m_valueLists) {
        const CParamItem* item = ItemOfList(v.get());
        if (item && item->m_nOwner == reinterpret_cast<INT_PTR>(node)) out.push_back(v.get());
    }
    return out;
}

CGdipButton* CDlgPLC::ButtonOf(HTREEITEM node) {
    auto it = m_slotButtons.find(node);
    // Only a button the strip still holds is handed out.
    return it == m_slotButtons.end() || !m_rack.Holds(it->second) ? nullptr : it->second;
}

void CDlgPLC::RemoveListsOf(HTREEITEM node) {
    // ListsOf collects the lists first, so erasing from m_valueLists inside the loop does not
    // disturb the iteration.
    for (CListCtrlValueList* v : ListsOf(node)) {
        // The engine lets go of the list before the erase below frees it, so the engine keeps no
        // pointer to a freed value list.
        m_pEngine->RemoveParamList(v);
        CListCtrl* control = v->GetListCtrl();
        if (control->GetSafeHwnd()) control->DestroyWindow();
        std::erase_if(m_valueLists, [v](const auto& p) { return p.get() == v; });
        std::erase_if(m_lists, [control](const auto& p) { return p.get() == control; });
    }
}

void CDlgPLC::RemoveChildren(HTREEITEM parent) {
    for (HTREEITEM child = m_tree.GetChildItem(parent); child;) {
        // The next sibling is taken before the child is deleted, because its handle is invalid
        // afterwards.
        HTREEITEM next = m_tree.GetNextSiblingItem(child);
        // An expansion rack in a slot has slots of its own: they go with it.
        RemoveChildren(child);
        RemoveListsOf(child);
        // Both maps drop the handle, so a later lookup cannot find a deleted node.
        m_slotMap.erase(child);
        m_slotButtons.erase(child);
        m_tree.DeleteItem(child);
        child = next;
    }
}

void CDlgPLC::BuildRack(CListCtrlValueList* list) {
    const int row = list->GetFirstSelectedRow();
    // A click that took the count back leaves the rack as it is.
    if (row < 0) return;
    // The count is clamped: "8" gives 8, "40" gives 32, and a negative value gives 0.
    const int n = std::clamp(ToInt(list->GetRowText(row)), 0, kMaxSlots);
    // The clicked list is visible only while its node is selected, so the selected node is the one
    // whose rack is rebuilt.
    HTREEITEM parent = m_tree.GetSelectedItem();
    if (!parent) return;
    RemoveChildren(parent);
    // The strip shows one rack: clearing it destroys the buttons of every node, those of an
    // outer rack included, so the map lets go of all of them with it.
    m_rack.Clear();
    m_slotButtons.clear();
    CString picture;
    // For example, n = 8 gives "Image/Rack8.bmp" in the program directory.
    picture.Format(u"%s%d%s", u"Image/Rack", n, u".bmp");
    // A count the catalogue has no picture for shows the rack without slots drawn.
    if (n == 0 || !m_rack.LoadBackground(g_strAppDir + picture)) m_rack.LoadBackground(g_strAppDir + u"Image/RackDefault.bmp");

    HTREEITEM power = m_tree.InsertItem(kPowerNodeText, 0, 0, parent, TVI_LAST);
    // The power node is added first with the power-supply item's lists, even when the count is 0.
    LoadModuleParams(kPowerSupplyOfferItem, power);
    if (CGdipButton* button = m_rack.AddPowerSlot()) m_slotButtons[power] = button;
    for (int i = 0; i < n; ++i) {
        HTREEITEM slot = m_tree.InsertItem(kEmptySlotText, 0, 0, parent, TVI_LAST);
        // -1 marks a slot with no module yet; selecting it makes the current item -1.
        m_slotMap[slot] = -1;
        if (CGdipButton* button = m_rack.AddSlot()) m_slotButtons[slot] = button;
    }
    m_tree.Expand(parent, TVE_EXPAND);
    m_rack.Invalidate(TRUE);
    // The selection stays on the parent, so SelectSlot re-shows the parent's lists and lays them
    // out again.
    SelectSlot();
}

void CDlgPLC::SelectSlot() {
    HTREEITEM node = m_tree.GetSelectedItem();
    if (!node) return;
    for (auto& v : m_valueLists) {
        const CParamItem* item = ItemOfList(v.get());
        if (!item) continue;
        // PlaceLists skips hidden lists, so only the selected node's lists are packed into lines.
        v->GetListCtrl()->ShowWindow(item->m_nOwner == reinterpret_cast<INT_PTR>(node) ? SW_SHOW : SW_HIDE);
    }
    // The engine is told which node's lists are now live.
    m_pEngine->SetActiveOwner(reinterpret_cast<INT_PTR>(node));
    auto slot = m_slotMap.find(node);
    if (slot != m_slotMap.end()) {
        m_nOfferItemId = slot->second;
        m_pEngine->SetOfferItemId(m_nOfferItemId);
    }
    // ButtonOf gives null for the root and for nodes whose button left the strip, so the strip's
    // selection is then left unchanged.
    if (CGdipButton* button = ButtonOf(node)) m_rack.Select(button);
    m_pEngine->LoadAttachments(-1);
    PlaceLists();
    m_rack.Invalidate(TRUE);
}

void CDlgPLC::ChooseModuleKind(CString kind) {
    HTREEITEM node = m_tree.GetSelectedItem();
    if (!node) return;
    // Characteristic names are stored in Base64; a catalogue that kept the kind as plain text
    // is found too.
    CString sql, offerItem;
    CString quoted = Base64Encode(kind);
    // Quotes are doubled, so a quote in the text cannot end the SQL literal.
    quoted.Replace(u"'", u"''");
    sql.Format(u"select offerItemId from Characteristic where  characteristicName = '%s'", quoted.GetString());
    // A result of 0 or less means no row matched, so the plain-text form is tried next.
    if (m_data.QueryValue(sql, &offerItem) <= 0) {
        quoted = kind;
        quoted.Replace(u"'", u"''");
        sql.Format(u"select offerItemId from Characteristic where  characteristicName = '%s'", quoted.GetString());
        if (m_data.QueryValue(sql, &offerItem) <= 0) return;
    }
    // The node's text changes only once a matching item is found, so an unknown kind leaves the
    // slot untouched.
    m_tree.SetItemText(node, kind);
    // The module placed before in this slot goes with its lists.
    RemoveListsOf(node);
    LoadModuleParams(ToInt(offerItem), node);
    // The new module becomes the current item at once, so its lists and rules are live.
    SelectSlot();
}

void CDlgPLC::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    SelectSlot();
}

void CDlgPLC::OnTreeRightClick(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    HTREEITEM node = m_tree.GetSelectedItem();
    // The root has no parent, so the menu never opens on it. The root's module is the page's own
    // item.
    if (!node || !m_tree.GetParentItem(node)) return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* kinds = menu.GetSubMenu(1);
    if (!kinds) return;
    CPoint at;
    ::GetCursorPos(&at);
    // The chosen command is routed through the ID_KIND command range to OnModuleKindCommand.
    kinds->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CDlgPLC::OnModuleKindCommand(UINT id) {
    // The kind text comes from the table, not from the menu item, so menu captions can differ from
    // catalogue names.
    for (const auto& k : kModuleKinds)
        if (k.command == id) ChooseModuleKind(k.kind);
}

void CDlgPLC::OnParamListClick(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CListCtrlValueList* list = FindValueList(id);
    if (!list) return;
    list->GetListCtrl()->SetFocus();
    const CParamItem* item = ItemOfList(list);
    // Only single-choice lists are handled here; checks in multiple-choice lists arrive through
    // item changes.
    if (!item || item->m_bMultiValued) return;
    const bool slotCount = item->m_strCharacteristicName == kSlotCountName;
    // The engine takes the pick before the rack is rebuilt, so the new count is already chosen
    // when the lists change.
    m_pEngine->OnRowPicked(list);
    if (slotCount) BuildRack(list);
}

void CDlgPLC::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    // SetCheck below raises another item change; the flag keeps that change from toggling the
    // check back.
    if (m_bFlippingCheck) return;
    const NMLISTVIEW* change = NewlySelectedRow(pNMHDR);
    if (!change) return;
    CListCtrlValueList* list = FindValueList(id);
    if (!list) return;
    list->GetListCtrl()->SetFocus();
    const CParamItem* item = ItemOfList(list);
    if (!item || !item->m_bMultiValued) return;
    m_bFlippingCheck = true;
    // Every newly selected row flips its check, so selecting a checked row unchecks it.
    list->SetCheck(change->iItem, !list->GetCheck(change->iItem));
    m_pEngine->OnRowPicked(list);
    m_bFlippingCheck = false;
}

void CDlgPLC::OnDestroy() {
    // The page keeps no rows: its lists, items and font go with it.
    m_pEngine.reset();
    // The tree items and strip buttons go with the window, so the maps must not keep their
    // handles.
    m_slotButtons.clear();
    m_slotMap.clear();
    CConfiguratorPage::OnDestroy();
}

void CDlgPLC::PlaceLists() {
    CWnd* group = GetDlgItem(IDC_PLC_GROUP);
    if (!group) return;
    CRect g;
    group->GetWindowRect(&g);
    int x = kListsLeft, line = 0;
    for (auto& list : m_lists) {
        if (!list->IsWindowVisible()) continue;
        CRect r;
        list->GetWindowRect(&r);
        const int w = r.Width();
        // A line wraps only when it already holds a list. With a group 500 wide, a 400-wide list
        // sits at 130 and x becomes 532; a 200-wide list then needs 734, which is over 500, so it
        // starts the next line.
        if (x > kListsLeft && g.Width() < x + w + 2) {
            ++line;
            x = kListsLeft;
        }
        // The scroll position moves every line up by the same amount.
        list->MoveWindow(x, line * kLineHeight - m_nScrollPos + kListsTop, w, 150, TRUE);
        x += w + 2;
    }
}

void CDlgPLC::OnSize(UINT nType, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    // After the base class has resized, PlaceLists re-packs the lists into the new group width.
    CSizingDialog::OnSize(nType, cx, cy);
    PlaceLists();
    SetPageScrollBar(cy);
}

void CDlgPLC::SetProductPicture(const CString& path, int) {
    CGdipButton* button = ButtonOf(m_tree.GetSelectedItem());
    if (!button) return;
    // A picture that cannot be read is reported with its path on disk.
    if (!button->LoadImageFile(path)) AfxMessageBox(qv::PathOnDisk(path), MB_OK);
    // The strip is repainted so the button's new picture shows.
    m_rack.Invalidate(TRUE);
}

// The viewers keep their own captions on this page.
void CDlgPLC::OpenHtmlViewer(const CString& path, const CString&) { configurator::OpenHtmlViewer(this, path, CString()); }

void CDlgPLC::OpenPictureViewer(const CString& path, const CString&) { configurator::OpenPictureViewer(this, path, CString()); }
