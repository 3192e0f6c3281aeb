// render-main-window <program folder> <picture folder>: the catalogue main window on the program
// folder's catalogue, in tab mode and in tree mode, as pictures. The settings are read from the
// program folder and written to a copy, so the folder is left as it was.
#include "browser/CDlgMain.h"
#include "common/Globals.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowImage.h"
#include "tools/support/RenderSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

bool Render(bool tree, const std::string& path) {
    if (!qv::tools::OpenCatalog()) return false;
    g_bLeftTree = tree;
    CDlgMain dlg;
    g_pDlgMain = &dlg;
    if (!dlg.Create(CDlgMain::IDD, nullptr)) return false;
    dlg.SetWindowPos(nullptr, 20, 20, 900, 620, SWP_NOZORDER);
    if (tree) {
        // Open the first root node that has children, and its first child, as a user would.
        CTreeCtrl& t = dlg.GetTree();
        HTREEITEM root = t.GetRootItem();
        while (root && !t.ItemHasChildren(root)) root = t.GetNextSiblingItem(root);
        if (root) {
            t.Expand(root, TVE_EXPAND);
            t.SelectItem(t.GetChildItem(root));
        }
    }
    qv::Headless().AdvanceClock(3000);
    qv::PumpMessages();
    const bool ok = qv::RenderWindowToPng(dlg.GetSafeHwnd(), path);
    dlg.DestroyWindow();
    g_pDlgMain = nullptr;
    if (ok) std::printf("%s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-main-window <program folder> <picture folder>\n");
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]);
    const fs::path copy = fs::temp_directory_path() / ("render-main-window-" + std::to_string(::getpid()));
    fs::create_directories(copy);
    fs::copy_file(program / "Quarvelin.Ini", copy / "Quarvelin.Ini", fs::copy_options::overwrite_existing);

    qv::tools::StartOnProgramFolder(argv[1]);
    g_strUserIni = CString::FromUtf8((copy / "Quarvelin.Ini").string());
    qv::tools::ReadStartIni();

    const std::string out = argv[2];
    bool ok = Render(false, out + "/main-window.png");
    ok = Render(true, out + "/main-window-tree.png") && ok;
    fs::remove_all(copy);
    return ok ? 0 : 1;
}
