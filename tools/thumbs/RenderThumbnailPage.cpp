// render-thumbnail-page <program folder> <out.png>: the thumbnail page of the program folder's
// first root node, as a picture. Its QR pictures are written to the temporary folder and removed.
#include "browser/pages/CDlgDeviceView.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowImage.h"
#include "res/resource.h"
#include "tools/support/RenderSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-thumbnail-page <program folder> <out.png>\n");
        return 2;
    }
    qv::tools::StartOnProgramFolder(argv[1]);
    qv::tools::ReadStartIni();
    g_strUserID = u"demo";

    if (!qv::tools::OpenCatalog()) return 1;
    CString firstRoot;
    g_adoServer.QueryValue(u"select ID from Folder where ParentId = 0 order by NameOrder", &firstRoot);

    // The page inside a stand-in for the main window's content area.
    CWnd frame;
    qv::tools::CreateContentFrame(frame, 640, 480);
    CDlgDeviceView page;
    page.m_nFolderID = firstRoot.IsEmpty() ? 0 : std::stoi(firstRoot.ToUtf8());
    page.m_pOwner = &frame;  // opened from another page: the back button shows
    if (!page.Create(IDD_DEVICE_VIEW, &frame)) return 1;
    page.MoveWindow(0, 0, 640, 480);
    page.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), argv[2]);
    page.DestroyWindow();
    frame.DestroyWindow();
    g_adoServer.Close();
    if (ok) std::printf("%s\n", argv[2]);
    return ok ? 0 : 1;
}
