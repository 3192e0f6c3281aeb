// Shows the gallery dialog of res/ as the program would: in a real window on a desktop, headless
// without one (QV_HOST overrides). Prints the button that closed it and the edit's text.
#include "platform/Afx.h"
#include "platform/win/HostChoice.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdio>

namespace {

// A small picture for the bitmap static: a sky-to-sea gradient with a sun.
HBITMAP MakePicture(int cx, int cy) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
    HGDIOBJ old = SelectObject(dc, bitmap);
    TRIVERTEX v[2] = {};
    v[0].Red = 0x6000;
    v[0].Green = 0xA000;
    v[0].Blue = 0xF000;
    v[1].x = cx;
    v[1].y = cy;
    v[1].Red = 0x1000;
    v[1].Green = 0x4000;
    v[1].Blue = 0x9000;
    GRADIENT_RECT g{0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
    HBRUSH sun = CreateSolidBrush(RGB(255, 210, 60));
    HGDIOBJ oldBrush = SelectObject(dc, sun);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, cx - 22, 5, cx - 8, 19);
    SelectObject(dc, oldBrush);
    DeleteObject(sun);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

class CGalleryDlg : public CDialog {
public:
    CGalleryDlg() : CDialog(IDD_CONTROLS_GALLERY) {}
    CString m_text;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* list = static_cast<CListBox*>(GetDlgItem(IDC_GALLERY_LIST));
        for (const char16_t* s : {u"机架", u"电源模块", u"CPU 模块", u"通讯模块", u"数字量输入", u"数字量输出"})
            list->AddString(s);
        list->SetCurSel(0);
        // Every control with something in it, as in the pictured gallery.
        auto* fonts = static_cast<CComboBox*>(GetDlgItem(IDC_GALLERY_FONTS));
        for (const char16_t* s : {u"宋体", u"黑体", u"楷体", u"仿宋"}) fonts->AddString(s);
        fonts->SetCurSel(1);
        auto* fontEdit = static_cast<CComboBox*>(GetDlgItem(IDC_GALLERY_FONT_EDIT));
        for (const char16_t* s : {u"隶书", u"幼圆"}) fontEdit->AddString(s);
        fontEdit->SetWindowText(u"隶书");
        auto* smooth = static_cast<CProgressCtrl*>(GetDlgItem(IDC_GALLERY_PROGRESS));
        smooth->SetRange32(0, 100);
        smooth->SetPos(65);
        auto* blocks = static_cast<CProgressCtrl*>(GetDlgItem(IDC_GALLERY_PROGRESS_BLOCKS));
        blocks->SetRange32(0, 100);
        blocks->SetPos(40);
        CRect frame;
        GetDlgItem(IDC_GALLERY_PICTURE)->GetClientRect(&frame);
        m_picture = MakePicture(frame.Width() - 8, frame.Height() - 8);
        static_cast<CStatic*>(GetDlgItem(IDC_GALLERY_PICTURE))->SetBitmap(m_picture);
        return TRUE;
    }
    HBITMAP m_picture = nullptr;
    void OnOK() override {
        GetDlgItemText(IDC_GALLERY_NAME, m_text);
        CDialog::OnOK();
    }
};

}  // namespace

int main() {
    const bool live = qv::ChooseHost() == qv::HostKind::Live;
    InstallResources();
    CGalleryDlg dialog;
    INT_PTR result = dialog.DoModal();
    std::printf("%s host, closed with %s, name \"%s\"\n", live ? "live" : "headless",
                result == IDOK ? "IDOK" : "IDCANCEL", dialog.m_text.ToUtf8().c_str());
    return 0;
}
