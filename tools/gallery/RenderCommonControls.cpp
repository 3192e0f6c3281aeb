// Renders a dialog with the common controls to a PNG, so that people can look at them: a report
// list, an icon list with pictures, a tree and a tab control holding a list.
// render-common-controls [output.png]
#include "platform/Afx.h"
#include "platform/host/WindowImage.h"

#include <cstdio>
#include <string>

namespace {

// A small picture drawn for the gallery: a rounded tile in one colour with a lighter band.
void AddTile(CImageList& list, int size, COLORREF colour, COLORREF band) {
    // Draws on a white 32-bit bitmap and adds it with white as the mask colour, so the corners
    // outside the rounded tile become transparent.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(size, size, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, size, size, RGB(255, 255, 255));
    CBrush brush;
    brush.CreateSolidBrush(colour);
    CPen pen;
    // The outline is the tile colour at half strength in each channel, for example (40, 110, 200)
    // becomes (20, 55, 100).
    pen.CreatePen(PS_SOLID, 1, RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    // For size 48: m = 6 and the corner radius is 12. The band starts at x 14, y 20 and is 20 wide
    // and 8 high.
    int m = size / 8;
    dc.RoundRect(m, m, size - m, size - m, size / 4, size / 4);
    dc.FillSolidRect(m + size / 6, size / 2 - size / 12, size - 2 * m - size / 3, size / 6, band);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // The bitmap is deselected before list.Add takes it into the image list.
    dc.SelectObject(old);
    list.Add(&bmp, RGB(255, 255, 255));
}

// Six pairs of a tile colour and a lighter band colour. Their order gives image indexes 0 to 5 in
// both image lists.
const COLORREF kColours[][2] = {
    {RGB(40, 110, 200), RGB(170, 210, 250)}, {RGB(220, 120, 30), RGB(250, 210, 150)},
    {RGB(60, 160, 80), RGB(180, 230, 180)},  {RGB(170, 60, 160), RGB(240, 190, 235)},
    {RGB(200, 50, 50), RGB(250, 190, 190)},  {RGB(90, 90, 100), RGB(210, 210, 215)},
};

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "common-controls.png";
    CFont font;
    // The size is in tenths of a point, so 90 is 9 points.
    font.CreatePointFont(90, u"宋体");

    CWnd dialog;
    // "#32770" is the system dialog class. The window is 760 by 540 pixels at the top-left corner.
    if (!dialog.CreateEx(WS_EX_DLGMODALFRAME, u"#32770", u"常用控件", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 760, 540,
                         nullptr, nullptr)) {
        std::fprintf(stderr, "the dialog could not be made\n");
        return 1;
    }
    dialog.SetFont(&font);

    // Report list: header, grid lines, full-row selection, check boxes.
    CImageList small;
    // ILC_MASK is needed for AddTile's white mask colour to take effect.
    small.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
    for (const auto& c : kColours) AddTile(small, 16, c[0], c[1]);
    CListCtrl report;
    report.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    CRect(12, 12, 372, 222), &dialog, 1001);
    report.SetFont(&font);
    report.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    report.SetImageList(&small, LVSIL_SMALL);
    report.InsertColumn(0, u"型号", LVCFMT_LEFT, 128);
    report.InsertColumn(1, u"额定电流", LVCFMT_RIGHT, 80);
    report.InsertColumn(2, u"极数", LVCFMT_CENTER, 50);
    report.InsertColumn(3, u"说明", LVCFMT_LEFT, 96);
    const char16_t* rows[][4] = {
        {u"QA-63 C16", u"16 A", u"1P", u"小型断路器"}, {u"QA-63 C25", u"25 A", u"2P", u"小型断路器"},
        {u"QB-100 M50", u"50 A", u"3P", u"塑壳断路器"}, {u"QC-9 AC220", u"9 A", u"3P", u"交流接触器"},
        {u"QR-25 热继", u"17-25 A", u"3P", u"热过载继电器"}, {u"QS-2 辅助", u"6 A", u"-", u"辅助触头"},
    };
    for (int i = 0; i < 6; ++i) {
        // Each row shows the image with its own index.
        report.InsertItem(i, rows[i][0], i);
        for (int c = 1; c < 4; ++c) report.SetItemText(i, c, rows[i][c]);
    }
    // Rows 1 and 3 are checked, and row 2 is selected and focused.
    report.SetCheck(1, TRUE);
    report.SetCheck(3, TRUE);
    report.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    // Icon list with pictures.
    CImageList large;
    large.Create(48, 48, ILC_COLOR24 | ILC_MASK, 0, 4);
    for (const auto& c : kColours) AddTile(large, 48, c[0], c[1]);
    CListCtrl icons;
    icons.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS, CRect(384, 12, 744, 222),
                   &dialog, 1002);
    icons.SetFont(&font);
    icons.SetImageList(&large, LVSIL_NORMAL);
    icons.SetIconSpacing(88, 92);
    const char16_t* names[] = {u"断路器", u"接触器", u"继电器", u"按钮指示", u"熔断器", u"附件与配件"};
    for (int i = 0; i < 6; ++i) icons.InsertItem(i, names[i], i);
    // Arrange runs after all items are in, so all six are laid out from the top.
    icons.Arrange(LVA_ALIGNTOP);
    icons.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    // Tree with images, buttons and lines.
    CTreeCtrl tree;
    tree.CreateEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, nullptr,
                  WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, CRect(12, 234, 252, 524),
                  &dialog, 1003);
    tree.SetFont(&font);
    tree.SetImageList(&small, TVSIL_NORMAL);
    HTREEITEM catalogue = tree.InsertItem(u"产品目录", 0, 0);
    HTREEITEM breakers = tree.InsertItem(u"断路器", 1, 1, catalogue);
    tree.InsertItem(u"小型断路器", 2, 2, breakers);
    HTREEITEM moulded = tree.InsertItem(u"塑壳断路器", 2, 2, breakers);
    tree.InsertItem(u"接触器", 1, 1, catalogue);
    HTREEITEM relays = tree.InsertItem(u"继电器", 1, 1, catalogue);
    tree.InsertItem(u"热过载继电器", 3, 3, relays);
    // Inserted without a parent, these two sit at the top level beside the catalogue.
    tree.InsertItem(u"图纸下载", 4, 4);
    tree.InsertItem(u"资料", 5, 5);
    // The catalogue and the breakers are expanded, while the relays stay collapsed.
    tree.Expand(catalogue, TVE_EXPAND);
    tree.Expand(breakers, TVE_EXPAND);
    tree.SelectItem(moulded);

    // Tab control with images and a list living inside it.
    CTabCtrl tabs;
    // WS_CLIPCHILDREN keeps the tab control's painting from covering the lists inside it.
    tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(264, 234, 744, 524), &dialog, 338);
    tabs.SetFont(&font);
    tabs.SetImageList(&small);
    tabs.InsertItem(0, u"主回路", 0);
    tabs.InsertItem(1, u"控制回路", 2);
    tabs.InsertItem(2, u"附件", 4);
    tabs.SetCurSel(0);
    CRect page;
    tabs.GetClientRect(&page);
    // AdjustRect with FALSE shrinks the client rectangle to the display area under the tabs.
    tabs.AdjustRect(FALSE, &page);
    const char16_t* heads[] = {u"额定电流", u"极数", u"脱扣特性"};
    const char16_t* values[][4] = {{u"6A", u"10A", u"16A", u"25A"}, {u"1P", u"2P", u"3P", u"4P"}, {u"B", u"C", u"D", u""}};
    CListCtrl lists[3];
    for (int k = 0; k < 3; ++k) {
        // Three lists sit side by side, 120 pixels apart, each 112 wide and 150 high. The list for
        // k = 1 spans page.left + 124 to page.left + 236.
        CRect r(page.left + 4 + k * 120, page.top + 4, page.left + 4 + k * 120 + 112, page.top + 4 + 150);
        lists[k].Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, r, &tabs, 2000 + k);
        lists[k].SetFont(&font);
        lists[k].SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        lists[k].InsertColumn(0, heads[k], LVCFMT_LEFT, 108);
        // An empty text ends a column early, so the third list gets three rows.
        for (int i = 0; i < 4 && values[k][i][0]; ++i) lists[k].InsertItem(i, values[k][i]);
        // The first list selects row 2 ("16A") and the others select row 1.
        lists[k].SetItemState(k == 0 ? 2 : 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    dialog.ShowWindow(SW_SHOW);
    // Focus is set after the dialog is shown, so the report list is drawn as the focused control.
    report.SetFocus();
    if (!qv::RenderWindowToPng(dialog.m_hWnd, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
