/*
 * A configurator dialog page that turns parameter items into list controls and hands them to a
 * CConfiguratorEngine for filling and selection handling. MakeEngine must run before
 * ExchangePageControls and CreateValueList, which both use the engine. Each list lives twice: the
 * control in m_lists and its IValueList wrapper in m_valueLists, and DestroyValueLists releases
 * both together. The page also scrolls its own content vertically, turns presses on check boxes
 * into selection changes, and owns the fonts and product picture it creates, released in
 * OnDestroy.
 */
#include "configurator/CConfiguratorPage.h"

#include "configurator/PageViewers.h"
#include "configurator/SettingFont.h"
#include "platform/gdiplus/Gdiplus.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CConfiguratorPage, CSizingDialog)

namespace {

// The value lists show the code of the row under the pointer; their rows hold value records.
CString ReadValueCode(DWORD_PTR itemData) { return reinterpret_cast<const CParamValueItem*>(itemData)->m_strValueCode; }

}  // namespace

// Installs the code reader for every CToolTipListCtrl, so the item data of each list row must
// point to a CParamValueItem.
CConfiguratorPage::CConfiguratorPage(UINT nIDTemplate, CWnd* pParent) : CSizingDialog(nIDTemplate, pParent) {
    CToolTipListCtrl::SetValueCodeReader(&ReadValueCode);
}

// OnDestroy nulls these pointers, so after it these deletes have nothing left to free.
CConfiguratorPage::~CConfiguratorPage() {
    delete m_pProductImage;
    delete m_pNameFont;
    delete m_pDimFont;
    delete m_pListFont;
}

void CConfiguratorPage::MakeEngine(int activeOfferItemId, const CEnginePolicies& policies) {
    // Any earlier engine is destroyed here.
    m_pEngine = std::make_unique<CConfiguratorEngine>(this, &m_data, activeOfferItemId);
    m_pEngine->SetPolicies(policies);
}

// ExchangePageControls skips any field that is zero.
const CPageControlIds kListPageControls = [] {
    CPageControlIds ids;
    ids.standard2 = IDC_PARAM_STANDARD2;
    ids.standard1 = IDC_PARAM_STANDARD1;
    ids.pdf = IDC_PARAM_PDF;
    ids.curve = IDC_PARAM_CURVE;
    ids.sizeButton = IDC_PARAM_SIZE_BUTTON;
    ids.picture = IDC_PARAM_PICTURE;
    ids.back = IDC_PARAM_BACK;
    ids.dimText = IDC_PARAM_DIM_TEXT;
    ids.showDescription = IDC_PARAM_SHOW_DESCRIPTION;
    ids.name = IDC_PARAM_NAME;
    ids.description = IDC_PARAM_DESCRIPTION;
    ids.sizeNames = IDC_PARAM_SIZE_NAMES;
    ids.sizeValues = IDC_PARAM_SIZE_VALUES;
    return ids;
}();

void CConfiguratorPage::ExchangePageControls(CDataExchange* pDX, const CPageControlIds& ids) {
    if (ids.standard2) DDX_Control(pDX, ids.standard2, m_btnStandard2);
    if (ids.standard1) DDX_Control(pDX, ids.standard1, m_btnStandard1);
    if (ids.pdf) DDX_Control(pDX, ids.pdf, m_btnPdf);
    if (ids.curve) DDX_Control(pDX, ids.curve, m_btnCurve);
    if (ids.sizeButton) DDX_Control(pDX, ids.sizeButton, m_btnSizeLink);
    if (ids.picture) DDX_Control(pDX, ids.picture, m_staticPicture);
    if (ids.back) DDX_Control(pDX, ids.back, m_btnBack);
    // The engine must exist here, since its fields are bound without a check.
    CConfiguratorEngine& e = *m_pEngine;
    if (ids.dimText) DDX_Text(pDX, ids.dimText, e.m_strDimText);
    if (ids.showDescription) DDX_Check(pDX, ids.showDescription, e.m_bShowDescription);
    if (ids.name) DDX_Text(pDX, ids.name, e.m_strName);
    if (ids.description) DDX_Text(pDX, ids.description, e.m_strDescription);
    if (ids.sizeNames) DDX_Text(pDX, ids.sizeNames, e.m_strSizeNames);
    if (ids.sizeValues) DDX_Text(pDX, ids.sizeValues, e.m_strSizeValues);
    if (ids.sizeNames) DDX_Control(pDX, ids.sizeNames, m_editSizeNames);
    if (ids.sizeValues) DDX_Control(pDX, ids.sizeValues, m_editSizeValues);
}

void CConfiguratorPage::MakeEditFonts() {
    // Each font comes from a setting with a built-in default. A null font leaves the control's own
    // font, and both controls must be on the template.
    m_pNameFont = CreateSettingFont(u"Name", u"宋体,12,1");
    if (m_pNameFont) GetDlgItem(IDC_PARAM_NAME)->SetFont(m_pNameFont, TRUE);
    m_pDimFont = CreateSettingFont(u"EditDimension", u"Arial,12,0");
    if (m_pDimFont) GetDlgItem(IDC_PARAM_DIM_TEXT)->SetFont(m_pDimFont, TRUE);
}

CFont* CConfiguratorPage::ListFont() {
    // Made on first use and shared by every value list; a failed creation is tried again on the
    // next call.
    if (!m_pListFont) m_pListFont = CreateSettingFont(u"Param", u"宋体,12,0");
    return m_pListFont;
}

UINT CConfiguratorPage::NextValueListId(BOOL multiValued) {
    // A list beyond the ids the page hears would take clicks that reach nobody, and its id would
    // be another control's: it gets none.
    if (m_nNextListId - kFirstValueListId >= kMaxValueLists) {
        ++m_nSkippedLists;
        return 0;
    }
    // Ids run from kFirstValueListId, so a third list that is multi-valued gets kFirstValueListId
    // + 2 + kMultiValueListOffset. Once kMaxValueLists ids are used, each call returns 0 and
    // counts a skip.
    const int id = multiValued ? m_nNextListId + kMultiValueListOffset : m_nNextListId;
    ++m_nNextListId;
    return static_cast<UINT>(id);
}

CToolTipListCtrl* CConfiguratorPage::CreateValueList(CParamItem* item, const CValueListPlace& place) {
    // A place with no id takes the next free one; a zero from NextValueListId makes the call fail.
    const UINT id = place.id ? place.id : NextValueListId(item->m_bMultiValued);
    CWnd* parent = place.parent ? place.parent : this;
    const int x = place.x, y = place.y;
    auto list = std::make_unique<CToolTipListCtrl>();
    if (place.offerItemId >= 0) list->m_nOfferItemId = place.offerItemId;
    list->m_bReadOnly = item->m_bReadOnly;
    if (!id || !list->Create((place.visible ? WS_VISIBLE : 0) | WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                 LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED,
                             CRect(x, y, x + 90, y + 150), parent, id)) {
        // On failure the item is deleted here, so the caller must not touch it after a null
        // result.
        delete item;
        return nullptr;
    }
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | (item->m_bMultiValued ? LVS_EX_CHECKBOXES : 0));
    CFont* font = ListFont();
    if (font) list->SetFont(font, TRUE);
    list->SetToolTipCtrl(&m_toolTip);
    if (m_toolTip.GetSafeHwnd()) m_toolTip.AddTool(list.get(), u"");
    list->InsertColumn(0, item->m_strCharacteristicName, LVCFMT_LEFT, 80);

    // Measured in the font the list shows, so that the values fit.
    CClientDC dc(this);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    int width = dc.GetTextExtent(item->m_strCharacteristicName).cx + 8;
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        width = std::max(width, static_cast<int>(dc.GetTextExtent(item->m_arrValues[i]->m_strValueName).cx));
    if (oldFont) dc.SelectObject(oldFont);
    // For example, a header of 60 pixels gives 68, and a longest value of 120 gives 120. Over ten
    // values adds the scroll bar width, and the list only widens past its starting 90.
    if (item->m_arrValues.GetSize() > 10) width += GetSystemMetrics(SM_CXVSCROLL);
    // The check box stands beside the text, so its width comes on top of the margin.
    if (item->m_bMultiValued) width += 10 + GetSystemMetrics(SM_CXSMICON);
    if (place.maxWidth > 0) width = std::min(width, place.maxWidth);
    if (width > 90) list->MoveWindow(x, y, width, 150);

    // The wrapper is stored before the engine sees it, and the unique_ptr keeps its address fixed;
    // the control itself goes to m_lists.
    m_valueLists.push_back(std::make_unique<CListCtrlValueList>(list.get()));
    if (place.offerItemId >= 0) m_pEngine->CreateParamList(item, m_valueLists.back().get(), place.offerItemId);
    else m_pEngine->CreateParamList(item, m_valueLists.back().get());
    // Sized once the rows are in: a long list's scroll bar then leaves no room for a horizontal one.
    CRect client;
    list->GetClientRect(&client);
    list->SetColumnWidth(0, client.Width());
    m_lists.push_back(std::move(list));
    // The pointer stays valid until DestroyValueLists or OnDestroy.
    return m_lists.back().get();
}

const NMLISTVIEW* CConfiguratorPage::NewlySelectedRow(const NMHDR* pNMHDR) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only a change into the selected state counts; a deselection, a focus change or a row already
    // selected yields null.
    if (!change || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED))
        return nullptr;
    return change;
}

CParamItem* CConfiguratorPage::ItemOfList(IValueList* list) {
    CParamItem* item = nullptr;
    // Null when there is no engine or the engine does not know the list.
    if (!m_pEngine || !m_pEngine->m_mapControls.Lookup(list, item)) return nullptr;
    return item;
}

CListCtrlValueList* CConfiguratorPage::FindValueList(UINT id) {
    // Lists whose window is gone are passed over.
    for (auto& v : m_valueLists)
        if (v->GetListCtrl()->GetSafeHwnd() && v->GetListCtrl()->GetDlgCtrlID() == static_cast<int>(id)) return v.get();
    return nullptr;
}

void CConfiguratorPage::DestroyValueLists(bool forgetInEngine) {
    // The engine forgets the wrappers before they are freed below; OnDestroy passes false.
    if (forgetInEngine && m_pEngine)
        for (auto& v : m_valueLists) m_pEngine->RemoveParamList(v.get());
    for (auto& list : m_lists)
        if (list->GetSafeHwnd()) list->DestroyWindow();
    m_valueLists.clear();
    m_lists.clear();
}

int CConfiguratorPage::HiddenBelow(int cy) {
    int bottom = 0;
    for (CWnd* child = GetTopWindow(); child; child = child->GetNextWindow()) {
        if (!(child->GetStyle() & WS_VISIBLE)) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        // Bottoms are taken in unscrolled coordinates. A child ending at 500 with the page
        // scrolled by 40 counts as 540, so with cy 400 there are 140 pixels hidden.
        bottom = std::max(bottom, static_cast<int>(r.bottom) + m_nScrollPos);
    }
    return std::max(0, bottom - cy);
}

void CConfiguratorPage::SetPageScrollBar(int cy) {
    GetWindowRect(&m_rcPage);
    m_nPageHeight = cy;
    if (m_bScrollsHiddenPart) {
        // Scrolling past the last control would show blank page, and a bar with nothing to
        // scroll to only takes room.
        const int hidden = HiddenBelow(cy);
        const int pos = std::min(m_nScrollPos, hidden);
        if (pos != m_nScrollPos) {
            ScrollWindow(0, m_nScrollPos - pos);
            m_nScrollPos = pos;
        }
        if (hidden > 0) {
            // With cy 400 and 140 hidden, the range is 0..539 with a page of 400, so the thumb
            // reaches positions 0..140.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = cy + hidden - 1;
            info.nPage = static_cast<UINT>(cy);
            info.nPos = m_nScrollPos;
            SetScrollInfo(SB_VERT, &info, TRUE);
        }
        ShowScrollBar(SB_VERT, hidden > 0);
        return;
    }
    // The other mode gives a fixed range of the page's window height plus 100 and puts the thumb
    // back at the kept position.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_rcPage.Height() + 100;
    info.nPage = static_cast<UINT>(cy);
    info.nPos = 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
    SetScrollPos(SB_VERT, m_nScrollPos);
}

void CConfiguratorPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int range = m_bScrollsHiddenPart ? HiddenBelow(m_nPageHeight) : m_rcPage.Height() - m_nPageHeight;
    // Steps are a twentieth and a tenth of the scrollable range, at least 5 each: range 300 gives
    // 15 and 30.
    const int lineStep = std::max(5, range / 20);
    const int pageStep = std::max(5, range / 10);
    int step = 0;
    switch (nSBCode) {
    case SB_LINEUP: step = -lineStep; break;
    case SB_LINEDOWN: step = lineStep; break;
    case SB_PAGEUP: step = -pageStep; break;
    case SB_PAGEDOWN: step = pageStep; break;
    case SB_TOP:
        if (m_nScrollPos <= 0) return;
        step = -m_nScrollPos;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: break;
    default: return;
    }
    const bool thumb = step == 0;
    // A thumb message uses the position it carries; the other codes move from the present
    // position.
    int target = thumb ? static_cast<int>(nPos) : m_nScrollPos + step;
    if (m_bThumbStopsAtEnd || m_bScrollsHiddenPart) {
        target = std::clamp(target, 0, std::max(0, range));
        if (target == m_nScrollPos) return;
    } else if (!thumb) {
        // An arrow or a page step stops at either end, and at an end it does nothing.
        if (step < 0 ? m_nScrollPos <= 0 : m_nScrollPos >= range) return;
        target = step < 0 ? std::max(0, target) : std::min(range, target);
    }
    const int delta = target - m_nScrollPos;
    m_nScrollPos = target;
    SetScrollPos(SB_VERT, m_nScrollPos);
    // Content moves opposite to the position: scrolling down by 15 moves the children up by 15.
    ScrollWindow(0, -delta);
    CSizingDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

namespace {

// The row whose check mark the message turns over: a press on a row's box (the state icon, or
// the box the value lists draw a little further right) or the space bar on the focused row of a
// list with check boxes; -1 for any other message.
int MarkRowOf(const MSG* pMsg, CListCtrl*& list) {
    const bool press = pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK;
    const bool space = pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE;
    if (!press && !space) return -1;
    list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(pMsg->hwnd));
    // Only lists with check boxes take part, and list is set only once a press or space was seen.
    if (!list || !(list->GetExtendedStyle() & LVS_EX_CHECKBOXES)) return -1;
    if (space) {
        const int focused = list->GetNextItem(-1, LVNI_FOCUSED);
        // Space acts on the focused row, or on the first selected one when none has focus.
        return focused >= 0 ? focused : list->GetNextItem(-1, LVNI_SELECTED);
    }
    LVHITTESTINFO hit{};
    hit.pt = CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    const int row = list->HitTest(&hit);
    if (row < 0) return -1;
    CRect bounds;
    list->GetItemRect(row, &bounds, LVIR_BOUNDS);
    // Besides the state icon, a press counts when it falls within 6 plus the row height from the
    // row's left edge: row height 18 and left 0 take x below 24.
    const bool onBox = (hit.flags & LVHT_ONITEMSTATEICON) || hit.pt.x < bounds.left + 6 + bounds.Height();
    return onBox ? row : -1;
}

}  // namespace

void CConfiguratorPage::TurnMarkOfRow(CListCtrl* list, int row) {
    list->SetFocus();
    // Clearing a selected row first makes the selection change again, so NewlySelectedRow sees a
    // new selection even on a row already selected.
    if (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) list->SetItemState(row, 0, LVIS_SELECTED);
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CConfiguratorPage::PreTranslateMessage(MSG* pMsg) {
    // Escape and Enter are swallowed so that they neither cancel nor confirm the page.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    // The lists' own turning of a mark would pass the page by; the page turns it as a pick.
    CListCtrl* list = nullptr;
    const int row = MarkRowOf(pMsg, list);
    // Only lists inside this page are handled, and the tooltip still sees the press before it is
    // consumed.
    if (row >= 0 && ::IsChild(m_hWnd, list->GetSafeHwnd())) {
        if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
        TurnMarkOfRow(list, row);
        return TRUE;
    }
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
    return CSizingDialog::PreTranslateMessage(pMsg);
}

void CConfiguratorPage::OnClose() {
    Default();
    DestroyWindow();
}

void CConfiguratorPage::OnDestroy() {
    DestroyValueLists(false);
    delete m_pProductImage;
    m_pProductImage = nullptr;
    delete m_pNameFont;
    delete m_pDimFont;
    delete m_pListFont;
    // Nulled so that the destructor's deletes free nothing twice.
    m_pNameFont = m_pDimFont = m_pListFont = nullptr;
    m_linkRecord.reset();
    CSizingDialog::OnDestroy();
}

CString CConfiguratorPage::GetControlText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CConfiguratorPage::ShowControl(int id, BOOL show) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // A hidden control is also disabled, so it takes neither clicks nor keyboard focus.
    control->EnableWindow(show);
}

void CConfiguratorPage::SetProductPicture(const CString& path, int size) {
    // The previous image is freed first. When the new one cannot be loaded, the bitmap stays null
    // and the picture control is cleared.
    delete m_pProductImage;
    m_pProductImage = Gdiplus::Image::FromFile(path);
    HBITMAP bitmap = nullptr;
    if (m_pProductImage) {
        std::unique_ptr<Gdiplus::Image> thumb(m_pProductImage->GetThumbnailImage(static_cast<UINT>(size), static_cast<UINT>(size)));
        // A transparent canvas laid over white: a picture that could not be loaded shows empty.
        Gdiplus::Bitmap canvas(size, size, Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&canvas);
        // The thumbnail is stretched to size by size, whatever its proportions.
        if (thumb && thumb->GetWidth() > 0) graphics.DrawImage(thumb.get(), 0, 0, size, size);
        canvas.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
    }
    HBITMAP old = reinterpret_cast<HBITMAP>(m_staticPicture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // The bitmap the control showed before is returned and freed.
    if (old) ::DeleteObject(old);
}

void CConfiguratorPage::SetPictureToolTip(const CString& text) {
    if (!m_toolTip.GetSafeHwnd()) return;
    // The tool is added once; m_bPictureTool keeps whether that worked, and later calls only
    // change its text.
    if (!m_bPictureTool) m_bPictureTool = m_toolTip.AddTool(&m_staticPicture, text);
    else m_toolTip.UpdateTipText(text, &m_staticPicture);
}

void CConfiguratorPage::OpenHtmlViewer(const CString& path, const CString& caption) {
    configurator::OpenHtmlViewer(this, path, caption);
}

void CConfiguratorPage::OpenPictureViewer(const CString& path, const CString& caption) {
    configurator::OpenPictureViewer(this, path, caption);
}

void CConfiguratorPage::OpenLink(const CLinkTarget& target) {
    // The previous link record is released before a new link opens; without a main window, none is
    // kept.
    m_linkRecord.reset();
    if (m_pMainWindow) m_linkRecord = m_pMainWindow->OpenLink(this, target);
}

BOOL CConfiguratorPage::RunDimSetting(CDimSettingRequest& request) { return configurator::RunDimSettingEditor(request); }
