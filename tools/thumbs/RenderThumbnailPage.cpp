// render-thumbnail-page <program folder> <out.png>: the thumbnail page of the program folder's
// first root node, as a picture. Its QR pictures are written to the temporary folder and removed.
#include "browser/pages/CDlgDeviceView.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-thumbnail-page <program folder> <out.png>\n");
        return 2;
    }
    InstallResources();
    const fs::path program = fs::absolute(argv[1]);
    g_strAppDir = CString::FromUtf8(program.string()) + u"/";
    const CString startIni = g_strAppDir + u"Start.ini";
    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
    g_strUserID = u"demo";

    const CString database = g_strAppDir + u"Data\\" + g_strCountry + u"\\Catalog.mdb";
    if (!g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database)) {
        std::fprintf(stderr, "cannot open %s\n", database.ToUtf8().c_str());
        return 1;
    }
    CString firstRoot;
    g_adoServer.QueryValue(u"select ID from Folder where ParentId = 0 order by NameOrder", &firstRoot);

    // The page inside a stand-in for the main window's content area.
    CWnd frame;
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, u"content", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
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
