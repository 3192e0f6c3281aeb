/*
 * Builds the match-table page from the products under one catalogue node. On init it makes the
 * engine under the match-table policies and reads the folder's products. For each product it
 * creates that product's value lists, laid out in lines to the right of the rack, and adds one
 * rack button carrying the product id and its picture. A rack selection, arriving as the
 * registered message, makes that button's product the engine's offer item and shows its lists.
 * Resizing re-places the selected product's lists with the scroll offset. ShowRackProduct and
 * OnSize both rely on every button's data being a product id, as OnInitDialog stores it.
 */
#include "configurator/CDlgMatchTable.h"

#include "common/UiTexts.h"
#include "res/resource.h"

namespace {

// Registered once at static initialisation, so the message map can route the rack's selection
// notice to OnRackSelect.
const UINT g_rackSelectMsg = GetBBRMsg();

// Where the value lists start, right of the rack, and how far apart their lines are.
constexpr int kListsLeft = 115;
constexpr int kListsTop = 158;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMatchTable, CRowDrivenPage)

BEGIN_MESSAGE_MAP(CDlgMatchTable, CRowDrivenPage)
    ON_WM_SIZE()
    ON_NOTIFY_RANGE(NM_CLICK, IDC_PARAM_LIST_FIRST, IDC_PARAM_CONTROL_FIRST, OnParamListClick)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_PARAM_MULTI_LIST_FIRST, IDC_PARAM_CONTROL_FIRST, OnParamListItemChanged)
    ON_REGISTERED_MESSAGE(g_rackSelectMsg, OnRackSelect)
END_MESSAGE_MAP()

CDlgMatchTable::CDlgMatchTable(CWnd* pParent) : CRowDrivenPage(IDD_MATCH_TABLE, pParent) {}

void CDlgMatchTable::DoDataExchange(CDataExchange* pDX) {
    CRowDrivenPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MATCH_RACK_FRAME, m_rackFrame);
}

BOOL CDlgMatchTable::OnInitDialog() {
    // The rows are remembered per product (the items' owner), whichever page shows it.
    MakeEngine(-1, CEnginePolicies::MatchTablePage());
    CRowDrivenPage::OnInitDialog();
    ApplyUiTexts(this);
    SetControlSize(IDC_PARAM_GROUP, 100, 100);
    if (m_toolTip.Create(this, TTS_ALWAYSTIP)) m_toolTip.Activate(TRUE);
    if (!m_pOwnerWnd) ShowControl(IDC_PARAM_BACK, FALSE);

    const CArray<int> products = m_pEngine->ReadMatchProducts(m_nFolderId);
    // The annotation controls follow the product shown first.
    if (products.GetSize() > 0) {
        m_pEngine->SetOfferItemId(products[0]);
        m_pEngine->ApplyDisplayFlags();
    }
    MakeEditFonts();

    CRect frame;
    m_rackFrame.GetClientRect(&frame);
    m_rackFrame.MapWindowPoints(this, &frame);
    // The rack gets the frame's client area in dialog coordinates, so it sits exactly inside the
    // frame.
    m_rack.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, frame, this, 0);
    // Above its frame, whose lines would otherwise cross the buttons.
    m_rack.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_rack.SetRows(3);
    m_rack.SetColumns(1);
    m_rack.SetButtonOption(1);

    CRect group;
    GetDlgItem(IDC_PARAM_GROUP)->GetClientRect(&group);
    const int width = group.Width();
    for (int p = 0; p < products.GetSize(); ++p) {
        const int product = products[p];
        CArray<CParamItem*> items = m_pEngine->ReadCharacteristicsOf(product);
        // Each product's lists start again at the top-left corner, so all products share one area
        // and only the shown product's lists are visible.
        int x = kListsLeft, line = 0;
        for (int i = 0; i < items.GetSize(); ++i) {
            items[i]->m_nOwner = product;
            // Lines are 160 pixels apart, starting at 158. A negative width means no list was
            // made, and the position does not advance.
            const int w = CreateValueList(items[i], this, x, line * 160 + kListsTop, 0, product);
            if (w < 0) continue;
            x += w + 2;
            if (width + kListsLeft < x) {
                ++line;
                x = kListsLeft;
            }
        }
        // Pictures and product ids are added in the same order, so button p shows product p.
        m_rack.m_arrPicturePaths.Add(m_pEngine->ReadMatchPicture(product));
        m_rack.m_arrItemValues.Add(static_cast<DWORD_PTR>(product));
    }
    m_rack.CreateButtons();
    m_rack.SelectIndex(0);
    ShowRackProduct();
    m_pEngine->BuildDimensionText();
    UpdateData(FALSE);
    // The lists were laid out unscrolled, so the scroll position starts at 0 to match them.
    m_nScrollPos = 0;
    return TRUE;
}

void CDlgMatchTable::ShowRackProduct() {
    const CGdipButton* selected = m_rack.GetSelected();
    if (!selected) return;
    m_nShownProductId = static_cast<int>(selected->GetData());
    m_pEngine->SetOfferItemId(m_nShownProductId);
    ShowListsOf(m_nShownProductId);
    m_pEngine->LoadAttachments(-1);
}

LRESULT CDlgMatchTable::OnRackSelect(WPARAM, LPARAM) {
    m_rack.Invalidate(TRUE);
    ShowRackProduct();
    return 1;
}

void CDlgMatchTable::OnSize(UINT nType, int cx, int cy) {
    // Hidden-by-maximise notices and empty sizes are ignored, so the lists are not packed into a
    // zero width.
    if (nType == kSizeMaxHide || cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    CWnd* group = GetDlgItem(IDC_PARAM_GROUP);
    if (!group || !m_rack.GetSelected()) return;
    CRect g;
    group->GetWindowRect(&g);
    const INT_PTR product = static_cast<INT_PTR>(m_rack.GetSelected()->GetData());
    // The top is shifted up by the scroll position, and the wrap limit matches the one used in
    // OnInitDialog, so resizing keeps the same line breaks for the same width.
    PlaceListsOf(product, kListsLeft, kListsTop - m_nScrollPos, g.Width() + kListsLeft);
    SetPageScrollBar(cy);
}
