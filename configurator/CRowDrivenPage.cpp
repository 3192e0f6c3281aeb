#include "configurator/CRowDrivenPage.h"

#include "configurator/CDlgDimSetting.h"
#include "configurator/SettingFont.h"
#include "platform/gdiplus/Gdiplus.h"
#include "res/resource.h"
#include "ui/CDlgPdf.h"
#include "ui/CDlgPic.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRowDrivenPage, CSizingDialog)

BEGIN_MESSAGE_MAP(CRowDrivenPage, CSizingDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_PARAM_COPY_TO_CURRENT, OnCopyToCurrent)
    ON_BN_CLICKED(IDC_PARAM_PDF, OnPdfButton)
    ON_BN_CLICKED(IDC_PARAM_CURVE, OnCurveButton)
    ON_BN_CLICKED(IDC_PARAM_STANDARD1, OnStandard1Button)
    ON_BN_CLICKED(IDC_PARAM_STANDARD2, OnStandard2Button)
    ON_BN_CLICKED(IDC_PARAM_SIZE_BUTTON, OnSizeButton)
    ON_BN_CLICKED(IDC_PARAM_DIM_SETTING, OnDimSetting)
    ON_BN_CLICKED(IDC_PARAM_BACK, OnBack)
    ON_BN_CLICKED(IDC_PARAM_PICTURE, OnNothing)
    ON_BN_CLICKED(IDC_PARAM_SHOW_DESCRIPTION, OnNothing)
    ON_BN_CLICKED(IDC_PARAM_DIM_FONT, OnNothing)
    ON_BN_CLICKED(IDC_PARAM_RESELECT, OnReselect)
END_MESSAGE_MAP()

namespace {

CString ReadValueCode(DWORD_PTR itemData) { return reinterpret_cast<const CParamValueItem*>(itemData)->m_strValueCode; }

}  // namespace

CRowDrivenPage::CRowDrivenPage(UINT nIDTemplate, CWnd* pParent) : CSizingDialog(nIDTemplate, pParent) {
    CToolTipListCtrl::SetValueCodeReader(&ReadValueCode);
}

CRowDrivenPage::~CRowDrivenPage() {
    delete m_pProductImage;
    delete m_pNameFont;
    delete m_pDimFont;
    delete m_pListFont;
}

void CRowDrivenPage::MakeEngine(int activeOfferItemId, const CEnginePolicies& policies) {
    m_pEngine = std::make_unique<CConfiguratorEngine>(this, &m_data, activeOfferItemId);
    m_pEngine->SetPolicies(policies);
}

void CRowDrivenPage::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAM_STANDARD2, m_btnStandard2);
    DDX_Control(pDX, IDC_PARAM_STANDARD1, m_btnStandard1);
    DDX_Control(pDX, IDC_PARAM_PDF, m_btnPdf);
    DDX_Control(pDX, IDC_PARAM_CURVE, m_btnCurve);
    DDX_Control(pDX, IDC_PARAM_SIZE_BUTTON, m_btnSizeLink);
    DDX_Control(pDX, IDC_PARAM_PICTURE, m_staticPicture);
    DDX_Control(pDX, IDC_PARAM_BACK, m_btnBack);
    CConfiguratorEngine& e = *m_pEngine;
    DDX_Text(pDX, IDC_PARAM_DIM_TEXT, e.m_strDimText);
    DDX_Check(pDX, IDC_PARAM_SHOW_DESCRIPTION, e.m_bShowDescription);
    DDX_Text(pDX, IDC_PARAM_NAME, e.m_strName);
    DDX_Text(pDX, IDC_PARAM_DESCRIPTION, e.m_strDescription);
    DDX_Text(pDX, IDC_PARAM_SIZE_NAMES, e.m_strSizeNames);
    DDX_Text(pDX, IDC_PARAM_SIZE_VALUES, e.m_strSizeValues);
    DDX_Control(pDX, IDC_PARAM_SIZE_NAMES, m_editSizeNames);
    DDX_Control(pDX, IDC_PARAM_SIZE_VALUES, m_editSizeValues);
}

void CRowDrivenPage::MakeEditFonts() {
    m_pNameFont = CreateSettingFont(u"Name", u"宋体,12,1");
    if (m_pNameFont) GetDlgItem(IDC_PARAM_NAME)->SetFont(m_pNameFont, TRUE);
    m_pDimFont = CreateSettingFont(u"EditDimension", u"Arial,12,0");
    if (m_pDimFont) GetDlgItem(IDC_PARAM_DIM_TEXT)->SetFont(m_pDimFont, TRUE);
}

int CRowDrivenPage::CreateValueList(CParamItem* item, CWnd* parent, int x, int y, int maxWidth, int offerItemId) {
    // A list beyond the ids the page hears would take clicks that reach nobody, and its id would
    // be another list's: it is not made.
    if (m_nNextListId - kFirstValueListId >= kMaxValueLists) {
        ++m_nSkippedLists;
        delete item;
        return -1;
    }
    if (m_pListFont) m_earlierListFonts.emplace_back(m_pListFont);
    m_pListFont = CreateSettingFont(u"Param", u"宋体,12,0");
    auto list = std::make_unique<CToolTipListCtrl>();
    list->m_nOfferItemId = offerItemId;
    list->m_bReadOnly = item->m_bReadOnly;
    const int id = item->m_bMultiValued ? m_nNextListId + kMultiValueListOffset : m_nNextListId;
    ++m_nNextListId;
    list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                     LVS_OWNERDRAWFIXED,
                 CRect(x, y, x + 90, y + 150), parent, id);
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | (item->m_bMultiValued ? LVS_EX_CHECKBOXES : 0));
    if (m_pListFont) list->SetFont(m_pListFont, TRUE);
    list->SetToolTipCtrl(&m_toolTip);
    if (m_toolTip.GetSafeHwnd()) m_toolTip.AddTool(list.get(), u"");
    list->DeleteAllItems();
    list->InsertColumn(0, item->m_strCharacteristicName, LVCFMT_LEFT, 80);

    CClientDC dc(this);
    CFont* oldFont = m_pListFont ? dc.SelectObject(m_pListFont) : nullptr;
    int width = dc.GetTextExtent(item->m_strCharacteristicName).cx + 8;
    for (int i = 0; i < item->m_arrValues.GetSize(); ++i)
        width = std::max(width, static_cast<int>(dc.GetTextExtent(item->m_arrValues[i]->m_strValueName).cx));
    if (oldFont) dc.SelectObject(oldFont);
    if (item->m_arrValues.GetSize() > 10) width += GetSystemMetrics(SM_CXVSCROLL);
    if (item->m_bMultiValued) width += 10 + GetSystemMetrics(SM_CXSMICON);
    if (maxWidth > 0) width = std::min(width, maxWidth);
    if (width > 90) list->MoveWindow(x, y, width, 150);

    m_valueLists.push_back(std::make_unique<CListCtrlValueList>(list.get()));
    m_pEngine->CreateParamList(item, m_valueLists.back().get(), offerItemId);
    CRect client;
    list->GetClientRect(&client);
    list->SetColumnWidth(0, client.Width());
    // The page shows the lists of one offer item at a time.
    list->ShowWindow(SW_HIDE);
    CRect r;
    list->GetWindowRect(&r);
    m_lists.push_back(std::move(list));
    return r.Width();
}

CParamItem* CRowDrivenPage::ItemOf(CToolTipListCtrl* list) {
    for (auto& v : m_valueLists)
        if (v->GetListCtrl() == list) {
            CParamItem* item = nullptr;
            m_pEngine->m_mapControls.Lookup(v.get(), item);
            return item;
        }
    return nullptr;
}

CToolTipListCtrl* CRowDrivenPage::FindList(int characteristicId) {
    for (auto& list : m_lists) {
        const CParamItem* item = ItemOf(list.get());
        if (item && item->m_nCharacteristicId == characteristicId) return list.get();
    }
    return nullptr;
}

std::vector<CToolTipListCtrl*> CRowDrivenPage::Lists() const {
    std::vector<CToolTipListCtrl*> out;
    for (const auto& list : m_lists) out.push_back(list.get());
    return out;
}

void CRowDrivenPage::ShowListsOf(INT_PTR owner) {
    for (auto& list : m_lists) {
        const CParamItem* item = ItemOf(list.get());
        list->ShowWindow(item && item->m_nOwner == owner ? SW_SHOW : SW_HIDE);
    }
}

void CRowDrivenPage::PlaceListsOf(INT_PTR owner, int left, int top, int right) {
    int x = left, line = 0;
    for (auto& list : m_lists) {
        const CParamItem* item = ItemOf(list.get());
        if (!item || item->m_nOwner != owner) continue;
        CRect r;
        list->GetWindowRect(&r);
        const int w = r.Width();
        if (x + w + 2 > right) {
            ++line;
            x = left;
        }
        list->MoveWindow(x, top + line * 160, w, 150, TRUE);
        x += w + 2;
    }
}

void CRowDrivenPage::SetPageScrollBar(int cy) {
    GetWindowRect(&m_rcPage);
    m_nPageHeight = cy;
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

CListCtrlValueList* CRowDrivenPage::FindValueList(UINT id) {
    for (auto& v : m_valueLists)
        if (v->GetListCtrl()->GetDlgCtrlID() == static_cast<int>(id)) return v.get();
    return nullptr;
}

void CRowDrivenPage::OnParamListClick(UINT id, NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CListCtrlValueList* list = FindValueList(id);
    if (!list || !list->GetListCtrl()->GetSafeHwnd()) return;
    list->GetListCtrl()->SetFocus();
    m_pEngine->OnRowListClick(list);
}

void CRowDrivenPage::OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!change || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED)) return;
    // The notice of the engine's own check flip is no pick.
    if (m_pEngine->IsChangingRows()) return;
    CListCtrlValueList* list = FindValueList(id);
    if (!list || !list->GetListCtrl()->GetSafeHwnd()) return;
    list->GetListCtrl()->SetFocus();
    m_pEngine->OnParamListItemChanged(list, change->iItem);
}

BOOL CRowDrivenPage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
    return CSizingDialog::PreTranslateMessage(pMsg);
}

void CRowDrivenPage::OnClose() {
    Default();
    DestroyWindow();
}

void CRowDrivenPage::OnDestroy() {
    if (m_pEngine) m_pEngine->SaveSelectedRows();
    for (auto& list : m_lists)
        if (list->GetSafeHwnd()) list->DestroyWindow();
    m_valueLists.clear();
    m_lists.clear();
    delete m_pProductImage;
    m_pProductImage = nullptr;
    delete m_pNameFont;
    delete m_pDimFont;
    delete m_pListFont;
    m_pNameFont = m_pDimFont = m_pListFont = nullptr;
    m_earlierListFonts.clear();
    m_linkRecord.reset();
    CSizingDialog::OnDestroy();
}

void CRowDrivenPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int range = m_rcPage.Height() - m_nPageHeight;
    const int lineStep = range / 20 < 6 ? 5 : range / 20;
    const int pageStep = range / 10 < 6 ? 5 : range / 10;
    int delta = 0;
    switch (nSBCode) {
    case SB_LINEUP:
        if (m_nScrollPos <= 0) return;
        delta = -std::min(m_nScrollPos, lineStep);
        break;
    case SB_LINEDOWN:
        if (m_nScrollPos >= range) return;
        delta = std::min(range - m_nScrollPos, lineStep);
        break;
    case SB_PAGEUP:
        if (m_nScrollPos <= 0) return;
        delta = -std::min(m_nScrollPos, pageStep);
        break;
    case SB_PAGEDOWN:
        if (m_nScrollPos >= range) return;
        delta = std::min(range - m_nScrollPos, pageStep);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        delta = static_cast<int>(nPos) - m_nScrollPos;
        break;
    default:
        return;
    }
    m_nScrollPos += delta;
    SetScrollPos(SB_VERT, m_nScrollPos);
    ScrollWindow(0, -delta);
    CSizingDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

CString CRowDrivenPage::GetControlText(int id) {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CRowDrivenPage::ShowControl(int id, BOOL show) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    control->EnableWindow(show);
}

void CRowDrivenPage::SetProductPicture(const CString& path, int size) {
    delete m_pProductImage;
    m_pProductImage = Gdiplus::Image::FromFile(path);
    HBITMAP bitmap = nullptr;
    if (m_pProductImage) {
        std::unique_ptr<Gdiplus::Image> thumb(m_pProductImage->GetThumbnailImage(static_cast<UINT>(size), static_cast<UINT>(size)));
        Gdiplus::Bitmap canvas(size, size, Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&canvas);
        if (thumb && thumb->GetWidth() > 0) graphics.DrawImage(thumb.get(), 0, 0, size, size);
        canvas.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap);
    }
    HBITMAP old = reinterpret_cast<HBITMAP>(m_staticPicture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (old) ::DeleteObject(old);
}

void CRowDrivenPage::SetPictureToolTip(const CString& text) {
    if (!m_toolTip.GetSafeHwnd()) return;
    if (!m_bPictureTool) m_bPictureTool = m_toolTip.AddTool(&m_staticPicture, text);
    else m_toolTip.UpdateTipText(text, &m_staticPicture);
}

// The viewers delete themselves when their windows go.
void CRowDrivenPage::OpenHtmlViewer(const CString& path, const CString& caption) {
    auto* viewer = new CDlgPdf(nullptr);
    viewer->m_strPath = path;
    if (!viewer->Create(IDD_DLG_PDF, this)) return;
    viewer->SetWindowText(caption);
    viewer->ShowWindow(SW_SHOW);
    viewer->UpdateWindow();
}

void CRowDrivenPage::OpenPictureViewer(const CString& path, const CString& caption) {
    auto* viewer = new CDlgPic(nullptr);
    viewer->m_strPath = path;
    if (!viewer->Create(IDD_DLG_PIC, this)) return;
    viewer->SetWindowText(caption);
    viewer->ShowWindow(SW_SHOW);
}

void CRowDrivenPage::OpenLink(const CLinkTarget& target) {
    m_linkRecord.reset();
    if (m_pMainWindow) m_linkRecord = m_pMainWindow->OpenLink(this, target);
}

BOOL CRowDrivenPage::RunDimSetting(CDimSettingRequest& request) {
    CDlgDimSetting editor(nullptr);
    editor.m_nOfferItemId = request.offerItemId;
    editor.m_arrNames.Copy(request.names);
    editor.m_strRule = request.rule;
    editor.m_nAlignment = request.alignment;
    if (editor.DoModal() != IDOK) return FALSE;
    request.rule = editor.m_strRule;
    request.alignment = editor.m_nAlignment;
    return TRUE;
}
