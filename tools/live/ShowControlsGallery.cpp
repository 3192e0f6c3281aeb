// Shows the gallery dialog as the program would: in a real window on a desktop, headless
// without one (QV_HOST overrides). Prints the button that closed it and the edit's text.
#include "platform/Afx.h"
#include "platform/win/HostChoice.h"
#include "tools/gallery/GalleryContent.h"
#include "tools/gallery/GalleryDialog.h"
#include "tools/support/ToolDialogs.h"

#include <cstdio>

namespace {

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
        m_picture = FillGalleryControls(*this);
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
    InstallToolDialogs();
    CGalleryDlg dialog;
    INT_PTR result = dialog.DoModal();
    std::printf("%s host, closed with %s, name \"%s\"\n", live ? "live" : "headless",
                result == IDOK ? "IDOK" : "IDCANCEL", dialog.m_text.ToUtf8().c_str());
    return 0;
}
