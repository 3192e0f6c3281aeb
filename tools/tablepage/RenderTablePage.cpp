// render-table-page <program folder> <picture folder>: the demo's selection table node (type 11)
// as the table page shows it, a cell of the grid selected, as a picture (table-page.png).
#include "browser/pages/CDlgTable.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/controls/CGridCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

// Exits with 2 on a usage error, with 1 when the catalogue cannot be opened or the picture is not
// written, and with 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-table-page <program folder> <picture folder>\n");
        return 2;
    }
    InstallResources();
    // The folder is made absolute, so later paths built from g_strAppDir do not depend on the
    // working directory.
    const fs::path program = fs::absolute(argv[1]);
    const fs::path out = argv[2];
    g_strAppDir = CString::FromUtf8(program.string()) + u"/";
    const CString startIni = g_strAppDir + u"Start.ini";
    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
    g_strUserID = u"demo";
    // The UI-text file the page writes goes to a temporary copy, not into the demo.
    g_strUserIni = CString::FromUtf8((fs::temp_directory_path() / "render-table-page.ini").string());

    const CString database = g_strAppDir + u"Data\\" + g_strCountry + u"\\Catalog.mdb";
    if (!g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database)) {
        std::fprintf(stderr, "cannot open %s\n", database.ToUtf8().c_str());
        return 1;
    }
    // The frame and the page share this size, so the page fills the frame exactly.
    constexpr int kWidth = 760, kHeight = 640;
    CWnd frame;
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, u"table", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    CDlgTable page;
    page.m_nFolderId = 205;
    page.m_pOwner = &frame;
    page.Create(IDD_TABLE, &frame);
    page.MoveWindow(0, 0, kWidth, kHeight);
    page.ShowWindow(SW_SHOW);
    // Without a grid, the picture is taken with no cell focused or selected.
    if (page.m_pGrid) {
        page.m_pGrid->SetFocus();
        // CGridCtrl takes the row first: the focus is on row 5, column 4, and the selection covers
        // row 5, columns 1 through 6.
        page.m_pGrid->SetFocusCell(5, 4);
        page.m_pGrid->SetSelectedRange(5, 1, 5, 6);
    }
    // Pending layout and paint messages are handled here, so the capture shows the finished page.
    qv::PumpMessages();
    const fs::path file = out / "table-page.png";
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), file.string());
    if (ok) std::printf("%s\n", file.string().c_str());
    // The page is destroyed before its parent frame, then the catalogue is closed. Removing the
    // temporary UI-text file leaves nothing behind between runs.
    page.DestroyWindow();
    frame.DestroyWindow();
    g_adoServer.Close();
    fs::remove(fs::temp_directory_path() / "render-table-page.ini");
    return ok ? 0 : 1;
}
