#include "configurator/CDlgPLC.h"

#include "common/UiTexts.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/engine/EngineHelpers.h"
#include "configurator/PageViewers.h"
#include "configurator/SettingFont.h"
#include "data/CUIIValueTable.h"
#include "platform/controls/CMenu.h"
#include "res/resource.h"

#include <algorithm>

using configurator::ToInt;

IMPLEMENT_DYNAMIC(CDlgPLC, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgPLC, CSizingDialog)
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

const char16_t kSlotCountName[] = u"机架槽数量";
const char16_t kPowerNodeText[] = u"电源模块";
const char16_t kEmptySlotText[] = u"Empty Slot";
// A rack never has more slots than this: a count beyond it (a typing error in the catalogue)
// would fill the tree and the strip with thousands of slots.
constexpr int kMaxSlots = 32;
constexpr int kListsLeft = 130, kListsTop = 180, kLineHeight = 160;

CString ReadValueCode(DWORD_PTR itemData) { return reinterpret_cast<const CParamValueItem*>(itemData)->m_strValueCode; }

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

CDlgPLC::CDlgPLC(CWnd* pParent) : CSizingDialog(IDD_PLC, pParent) { CToolTipListCtrl::SetValueCodeReader(&ReadValueCode); }

CDlgPLC::~CDlgPLC() { delete m_pListFont; }

void CDlgPLC::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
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
    m_pEngine = std::make_unique<CConfiguratorEngine>(this, &m_data, m_nOfferItemId);
    m_pEngine->SetPolicies(CEnginePolicies::PlcRackPage());
    CSizingDialog::OnInitDialog();
    ApplyUiTexts(this);
    SetControlSize(IDC_PLC_GROUP, 100, 100);
    SetControlSizeY(IDC_PLC_TREE, 100);
    EnableToolTips(TRUE);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    if (!m_pOwnerWnd) ShowControl(IDC_PLC_BACK, FALSE);
    CBitmap images;
    if (images.LoadBitmap(IDB_PLC_TREE) && m_treeImages.Create(16, 16, ILC_COLOR16, 4, 1)) {
        m_treeImages.Add(&images, RGB(0, 0, 0));
        m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    }

    CString sql, name;
    sql.Format(u"SELECT name FROM offerItem WHERE offerItemId = %d", m_nOfferItemId);
    if (m_data.QueryValue(sql, &name) <= 0) return FALSE;
    HTREEITEM root = m_tree.InsertItem(name, 0, 0, TVI_ROOT, TVI_LAST);
    m_tree.SetItemState(root, TVIS_SELECTED, TVIS_SELECTED);
    m_tree.SelectItem(root);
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
        item->m_nOwner = reinterpret_cast<INT_PTR>(node);
        item->m_nCharacteristicId = ToInt(table.GetValueAt(r, 0));
        item->m_strCharacteristicName = Base64Decode(table.GetValueAt(r, 1).GetString());
        item->m_bMultiValued = ToInt(table.GetValueAt(r, 2)) != 0;
        m_pEngine->SetOfferItemId(offerItemId);
        m_pEngine->ReadItemValues(item);
        m_pEngine->SetOfferItemId(current);
        const int w = CreateParamList(item, x, line * kLineHeight + kListsTop);
        x += w + 2;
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
    for (UINT id = first; id < first + (IDC_PARAM_MULTI_LIST_FIRST - IDC_PARAM_LIST_FIRST); ++id) {
        bool used = false;
        for (const auto& list : m_lists) used = used || (list->GetSafeHwnd() && list->GetDlgCtrlID() == static_cast<int>(id));
        if (!used) return id;
    }
    return 0;
}

int CDlgPLC::CreateParamList(CParamItem* item, int x, int y) {
    const UINT id = FreeListId(item->m_bMultiValued != FALSE);
    auto list = std::make_unique<CToolTipListCtrl>();
    if (!id || !list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                 LVS_OWNERDRAWFIXED,
                             CRect(x, y, x + 90, y + 150), this, id)) {
        delete item;
        return 0;
    }
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | (item->m_bMultiValued ? LVS_EX_CHECKBOXES : 0));
    if (!m_pListFont) m_pListFont = CreateSettingFont(u"Param", u"宋体,12,0");
    if (m_pListFont) list->SetFont(m_pListFont, TRUE);
    list->SetToolTipCtrl(&m_toolTip);
    if (m_toolTip.GetSafeHwnd()) m_toolTip.AddTool(list.get(), u"");
    list->InsertColumn(0, item->m_strCharacteristicName, LVCFMT_LEFT, 80);
    CClientDC dc(this);
    CFont* oldFont = m_pListFont ? dc.SelectObject(m_pListFont) : nullptr;
    int width = dc.GetTextExtent(item->m_strCharacteristicName).cx + 8;
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        width = std::max(width, static_cast<int>(dc.GetTextExtent(item->m_arrValues[i]->m_strValueName).cx));
    if (oldFont) dc.SelectObject(oldFont);
    if (item->m_arrValues.GetSize() > 10) width += GetSystemMetrics(SM_CXVSCROLL);
    if (item->m_bMultiValued) width += 10 + GetSystemMetrics(SM_CXSMICON);
    if (width > 90) list->MoveWindow(x, y, width, 150);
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

std::vector<CListCtrlValueList*> CDlgPLC::ListsOf(HTREEITEM node) {
    std::vector<CListCtrlValueList*> out;
    for (auto& v : m_valueLists) {
        CParamItem* item = nullptr;
        if (m_pEngine->m_mapControls.Lookup(v.get(), item) && item->m_nOwner == reinterpret_cast<INT_PTR>(node)) out.push_back(v.get());
    }
    return out;
}

CGdipButton* CDlgPLC::ButtonOf(HTREEITEM node) {
    auto it = m_slotButtons.find(node);
    return it == m_slotButtons.end() ? nullptr : it->second;
}

void CDlgPLC::RemoveListsOf(HTREEITEM node) {
    for (CListCtrlValueList* v : ListsOf(node)) {
        m_pEngine->RemoveParamList(v);
        CListCtrl* control = v->GetListCtrl();
        if (control->GetSafeHwnd()) control->DestroyWindow();
        std::erase_if(m_valueLists, [v](const auto& p) { return p.get() == v; });
        std::erase_if(m_lists, [control](const auto& p) { return p.get() == control; });
    }
}

void CDlgPLC::RemoveChildren(HTREEITEM parent) {
    for (HTREEITEM child = m_tree.GetChildItem(parent); child;) {
        HTREEITEM next = m_tree.GetNextSiblingItem(child);
        RemoveListsOf(child);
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
    const int n = std::clamp(ToInt(list->GetRowText(row)), 0, kMaxSlots);
    HTREEITEM parent = m_tree.GetSelectedItem();
    if (!parent) return;
    RemoveChildren(parent);
    m_rack.Clear();
    CString picture;
    picture.Format(u"%s%d%s", u"Image/Rack", n, u".bmp");
    // A count the catalogue has no picture for shows the rack without slots drawn.
    if (n == 0 || !m_rack.LoadBackground(g_strAppDir + picture)) m_rack.LoadBackground(g_strAppDir + u"Image/RackDefault.bmp");

    HTREEITEM power = m_tree.InsertItem(kPowerNodeText, 0, 0, parent, TVI_LAST);
    LoadModuleParams(kPowerSupplyOfferItem, power);
    if (CGdipButton* button = m_rack.AddPowerSlot()) m_slotButtons[power] = button;
    for (int i = 0; i < n; ++i) {
        HTREEITEM slot = m_tree.InsertItem(kEmptySlotText, 0, 0, parent, TVI_LAST);
        m_slotMap[slot] = -1;
        if (CGdipButton* button = m_rack.AddSlot()) m_slotButtons[slot] = button;
    }
    m_tree.Expand(parent, TVE_EXPAND);
    m_rack.Invalidate(TRUE);
    SelectSlot();
}

void CDlgPLC::SelectSlot() {
    HTREEITEM node = m_tree.GetSelectedItem();
    if (!node) return;
    for (auto& v : m_valueLists) {
        CParamItem* item = nullptr;
        if (!m_pEngine->m_mapControls.Lookup(v.get(), item)) continue;
        v->GetListCtrl()->ShowWindow(item->m_nOwner == reinterpret_cast<INT_PTR>(node) ? SW_SHOW : SW_HIDE);
    }
    m_pEngine->SetActiveOwner(reinterpret_cast<INT_PTR>(node));
    auto slot = m_slotMap.find(node);
    if (slot != m_slotMap.end()) {
        m_nOfferItemId = slot->second;
        m_pEngine->SetOfferItemId(m_nOfferItemId);
    }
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
    quoted.Replace(u"'", u"''");
    sql.Format(u"select offerItemId from Characteristic where  characteristicName = '%s'", quoted.GetString());
    if (m_data.QueryValue(sql, &offerItem) <= 0) {
        quoted = kind;
        quoted.Replace(u"'", u"''");
        sql.Format(u"select offerItemId from Characteristic where  characteristicName = '%s'", quoted.GetString());
        if (m_data.QueryValue(sql, &offerItem) <= 0) return;
    }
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
    if (!node || !m_tree.GetParentItem(node)) return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* kinds = menu.GetSubMenu(1);
    if (!kinds) return;
    CPoint at;
    ::GetCursorPos(&at);
    kinds->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CDlgPLC::OnModuleKindCommand(UINT id) {
    for (const auto& k : kModuleKinds)
        if (k.command == id) ChooseModuleKind(k.kind);
}

CListCtrlValueList* CDlgPLC::FindValueList(UINT id) {
    for (auto& v : m_valueLists)
        if (v->GetListCtrl()->GetSafeHwnd() && v->GetListCtrl()->GetDlgCtrlID() == static_cast<int>(id)) return v.get();
    return nullptr;
}

void CDlgPLC::OnParamListClick(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CListCtrlValueList* list = FindValueList(id);
    if (!list) return;
    list->GetListCtrl()->SetFocus();
    CParamItem* item = nullptr;
    if (!m_pEngine->m_mapControls.Lookup(list, item) || item->m_bMultiValued) return;
    const bool slotCount = item->m_strCharacteristicName == kSlotCountName;
    m_pEngine->OnRowPicked(list);
    if (slotCount) BuildRack(list);
}

void CDlgPLC::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (m_bFlippingCheck || !pNMHDR) return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    CListCtrlValueList* list = FindValueList(id);
    if (!list) return;
    list->GetListCtrl()->SetFocus();
    CParamItem* item = nullptr;
    if (!m_pEngine->m_mapControls.Lookup(list, item) || !item->m_bMultiValued) return;
    m_bFlippingCheck = true;
    list->SetCheck(change->iItem, !list->GetCheck(change->iItem));
    m_pEngine->OnRowPicked(list);
    m_bFlippingCheck = false;
}

BOOL CDlgPLC::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
    return CSizingDialog::PreTranslateMessage(pMsg);
}

void CDlgPLC::OnDestroy() {
    // The page keeps no rows: its lists, items and font go with it.
    m_pEngine.reset();
    for (auto& list : m_lists)
        if (list->GetSafeHwnd()) list->DestroyWindow();
    m_valueLists.clear();
    m_lists.clear();
    m_slotButtons.clear();
    m_slotMap.clear();
    delete m_pListFont;
    m_pListFont = nullptr;
    m_linkRecord.reset();
    CSizingDialog::OnDestroy();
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
        if (x > kListsLeft && g.Width() < x + w + 2) {
            ++line;
            x = kListsLeft;
        }
        list->MoveWindow(x, line * kLineHeight - m_nScrollPos + kListsTop, w, 150, TRUE);
        x += w + 2;
    }
}

void CDlgPLC::OnSize(UINT nType, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    PlaceLists();
    GetWindowRect(&m_rcPage);
    m_nPageHeight = cy;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = m_rcPage.Height() + 100;
    info.nPage = static_cast<UINT>(cy);
    SetScrollInfo(SB_VERT, &info, TRUE);
    SetScrollPos(SB_VERT, m_nScrollPos);
}

void CDlgPLC::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int range = std::max(0, m_rcPage.Height() - m_nPageHeight);
    const int lineStep = range / 20 < 6 ? 5 : range / 20;
    const int pageStep = range / 10 < 6 ? 5 : range / 10;
    int next = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP: next -= lineStep; break;
    case SB_LINEDOWN: next += lineStep; break;
    case SB_PAGEUP: next -= pageStep; break;
    case SB_PAGEDOWN: next += pageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = static_cast<int>(nPos); break;
    default: return;
    }
    next = std::clamp(next, 0, range);
    const int delta = next - m_nScrollPos;
    if (delta == 0) return;
    m_nScrollPos = next;
    SetScrollPos(SB_VERT, m_nScrollPos);
    ScrollWindow(0, -delta);
    CSizingDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

CString CDlgPLC::GetControlText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CDlgPLC::ShowControl(int id, BOOL show) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    control->EnableWindow(show);
}

void CDlgPLC::SetProductPicture(const CString& path, int) {
    CGdipButton* button = ButtonOf(m_tree.GetSelectedItem());
    if (!button) return;
    if (!button->LoadImageFile(path)) AfxMessageBox(path, MB_OK);
    m_rack.Invalidate(TRUE);
}

// The viewers keep their own captions on this page.
void CDlgPLC::OpenHtmlViewer(const CString& path, const CString&) { configurator::OpenHtmlViewer(this, path, CString()); }

void CDlgPLC::OpenPictureViewer(const CString& path, const CString&) { configurator::OpenPictureViewer(this, path, CString()); }

void CDlgPLC::OpenLink(const CLinkTarget& target) {
    m_linkRecord.reset();
    if (m_pMainWindow) m_linkRecord = m_pMainWindow->OpenLink(this, target);
}
