// Renders the sample dialog to a PNG, so that people can look at what the window manager
// and the drawing layer make of a template: render-sample-dialog [output.png]
#include "platform/Afx.h"
#include "platform/host/WindowImage.h"
#include "tools/sample/SampleDialogs.h"
#include "tools/support/ToolDialogs.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "sample-dialog.png";
    InstallToolDialogs();
    CDialog dialog;
    if (!dialog.Create(IDD_SAMPLE, nullptr)) {
        std::fprintf(stderr, "the sample dialog could not be made\n");
        return 1;
    }
    dialog.CheckRadioButton(IDC_SAMPLE_ALIGN_LEFT, IDC_SAMPLE_ALIGN_RIGHT, IDC_SAMPLE_ALIGN_LEFT);
    dialog.CheckDlgButton(IDC_SAMPLE_SHOW_NOTES, BST_CHECKED);
    dialog.ShowWindow(SW_SHOW);
    if (!qv::RenderWindowToPng(dialog.m_hWnd, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
