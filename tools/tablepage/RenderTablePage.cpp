// render-table-page <program folder> <picture folder>: the demo's selection table node (type 11)
// as the table page shows it, a cell of the grid selected, as a picture (table-page.png).
#include "browser/pages/CDlgTable.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/controls/CGridCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "res/resource.h"
#include "tools/support/RenderSupport.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-table-page <program folder> <picture folder>\n");
        return 2;
    }
    const fs::path out = argv[2];
    qv::tools::StartOnProgramFolder(argv[1]);
    qv::tools::ReadStartIni();
    g_strUserID = u"demo";
    // The UI-text file the page writes goes to a temporary copy, not into the demo.
    g_strUserIni = CString::FromUtf8((fs::temp_directory_path() / "render-table-page.ini").string());

    if (!qv::tools::OpenCatalog()) return 1;
    constexpr int kWidth = 760, kHeight = 640;
    CWnd frame;
    qv::tools::CreateContentFrame(frame, kWidth, kHeight, u"table");
    CDlgTable page;
    page.m_nFolderId = 205;
    page.m_pOwner = &frame;
    page.Create(IDD_TABLE, &frame);
    page.MoveWindow(0, 0, kWidth, kHeight);
    page.ShowWindow(SW_SHOW);
    if (page.m_pGrid) {
        page.m_pGrid->SetFocus();
        page.m_pGrid->SetFocusCell(5, 4);
        page.m_pGrid->SetSelectedRange(5, 1, 5, 6);
    }
    qv::PumpMessages();
    const fs::path file = out / "table-page.png";
    const bool ok = qv::tools::RenderToPng(page, file);
    page.DestroyWindow();
    frame.DestroyWindow();
    g_adoServer.Close();
    fs::remove(fs::temp_directory_path() / "render-table-page.ini");
    return ok ? 0 : 1;
}
