// render-row-driven-pages <program folder> <picture folder>: the demo catalogue's tabbed
// configurator (QVM3, node 102) and match-table configurator (node 104) after a few picks of the
// scripted user, as tabbed-configurator.png and match-table.png. The per-user settings are
// written to a temporary folder, not to the program folder.
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "configurator/CDlgMatchTable.h"
#include "configurator/CDlgParamTab.h"
#include "data/CADOServer.h"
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

// One scripted user is shared by Pick, ShowTab and main, so all the clicks come from the same
// source.
qv::ScriptedUser g_user;

// Clicks the row of the page's list of that characteristic name showing text.
bool Pick(CRowDrivenPage& page, const CString& characteristic, const CString& text) {
    // Pick checks every list of the page and clicks the first visible list whose characteristic
    // matches and that has a row with exactly that text in column 0.
    for (CToolTipListCtrl* list : page.Lists()) {
        const CParamItem* item = page.ItemOf(list);
        // Several products may have a characteristic of that name: the one shown.
        if (!item || item->m_strCharacteristicName != characteristic || !list->IsWindowVisible()) continue;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemText(row, 0) != text) continue;
            CRect r;
            list->GetItemRect(row, &r, LVIR_LABEL);
            // The click lands at the centre of the row's label rectangle, and the queue is pumped
            // so the page reacts before the next pick.
            g_user.Click(list, r.CenterPoint());
            qv::PumpMessages();
            return true;
        }
    }
    std::fprintf(stderr, "no row %s of %s\n", text.ToUtf8().c_str(), characteristic.ToUtf8().c_str());
    return false;
}

// The tab index is zero-based; the click lands at the centre of the tab's header, followed by a
// pump.
void ShowTab(CDlgParamTab& page, int tab) {
    CRect r;
    page.m_tabCtrl.GetItemRect(tab, &r);
    g_user.Click(&page.m_tabCtrl, r.CenterPoint());
    qv::PumpMessages();

}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-row-driven-pages <program folder> <picture folder>\n");
        return 2;
    }
    InstallResources();
    const fs::path program = fs::absolute(argv[1]);
    const fs::path pictures = fs::absolute(argv[2]);
    // The trailing slash is needed because every later path is appended directly to g_strAppDir.
    g_strAppDir = CString::FromUtf8(program.string()) + u"/";
    const CString startIni = g_strAppDir + u"Start.ini";
    // Both values are empty if Start.ini lacks them; the country also chooses the database folder
    // below.
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
    const fs::path settings = fs::temp_directory_path() / "qv-render-row-driven";
    fs::create_directories(settings);
    // The two font entries are written before any page is created, in a temporary file rather than
    // the program folder.
    g_strUserIni = CString::FromUtf8((settings / "Quarvelin.Ini").string());
    CIniFile::WriteString(u"Font", u"Name", u"宋体,12,1", g_strUserIni);
    CIniFile::WriteString(u"Font", u"Param", u"宋体,12,0", g_strUserIni);

    const CString database = g_strAppDir + u"Data\\" + g_strCountry + u"\\Catalog.mdb";
    if (!g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database)) {
        std::fprintf(stderr, "cannot open %s\n", database.ToUtf8().c_str());
        return 1;
    }
    CWnd frame;
    // COLOR_BTNFACE + 1 follows the Win32 convention for naming a system-colour brush as a class
    // background.
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, u"content", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 600), nullptr, 0);
    // Each step is written as step && ok, so every step still runs after an earlier one fails.
    bool ok = true;
    {
        CDlgParamTab tabbed;
        tabbed.m_nOfferItemId = 1002;
        tabbed.m_nFolderId = 102;
        tabbed.m_pOwnerWnd = &frame;
        // A failed Create returns 1 at once, without the teardown at the end.
        if (!tabbed.Create(IDD_PARAM_TAB, &frame)) return 1;
        tabbed.MoveWindow(0, 0, 760, 600);
        tabbed.ShowWindow(SW_SHOW);
        qv::PumpMessages();
        // Pick only finds visible lists, so the switch to tab 1 must come before the two picks on
        // that tab.
        ok = Pick(tabbed, u"壳架电流", u"630A") && ok;
        ShowTab(tabbed, 1);
        ok = Pick(tabbed, u"脱扣器型式", u"电子式") && ok;
        ok = Pick(tabbed, u"额定电流", u"630A") && ok;
        ok = qv::RenderWindowToPng(tabbed.GetSafeHwnd(), (pictures / "tabbed-configurator.png").string()) && ok;
        tabbed.DestroyWindow();
    }
    {
        CDlgMatchTable match;
        match.m_nFolderId = 104;
        match.m_pOwnerWnd = &frame;
        if (!match.Create(IDD_MATCH_TABLE, &frame)) return 1;
        match.MoveWindow(0, 0, 760, 600);
        match.ShowWindow(SW_SHOW);
        qv::PumpMessages();
        // The rack's second button, if there is one, is clicked at (20, 20) inside it; if it is
        // missing, this step is skipped without affecting ok.
        if (CGdipButton* second = match.m_rack.GetButton(1)) {
            g_user.Click(second, CPoint(20, 20));
            qv::PumpMessages();
        }
        ok = Pick(match, u"极数", u"4P") && ok;
        ok = qv::RenderWindowToPng(match.GetSafeHwnd(), (pictures / "match-table.png").string()) && ok;
        match.DestroyWindow();
    }
    // Both pages are already destroyed before their owner frame is; then the database is closed
    // and the settings folder removed.
    frame.DestroyWindow();
    g_adoServer.Close();
    fs::remove_all(settings);
    // The picture paths are printed only when every step succeeded.
    if (ok) std::printf("%s\n%s\n", (pictures / "tabbed-configurator.png").string().c_str(), (pictures / "match-table.png").string().c_str());
    return ok ? 0 : 1;
}
