// Renders the gallery dialog with every standard control in a typical state, and a message
// box beside it (output name with "-message-box" added), so that people can see what the controls
// look like: render-controls-gallery [output.png]
#include "platform/Afx.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "tools/gallery/GalleryContent.h"
#include "tools/gallery/GalleryDialog.h"
#include "tools/support/ToolDialogs.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "controls-gallery.png";
    InstallToolDialogs();
    CDialog dialog;
    if (!dialog.Create(IDD_CONTROLS_GALLERY, nullptr)) {
        std::fprintf(stderr, "the gallery dialog could not be made\n");
        return 1;
    }
    dialog.CheckDlgButton(IDC_GALLERY_CHECK, BST_CHECKED);
    dialog.CheckDlgButton(IDC_GALLERY_3STATE, BST_INDETERMINATE);
    dialog.CheckRadioButton(IDC_GALLERY_RADIO1, IDC_GALLERY_RADIO2, IDC_GALLERY_RADIO1);

    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_GALLERY_LIST));
    for (const char16_t* s : {u"机架", u"电源模块", u"CPU 模块", u"通讯模块", u"数字量输入", u"数字量输出", u"模拟量输入",
                              u"温度模块"})
        list->AddString(s);
    list->SetCurSel(2);
    HBITMAP picture = FillGalleryControls(dialog);

    dialog.ShowWindow(SW_SHOW);
    // The name field has the focus with part of its text selected, as a user would leave it.
    auto* name = static_cast<CEdit*>(dialog.GetDlgItem(IDC_GALLERY_NAME));
    dialog.GotoDlgCtrl(name);
    name->SetSel(0, 7);
    if (!qv::RenderWindowToPng(dialog.m_hWnd, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    dialog.DestroyWindow();
    DeleteObject(picture);
    std::printf("%s\n", out.c_str());

    // The message box runs as the user would see it; it is pictured, then answered.
    std::string boxOut = out.size() > 4 && out.substr(out.size() - 4) == ".png" ? out.substr(0, out.size() - 4) : out;
    boxOut += "-message-box.png";
    qv::HeadlessHost& host = qv::Headless();
    host.LetMessageBoxesRun(true);
    bool saved = false;
    host.WhenIdle([&] {
        HWND box = host.MessageBoxes().back().dialog;
        saved = qv::RenderWindowToPng(box, boxOut);
        qv::ScriptedUser().PressKey(VK_ESCAPE);
    });
    ::MessageBox(nullptr, u"产品参数已修改。\n是否在关闭之前保存对“QPR-300 模块化机架”的修改？", u"产品选型",
                 MB_YESNOCANCEL | MB_ICONQUESTION);
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", boxOut.c_str());
        return 1;
    }
    std::printf("%s\n", boxOut.c_str());
    return 0;
}
