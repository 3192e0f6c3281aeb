// The thumbnail page inside the real catalogue main window: the dispatcher makes it for a type-0
// node, a click on a type-0 child opens that child's page with this page as its owner, and the
// child page's back button shows this page again.
#include "browser/CDlgMain.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/CDlgDeviceView.h"
#include "browser/pages/CDlgQREncode.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "common/Globals.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "tests/browser/ThumbnailTestSupport.h"

namespace thumbtest {
namespace {

const std::vector<FolderRow> kCatalogue = {
    {10, 0, NodeType::Thumbnails, "", "", "产品选型", 1, 0},
    {20, 0, NodeType::Thumbnails, "", "", "技术资料", 2, 0},
    {110, 10, NodeType::Thumbnails, "<%InstallPath%>image\\blue.bmp", "", "小型断路器", 1, 0},
    {120, 10, NodeType::QrCode, "", "ABC", "扫码", 2, 0},
    {1101, 110, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "", "QVB1-63", 1, 0},
};

class ThumbnailNavigationTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        SetMainDlgNavigator(nullptr);  // the real main window takes the requests
        WriteBmp(programDir / "image" / "blue.bmp", 100, 100, [](int, int) { return RGB(0, 0, 255); });
        qvtest::WriteFile(programDir / "Start.ini", "[REGPROV]\nappName=QuarvelinPelloric\n[Update]\nUrlMsg=0\n[common]\nStartPage=0\n");
        qvtest::WriteFile(programDir / "Quarvelin.Ini", "[common]\nLeftTree=0\n");
        MakeCatalogue(kCatalogue);
    }
    void TearDown() override {
        if (main.GetSafeHwnd()) main.DestroyWindow();
        g_pDlgMain = nullptr;
        ThumbnailTest::TearDown();
    }
    // The main window shown, with the root folder's thumbnail page.
    CDlgDeviceView* ShowRoot() {
        g_pDlgMain = &main;
        if (!main.Create(CDlgMain::IDD, nullptr)) return nullptr;
        main.ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return dynamic_cast<CDlgDeviceView*>(main.LookupPage(10));
    }
    CPoint ItemCentre(CDlgDeviceView* page, int item) {
        CRect r;
        page->m_list.GetItemRect(item, &r, LVIR_ICON);
        return r.CenterPoint();
    }

    CDlgMain main;
};

TEST_F(ThumbnailNavigationTest, OpensAChildPageAndComesBack) {
    auto* root = ShowRoot();
    ASSERT_NE(nullptr, root) << "the start tab is a type-0 node: a thumbnail page";
    EXPECT_EQ(10, root->m_nFolderID);
    EXPECT_EQ(nullptr, root->m_pOwner);
    EXPECT_TRUE(root->IsWindowVisible());
    EXPECT_FALSE(root->m_btnBack.IsWindowVisible()) << "opened from the navigation pane";
    ASSERT_EQ(2, root->m_list.GetItemCount());

    qv::ScriptedUser user;
    user.Click(&root->m_list, ItemCentre(root, 0));
    qv::PumpMessages();
    auto* child = dynamic_cast<CDlgDeviceView*>(main.LookupPage(110));
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(root, child->m_pOwner);
    EXPECT_EQ(child, reinterpret_cast<CFolderRecord*>(root->m_list.GetItemData(0))->Page);
    EXPECT_TRUE(child->IsWindowVisible());
    EXPECT_FALSE(root->IsWindowVisible());
    EXPECT_TRUE(child->m_btnBack.IsWindowVisible());
    EXPECT_EQ(1, child->m_list.GetItemCount());

    user.Click(&child->m_btnBack);
    qv::PumpMessages();
    EXPECT_TRUE(root->IsWindowVisible());
    EXPECT_FALSE(child->IsWindowVisible());

    // A QR child: resting on it (as one does to scan it with a phone) opens nothing and says
    // nothing; a click shows its code full size, and the way back.
    qv::Headless().ClearMessageBoxes();
    user.MoveTo(&root->m_list, ItemCentre(root, 1));
    qv::Headless().AdvanceClock(3000);
    qv::PumpMessages();
    EXPECT_EQ(nullptr, main.LookupPage(120));
    EXPECT_TRUE(root->IsWindowVisible());
    user.Click(&root->m_list, ItemCentre(root, 1));
    qv::PumpMessages();
    auto* qr = dynamic_cast<CDlgQREncode*>(main.LookupPage(120));
    ASSERT_NE(nullptr, qr);
    EXPECT_TRUE(qr->IsWindowVisible());
    EXPECT_FALSE(root->IsWindowVisible());
    EXPECT_EQ(CString(u"ABC"), qr->m_strText);
    EXPECT_NE(nullptr, qr->m_pImage);
    // Resting on after the click opens nothing more.
    qv::Headless().AdvanceClock(3000);
    qv::PumpMessages();
    EXPECT_TRUE(qr->IsWindowVisible());
    EXPECT_TRUE(qv::Headless().MessageBoxes().empty());
    ASSERT_TRUE(qr->m_btnBack.IsWindowVisible());
    user.Click(&qr->m_btnBack);
    qv::PumpMessages();
    EXPECT_TRUE(root->IsWindowVisible());
    EXPECT_FALSE(qr->IsWindowVisible());
}

// Enter or Space on the selected thumbnail opens it, as a click does.
TEST_F(ThumbnailNavigationTest, EnterAndSpaceOpenTheSelectedThumbnail) {
    auto* root = ShowRoot();
    ASSERT_NE(nullptr, root);
    qv::ScriptedUser user;
    const struct {
        UINT key;
        int item;
        int folder;
    } cases[] = {{VK_RETURN, 0, 110}, {VK_SPACE, 1, 120}};
    for (const auto& c : cases) {
        root->m_list.SetFocus();
        root->m_list.SetItemState(c.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        user.PressKey(c.key);
        qv::PumpMessages();
        CWnd* opened = main.LookupPage(c.folder);
        ASSERT_NE(nullptr, opened) << c.key;
        EXPECT_TRUE(opened->IsWindowVisible());
        EXPECT_FALSE(root->IsWindowVisible());
        NavigateBack(c.folder, root);
        qv::PumpMessages();
        ASSERT_TRUE(root->IsWindowVisible());
    }
}

// A click opens the thumbnail's node; the pointer resting on it afterwards is the same action.
TEST_F(ThumbnailNavigationTest, AClickAndARestOnTheSameThumbnailOpenItOnce) {
    auto* root = ShowRoot();
    ASSERT_NE(nullptr, root);
    static int opened = 0;
    opened = 0;
    SetMainDlgNavigator([](int code, LPARAM) {
        if (code == NAV_OPEN_RECORD) ++opened;
        return 0;
    });
    qv::ScriptedUser user;
    user.Click(&root->m_list, ItemCentre(root, 0));
    qv::Headless().AdvanceClock(3000);
    qv::PumpMessages();
    EXPECT_EQ(1, opened);
    // Resting on another thumbnail, then coming back and resting: each rest opens.
    user.MoveTo(&root->m_list, ItemCentre(root, 1));
    user.MoveTo(&root->m_list, ItemCentre(root, 0));
    qv::Headless().AdvanceClock(3000);
    qv::PumpMessages();
    EXPECT_EQ(2, opened);
    SetMainDlgNavigator(nullptr);
}

}  // namespace
}  // namespace thumbtest
