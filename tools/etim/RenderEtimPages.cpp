// render-etim-pages <program folder> <picture folder>: the ETIM pages of the program folder's
// catalogue as pictures: etim-groups.png (the groups of the first type-23 node) and etim-page.png
// (the browser of the first type-22 node with its first part number chosen).
#include "browser/pages/CDlgDeviceViewETIM.h"
#include "browser/pages/CDlgETIM.h"
#include "browser/pages/FolderPaths.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Row 0 of the first Folder node of the type, in catalogue order.
bool FirstNodeOfType(int type, CUIIValueTable& table) {
    CString sql;
    sql.Format(u"select ID,Link,Url from Folder where Type = %d order by ParentId, NameOrder", type);
    return g_adoServer.Query(sql, table) > 0 && table.GetRowCount() > 0;
}

bool Render(CWnd& page, const fs::path& file) {
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), file.string());
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-etim-pages <program folder> <picture folder>\n");
        return 2;
    }
    InstallResources();
    const fs::path program = fs::absolute(argv[1]);
    const fs::path out = argv[2];
    fs::create_directories(out);
    g_strAppDir = CString::FromUtf8(program.string()) + u"/";
    const CString startIni = g_strAppDir + u"Start.ini";
    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
    g_strUserID = u"demo";
    // The rows the lists keep go to a settings file of the tool's own, not the program's.
    const fs::path settings = fs::temp_directory_path() / ("render-etim-pages-" + std::to_string(::getpid()) + ".ini");
    g_strUserIni = CString::FromUtf8(settings.string());

    const CString database = g_strAppDir + u"Data\\" + g_strCountry + u"\\Catalog.mdb";
    if (!g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database)) {
        std::fprintf(stderr, "cannot open %s\n", database.ToUtf8().c_str());
        return 1;
    }

    // The pages inside a stand-in for the main window's content area; opened from another page,
    // so their back buttons show.
    CWnd frame;
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, u"content", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 560), nullptr, 0);
    bool ok = true;

    CUIIValueTable node;
    if (FirstNodeOfType(NodeType::EtimThumbnails, node)) {
        CDlgDeviceViewETIM groups;
        groups.m_nFolderID = FolderInt(node.GetValue(u"ID", 0));
        groups.m_pOwner = &frame;
        if (!groups.Create(IDD_DEVICE_VIEW, &frame)) return 1;
        groups.MoveWindow(0, 0, 640, 400);
        groups.ShowWindow(SW_SHOW);
        qv::PumpMessages();
        ok = Render(groups, out / "etim-groups.png") && ok;
        groups.DestroyWindow();
    }

    CUIIValueTable etimNode;
    if (FirstNodeOfType(NodeType::Etim, etimNode)) {
        CDlgETIM page(nullptr);
        page.m_pOwner = &frame;
        page.m_nFolderId = FolderInt(etimNode.GetValue(u"ID", 0));
        page.m_nNodeId = FolderInt(etimNode.GetValue(u"Link", 0));
        page.m_strCatalogName = ExpandFolderUrl(etimNode.GetValue(u"Url", 0));
        if (!page.Create(CDlgETIM::IDD, &frame)) return 1;
        page.MoveWindow(0, 0, 760, 560);
        page.ShowWindow(SW_SHOW);
        qv::PumpMessages();
        // The user chooses the third part number.
        qv::ScriptedUser user;
        CRect item;
        if (page.m_listParts.GetCount() > 2 && page.m_listParts.GetItemRect(2, &item) != LB_ERR)
            user.Click(&page.m_listParts, item.CenterPoint());
        qv::PumpMessages();
        ok = Render(page, out / "etim-page.png") && ok;
        page.DestroyWindow();
    }

    frame.DestroyWindow();
    g_adoServer.Close();
    std::error_code ec;
    fs::remove(settings, ec);
    return ok ? 0 : 1;
}
