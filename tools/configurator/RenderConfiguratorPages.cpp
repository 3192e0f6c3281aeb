// render-configurator-pages <program folder> <picture folder>: the dynamic configurator page and
// the PLC rack page of the demo catalogue, each after a few clicks of a user, as
// dynamic-configurator.png and plc-configurator.png.
#include "common/Globals.h"
#include "configurator/CDlgDynamicParam.h"
#include "configurator/CDlgPLC.h"
#include "data/CADOServer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "res/resource.h"
#include "tools/support/RenderSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// These are offer item ids from the demo catalogue, given to the dynamic page and the PLC page.
constexpr int kDynamicProduct = 1004;
constexpr int kRack = 1005;

// Clicks the centre of the label of the first row whose first column equals text, then pumps so
// the page reacts. If no row matches, nothing is clicked and the picture shows the page unchanged.
void ClickRow(qv::ScriptedUser& user, CListCtrl* list, const CString& text) {
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetItemText(row, 0) != text) continue;
        CRect r;
        list->GetItemRect(row, &r, LVIR_LABEL);
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
        return;
    }
}

// Builds the dynamic page inside the frame at the frame's 720 x 520, makes the clicks described
// below and writes the page as a PNG. It returns false if the page cannot be made or the picture
// cannot be written.
bool RenderDynamic(CWnd& frame, const std::string& out) {
    qv::ScriptedUser user;
    CDlgDynamicParam page;
    page.m_nOfferItemId = kDynamicProduct;
    page.m_pOwnerWnd = &frame;
    if (!page.Create(IDD_DYNAMIC_PARAM, &frame)) return false;
    page.MoveWindow(0, 0, 720, 520);
    page.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    // The user picks 95A in the list, which leaves two coil voltages in the combo box.
    if (auto* list = dynamic_cast<CListCtrl*>(page.GetDlgItem(IDC_PARAM_LIST_FIRST))) ClickRow(user, list, u"95A");
    // Then AC 380V of the two, and the normally open contact.
    if (CWnd* combo = page.GetDlgItem(IDC_PARAM_COMBO_FIRST)) {
        user.Click(combo);
        // The dropped-down list is a separate top-level window of class ComboLBox. It is found by
        // walking the top-level windows for a visible one.
        for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char16_t name[16] = {};
            ::GetClassName(h, name, 16);
            if (CString(name) != u"ComboLBox" || !::IsWindowVisible(h)) continue;
            const int height = static_cast<int>(::SendMessage(h, LB_GETITEMHEIGHT, 0, 0));
            // y = height + height / 2 is the middle of the second item. With items 16 high, y =
            // 24.
            user.Click(h, CPoint(20, height + height / 2));
            break;
        }
        qv::PumpMessages();
    }
    if (CWnd* radio = page.GetDlgItem(IDC_PARAM_CONTROL_FIRST + 3)) {
        user.Click(radio);
        qv::PumpMessages();
    }
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), out);
    // The page is destroyed whether or not the picture was written.
    page.DestroyWindow();
    return ok;
}

bool RenderPlc(CWnd& frame, const std::string& out) {
    qv::ScriptedUser user;
    CDlgPLC page;
    page.m_nOfferItemId = kRack;
    page.m_pOwnerWnd = &frame;
    if (!page.Create(IDD_PLC, &frame)) return false;
    page.MoveWindow(0, 0, 720, 520);
    page.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    CTreeCtrl& tree = page.Tree();
    const auto lists = page.ListsOf(tree.GetRootItem());
    if (!lists.empty()) ClickRow(user, lists[0]->GetListCtrl(), u"8");
    // Modules in the first slots, as the context menu places them.
    const char16_t* kinds[] = {u"处理器", u"DI/DO模块", u"DI/DO模块", u"AI/AO模块", u"以太网模块", u"温度输入模块"};
    // The slots start at the root's second child; the first child is passed over.
    HTREEITEM slot = tree.GetNextSiblingItem(tree.GetChildItem(tree.GetRootItem()));
    for (const char16_t* kind : kinds) {
        // The loop stops early if the rack has fewer slots than there are kinds.
        if (!slot) break;
        tree.SelectItem(slot);
        qv::PumpMessages();
        page.ChooseModuleKind(kind);
        slot = tree.GetNextSiblingItem(slot);
    }
    // The processor's lists shown, as after a click on its node.
    HTREEITEM cpu = tree.GetNextSiblingItem(tree.GetChildItem(tree.GetRootItem()));
    tree.SelectItem(cpu);
    qv::PumpMessages();
    const auto cpuLists = page.ListsOf(cpu);
    if (!cpuLists.empty()) ClickRow(user, cpuLists[0]->GetListCtrl(), u"128KB");
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), out);
    page.DestroyWindow();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-configurator-pages <program folder> <picture folder>\n");
        return 2;
    }
    // The order matters. The program folder sets g_strAppDir, and the user ini name is built on
    // it, before the start settings are read and the catalogue is opened.
    qv::tools::StartOnProgramFolder(argv[1]);
    g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
    qv::tools::ReadStartIni();
    if (!qv::tools::OpenCatalog()) return 1;
    CWnd frame;
    qv::tools::CreateContentFrame(frame, 720, 520);
    const fs::path pictures = argv[2];
    const std::string dynamicPng = (pictures / "dynamic-configurator.png").string();
    const std::string plcPng = (pictures / "plc-configurator.png").string();
    // The && stops after a failed dynamic page, so the PLC page is then not rendered at all.
    const bool ok = RenderDynamic(frame, dynamicPng) && RenderPlc(frame, plcPng);
    frame.DestroyWindow();
    g_adoServer.Close();
    // The two paths are printed only when both pictures were written.
    if (ok) std::printf("%s\n%s\n", dynamicPng.c_str(), plcPng.c_str());
    return ok ? 0 : 1;
}
