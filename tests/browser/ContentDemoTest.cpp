// The document, picture and search pages in the main window on the demo catalogue: the tree opens
// each node of types 3, 4, 5 and 6 through the dispatcher into a working page; type 14 needs the
// internet and says so offline.
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/NodePages.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CDlgSubPdf.h"
#include "browser/pages/CDlgSubPic.h"
#include "common/Globals.h"
#include "platform/controls/WebBrowser.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"
#include "tests/browser/MainWindowDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

using qvtest::ScopedVariable;

class ContentDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        browsertest::ResetMainWindowHost(nullptr);
        runtime.emplace("XDG_RUNTIME_DIR", dir.path().string());
        probe.emplace("QV_PROBE_URL", "http://127.0.0.1:1/");
        ASSERT_NO_FATAL_FAILURE(browsertest::MakeDemoProgramFolder(dir.path(), {"Image", "Doc", "Html", "Dwg"}));
        OverrideProgramDirectory(CString::FromUtf8(dir.path().string()) + u"/");
    }
    void TearDown() override {
        OverrideProgramDirectory(CString());
        qv::Headless().Reset();
        g_pDlgMain = nullptr;
    }
    template <class Page>
    Page* Shown(CDlgMain& dlg) {
        return dynamic_cast<Page*>(browsertest::ShownPage(dlg));
    }

    qvtest::TempDir dir;
    std::optional<ScopedVariable> runtime;
    std::optional<ScopedVariable> probe;
    qv::ScriptedUser user;
};

TEST_F(ContentDemoTest, DocumentPictureAndSearchNodesOpenWorkingPages) {
    bool ran = false;
    browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        ran = true;
        // Type 3: the catalogue of several pages, read page by page.
        browsertest::ClickNode(user, dlg, "综合样本");
        qv::PumpMessages();
        CDlgSubPdf* manual = Shown<CDlgSubPdf>(dlg);
        ASSERT_NE(nullptr, manual);
        EXPECT_TRUE(manual->IsPdfShown());
        EXPECT_GT(manual->m_browser.GetControl()->GetPdfPageCount(), 1);
        user.Click(manual->GetDlgItem(IDC_PDF_NEXT_PAGE));
        EXPECT_EQ(2, manual->m_browser.GetControl()->GetPdfPage() + 1);
        // The row its details button opens hangs below it, not among the tree's roots.
        {
            CTreeCtrl& tree = dlg.GetTree();
            HTREEITEM node = browsertest::FindNode(tree, tree.GetRootItem(), u"综合样本");
            ASSERT_TRUE(node);
            HTREEITEM details = browsertest::FindNode(tree, tree.GetChildItem(node), u"夸维林低压电器综合样本");
            ASSERT_TRUE(details);
            EXPECT_EQ(node, tree.GetParentItem(details));
            int roots = 0;
            for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) ++roots;
            EXPECT_EQ(4, roots);  // the tabs of the tab pane, nothing else
            browsertest::ClickNode(user, dlg, "夸维林低压电器综合样本");
            qv::PumpMessages();
            CDlgSubPdf* whole = Shown<CDlgSubPdf>(dlg);
            ASSERT_NE(nullptr, whole);
            EXPECT_NE(manual, whole);
            EXPECT_TRUE(whole->IsPdfShown());
        }

        // Type 5: the installation manual.
        browsertest::ClickNode(user, dlg, "安装说明");
        qv::PumpMessages();
        CDlgSubPdf* install = Shown<CDlgSubPdf>(dlg);
        ASSERT_NE(nullptr, install);
        EXPECT_NE(manual, install);
        EXPECT_TRUE(install->IsPdfShown());

        // Type 4: the dimension drawing with its two details buttons.
        browsertest::ClickNode(user, dlg, "外形总图");
        qv::PumpMessages();
        CDlgSubPic* picture = Shown<CDlgSubPic>(dlg);
        ASSERT_NE(nullptr, picture);
        ASSERT_NE(nullptr, picture->m_pImage);
        EXPECT_EQ(Gdiplus::Ok, picture->m_pImage->GetLastStatus());
        EXPECT_TRUE(picture->GetDlgItem(IDC_SUB_DETAILS)->IsWindowVisible());
        EXPECT_TRUE(picture->GetDlgItem(IDC_SUB_DETAILS2)->IsWindowVisible());

        // Type 6: the search, by product name, with the drawings the worker finds.
        browsertest::ClickNode(user, dlg, "产品搜索");
        qv::PumpMessages();
        CDlgFindDevice* search = Shown<CDlgFindDevice>(dlg);
        ASSERT_NE(nullptr, search);
        EXPECT_NE(CString(), search->m_browser.GetControl()->GetBodyText());
        user.Click(search->GetDlgItem(IDC_FIND_TEXT));
        user.Type(u"QVB1-63 QVC1");
        user.PressKey(VK_RETURN);
        qv::PumpMessages();
        EXPECT_GT(search->m_results.GetSize(), 0);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((g_bFindThreadBusy.load() != 0 || search->m_drawingFiles.GetSize() == 0) && std::chrono::steady_clock::now() < limit) {
            qv::PumpMessages();
            std::this_thread::yield();
        }
        EXPECT_GE(search->m_drawingFiles.GetSize(), 2) << "one drawing from each drawing folder";
        // By value code: 63 A breakers.
        search->SetDlgItemText(IDC_FIND_TEXT, u"=63");
        user.Click(search->GetDlgItem(IDC_FIND_SEARCH));
        EXPECT_GT(search->m_results.GetSize(), 0);
        // By characteristic name, stored in Base64.
        search->SetDlgItemText(IDC_FIND_TEXT, u"脱扣曲线");
        user.Click(search->GetDlgItem(IDC_FIND_SEARCH));
        EXPECT_GT(search->m_results.GetSize(), 0);

        // Type 14 needs the internet.
        qv::Headless().ClearMessageBoxes();
        browsertest::ClickNode(user, dlg, "在线样本");
        qv::PumpMessages();
        ASSERT_FALSE(qv::Headless().MessageBoxes().empty());
        EXPECT_EQ(CString(u"互联网没有连接!"), qv::Headless().MessageBoxes().back().text);
        // The worker of the last search ends before the window goes.
        while (g_bFindThreadBusy.load() != 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    }});
    EXPECT_TRUE(ran);
}

}  // namespace
