// The start-up end to end, in this process on the headless host: a program directory of the test's
// own with real ini files and a real SQLite catalogue, the main window driven by scripted input
// from idle steps while its modal loop runs, and the files it leaves behind.
#include "app/CQuarvelinExeApp.h"
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/CDlgMainOne.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/NodePages.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "data/ProductSchema.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/gdi/ImageLoad.h"
#include "platform/host/WindowImage.h"
#include "platform/sys/Mutex.h"
#include "tests/support/HttpTestServer.h"
#include "tests/browser/MainWindowDriver.h"
#include "platform/sys/FileStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qvtest {
// The allocations through operator new so far in this program (NewCounter.cpp).
long long NewCalls();
}  // namespace qvtest

namespace {

// A page as the dispatcher creates it: a plain child window that remembers what it was handed.
class RecordingPage : public CWnd {
public:
    NodePageRequest request;
};

std::vector<RecordingPage*>& CreatedPages() {
    static std::vector<RecordingPage*> pages;
    return pages;
}

CWnd* MakeRecordingPage(const NodePageRequest& request, CWnd* parent) {
    auto* page = new RecordingPage;
    page->request = request;
    page->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), parent, 1);
    CreatedPages().push_back(page);
    return page;
}

using qvtest::ScopedVariable;
using browsertest::FindNode;
using browsertest::ShownPage;

struct FolderRow {
    int id, parent, type;
    const char* name;
    int order;
    const char* url = "";
};

// Root 1 (thumbnails) with children 3 (configurator) and 30; 30 has 20, 20 has 10: by ParentId
// order 10 (under 20) comes before 20 (under 30), so 10 is left out of the tree.
const FolderRow kCatalogue[] = {
    {1, 0, NodeType::Thumbnails, "低压产品", 1},
    {2, 0, NodeType::Document, "样本资料", 2},
    {3, 1, NodeType::DynamicConfigurator, "小型断路器", 1},
    {30, 1, NodeType::Thumbnails, "接触器", 2},
    {10, 20, NodeType::Thumbnails, "孤儿节点", 1},
    {20, 30, NodeType::Thumbnails, "中间节点", 1},
    {5, 2, 27, "未知类型", 1},
    {6, 2, NodeType::WebDrawingTree, "网上图库", 2},
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::Headless().Reset();
        CreatedPages().clear();
        SetNodePageFactory(&MakeRecordingPage);
        // The main window of an earlier start in this process posted its quit on closing.
        MSG quit;
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        runtime.emplace("XDG_RUNTIME_DIR", dir.path().string());
        probe.emplace("QV_PROBE_URL", "http://127.0.0.1:1/");
        appDir = CString::FromUtf8(dir.path().string()) + u"/";
        OverrideProgramDirectory(appDir);
        qvtest::WriteFile(dir / "Start.ini",
                          "[REGPROV]\nappName=QuarvelinPelloric\nversion=3.2\ncountry=cn\nlanguage=chs\n"
                          "[Update]\nUrlMsg=0\n[common]\nStartPage=0\n");
        WriteUserIni("LeftTree=1\n");
        MakeCatalogue();
    }

    void TearDown() override {
        SetNodePageFactory(nullptr);
        OverrideProgramDirectory(CString());
        qv::Headless().Reset();
        g_pDlgMain = nullptr;
    }

    void WriteUserIni(const std::string& common,
                      const std::string& database = "<%InstallPath%>Data\\<%Country%>\\Catalog.db") {
        qvtest::WriteFile(dir / "Quarvelin.Ini", "[common]\nDbConnect=" + database + "\n" + common);
    }

    void MakeCatalogue() {
        fs::create_directories(dir / "Data" / "cn");
        const CString path = CString::FromUtf8((dir / "Data" / "cn" / "Catalog.db").string());
        CString error;
        ASSERT_TRUE(CreateProductDatabase(path, &error)) << error.ToUtf8();
        CADOServer db;
        ASSERT_TRUE(db.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path));
        for (const FolderRow& r : kCatalogue) {
            CString sql;
            sql.Format(u"insert into Folder (ID,ParentId,Type,Image,SmallImage,Link,Url,FolderName,NameOrder,IsNew) "
                       u"values (%d,%d,%d,'<%%InstallPath%%>Image\\missing.bmp','','%d','%s','%s',%d,0)",
                       r.id, r.parent, r.type, r.id * 100, CString::FromUtf8(r.url).GetString(),
                       CString::FromUtf8(r.name).GetString(), r.order);
            ASSERT_GE(db.Execute(sql), 0) << db.LastError.ToUtf8();
        }
        db.Close();
    }

    BOOL Start(const std::vector<std::function<void(CDlgMain&)>>& steps) { return browsertest::RunMainWindow(steps); }

    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& box : qv::Headless().MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    void ClickNode(CDlgMain& dlg, const char* name) { browsertest::ClickNode(user, dlg, name); }

    static CRect ClientRectIn(CDlgMain& dlg, UINT id) {
        CRect rc;
        dlg.GetDlgItem(id)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    }

    qvtest::TempDir dir;
    CString appDir;
    std::optional<ScopedVariable> runtime;
    std::optional<ScopedVariable> probe;
    qv::ScriptedUser user;
};

TEST_F(MainWindowTest, StartsOnTheTreeAndOpensTheStartNode) {
    bool ran = false;
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        ran = true;
        EXPECT_EQ(g_strAppName, u"QuarvelinPelloric");
        EXPECT_FALSE(g_bOnline);
        EXPECT_TRUE(g_bLeftTree);
        CTreeCtrl& tree = dlg.GetTree();
        ASSERT_TRUE(::IsWindow(tree.GetSafeHwnd()));
        EXPECT_EQ(tree.GetDlgCtrlID(), 3001);
        HTREEITEM root = tree.GetRootItem();
        ASSERT_TRUE(root);
        EXPECT_EQ(tree.GetItemText(root), u"低压产品");
        EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(root)), u"样本资料");
        // Every row is an item; the child listed before its parent has no node.
        EXPECT_EQ(dlg.GetItemCount(), 8);
        EXPECT_TRUE(FindNode(tree, root, u"中间节点"));
        EXPECT_FALSE(FindNode(tree, root, u"孤儿节点"));
        // The start node (StartPage 0) is open: its page fills the content area.
        ASSERT_TRUE(dlg.GetCurrentItem());
        EXPECT_EQ(dlg.GetCurrentItem()->ID, 1);
        CWnd* page = ShownPage(dlg);
        ASSERT_TRUE(page);
        CRect rcPage, rcContent;
        page->GetClientRect(&rcPage);
        dlg.GetDlgItem(207)->GetClientRect(&rcContent);
        EXPECT_EQ(rcPage.Size(), rcContent.Size());
        EXPECT_EQ(page->GetParent()->GetDlgCtrlID(), 207);
        EXPECT_EQ(static_cast<RecordingPage*>(page)->request.Owner, nullptr);
        // The grip picture and the ticker say how to resize the window.
        CString tip;
        dlg.GetToolTip().GetText(tip, &dlg.GetTicker());
        EXPECT_EQ(tip, u"拖拽窗体可以调整窗体大小");
        dlg.GetToolTip().GetText(tip, dlg.GetDlgItem(380));
        EXPECT_EQ(tip, u"拖拽窗体可以调整窗体大小");
        // The grip's picture (bitmap 244) fills its place in the window's corner; the window
        // carries the program's icon (229), which the desktop shows in its title and task list.
        auto* grip = static_cast<CStatic*>(dlg.GetDlgItem(380));
        ASSERT_TRUE(grip->GetBitmap());
        CRect gripRect, client;
        grip->GetWindowRect(&gripRect);
        dlg.ScreenToClient(&gripRect);
        dlg.GetClientRect(&client);
        EXPECT_EQ(gripRect.BottomRight(), client.BottomRight());
        const qv::WindowImage gripImage(grip->GetSafeHwnd());
        EXPECT_EQ(gripImage.Pixel(gripRect.Width() - 2, gripRect.Height() - 2), RGB(160, 160, 160));
        EXPECT_EQ(gripImage.Pixel(gripRect.Width() - 1, gripRect.Height() - 1), ::GetSysColor(COLOR_BTNFACE));
        int cx = 0, cy = 0;
        EXPECT_TRUE(qv::GetIconPixels(dlg.GetIcon(TRUE), &cx, &cy, nullptr));
        EXPECT_EQ(cx, 32);
        EXPECT_EQ(dlg.GetIcon(FALSE), dlg.GetIcon(TRUE));
        // Rendered for people to look at.
        qv::RenderWindowToPng(dlg.GetSafeHwnd(), (dir / "tree.png").string());
    }}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(g_pDlgMain, nullptr);
    // Closing wrote the window's place under its caption and closed the database.
    const CString ini = appDir + u"Quarvelin.Ini";
    EXPECT_NE(CIniFile::GetInt(u"QuarvelinPelloric", u"CX", -1, ini), -1);
    EXPECT_NE(CIniFile::GetInt(u"QuarvelinPelloric", u"CY", -1, ini), -1);
    EXPECT_NE(CIniFile::GetString(u"QuarvelinPelloric", u"X", u"", ini), u"");
    EXPECT_FALSE(g_adoServer.Connected);
}

// A catalogue's tree costs no allocation of the program's per folder: the rows become items as
// they are read, into the same strings row after row; the items and the tree nodes come from
// pools; the items share their picture path. (The names here fit in a string without an
// allocation of their own, as short names do.)
TEST_F(MainWindowTest, ATreeOfManyFoldersAllocatesNothingPerFolder) {
    auto startCounting = [&](int* folders) {
        long long calls = -1;
        const long long before = qvtest::NewCalls();
        EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
            calls = qvtest::NewCalls() - before;
            *folders = static_cast<int>(dlg.GetTree().GetCount());
        }}));
        return calls;
    };
    // The first start of the process also makes what lasts (fonts, classes): not counted.
    int few = 0, many = 0;
    startCounting(&few);
    const long long base = startCounting(&few);
    // 200 families under the first root, 99 products in each, every product naming a picture.
    constexpr int kFamilies = 200, kProducts = 99 * kFamilies;
    {
        CADOServer db;
        ASSERT_TRUE(db.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + appDir + u"Data/cn/Catalog.db"));
        CString sql;
        sql.Format(u"with recursive n(value) as (select 1 union all select value + 1 from n where value < %d) "
                   u"insert into Folder (ID,ParentId,Type,Image,SmallImage,Link,Url,FolderName,NameOrder,IsNew) "
                   u"select 1000 + value, case when value <= %d then 1 else 1000 + value %% %d + 1 end, %d, '', "
                   u"'<%%InstallPath%%>Image\\node.bmp', '', '', printf('节点%%05d', value), value, 0 from n",
                   kFamilies + kProducts, kFamilies, kFamilies, NodeType::Thumbnails);
        ASSERT_GE(db.Execute(sql), 0) << db.LastError.ToUtf8();
        db.Close();
    }
    const long long large = startCounting(&many);
    ASSERT_GE(base, 0);
    ASSERT_EQ(many - few, kFamilies + kProducts);
    // Before, each folder took about ten (a row of the query's table and its texts, the item's
    // picture path, the tree node, its text and its entries in the tree's and the id map's tables).
    EXPECT_LT(static_cast<double>(large - base) / (many - few), 0.25) << base << " and " << large << " allocations";
}

// The first start and close write what is new (the window's place, the dialogs' texts); a second
// start and close, with nothing changed, write no settings file at all.
TEST_F(MainWindowTest, ASecondStartWritesNoSettingsFile) {
    EXPECT_FALSE(Start({[](CDlgMain&) {}}));
    const std::string settings = qvtest::ReadFile(dir / "Quarvelin.Ini");
    const unsigned long writes = qv::SettingsFileWrites();
    bool shown = false;
    EXPECT_FALSE(Start({[&](CDlgMain&) { shown = true; }}));
    EXPECT_TRUE(shown) << "the second start came up";
    EXPECT_EQ(qv::SettingsFileWrites(), writes);
    EXPECT_EQ(qvtest::ReadFile(dir / "Quarvelin.Ini"), settings);
}

TEST_F(MainWindowTest, TreeSelectionsOpenNewPagesAndBackShowsTheParentsPage) {
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        CWnd* start = ShownPage(dlg);
        ASSERT_TRUE(start);
        ClickNode(dlg, "小型断路器");
        CWnd* first = ShownPage(dlg);
        ASSERT_TRUE(first);
        EXPECT_NE(first, start);
        EXPECT_FALSE(start->IsWindowVisible());
        auto* request = &static_cast<RecordingPage*>(first)->request;
        EXPECT_EQ(request->Type, NodeType::DynamicConfigurator);
        EXPECT_EQ(request->ID, 3);
        EXPECT_EQ(request->Link, 300);
        EXPECT_EQ(request->Owner, &dlg);
        EXPECT_TRUE(request->RecordPath);
        // The tree's current item stays the start item; the page becomes its current page.
        EXPECT_EQ(dlg.GetCurrentItem()->ID, 1);

        // Selecting the node again builds a new record, so a second page starts afresh.
        ClickNode(dlg, "接触器");
        ClickNode(dlg, "小型断路器");
        CWnd* second = ShownPage(dlg);
        ASSERT_TRUE(second);
        EXPECT_NE(second, first);
        EXPECT_EQ(dlg.LookupPage(3), second);

        // Back from node 3 shows the page cached for its parent 1.
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK, 3), 0);
        EXPECT_EQ(ShownPage(dlg), dlg.LookupPage(1));
        // Back from a root: no page is cached for id 0, the page on show stays.
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK, 1), 0);
        EXPECT_EQ(ShownPage(dlg), dlg.LookupPage(1));
        // A page's back button: without a page for the node's parent, back to the page the user
        // came from when it is one of the window's pages; else the page on show stays.
        NavBackRequest back;
        back.FolderId = 1;
        back.From = second;
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK_TO, reinterpret_cast<LPARAM>(&back)), 0);
        EXPECT_EQ(ShownPage(dlg), second);
        back.From = &dlg;
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK_TO, reinterpret_cast<LPARAM>(&back)), 0);
        EXPECT_EQ(ShownPage(dlg), second);
        back.FolderId = 3;  // the parent's page comes first
        back.From = second;
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK_TO, reinterpret_cast<LPARAM>(&back)), 0);
        EXPECT_EQ(ShownPage(dlg), dlg.LookupPage(1));
        // Missing arguments are refused and leave the page hidden.
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK, 0), -1);
        EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_RECORD, 0), -1);
        EXPECT_EQ(ShownPage(dlg), nullptr);
        // Another code only shows the current page again.
        EXPECT_EQ(dlg.OnNavigate(99, 0), 0);
        EXPECT_EQ(ShownPage(dlg), dlg.LookupPage(1));
    }}));
}

TEST_F(MainWindowTest, BackRootReturnsToTheFirstPage) {
    WriteUserIni("LeftTree=1\nBackRoot=1\n");
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        CWnd* start = ShownPage(dlg);
        ClickNode(dlg, "中间节点");
        ClickNode(dlg, "接触器");
        EXPECT_NE(ShownPage(dlg), start);
        EXPECT_EQ(dlg.OnNavigate(NAV_BACK, 30), 0);
        EXPECT_EQ(ShownPage(dlg), start);
    }}));
}

TEST_F(MainWindowTest, RecordPathReportsUnknownTypesAndOfflineNodes) {
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        const size_t pages = CreatedPages().size();
        for (int type : {27, -1}) {
            CFolderRecord record;
            record.ID = 5;
            record.Type = type;
            EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&record)), 0);
            EXPECT_EQ(record.Page, nullptr);
        }
        // A QR node on the record path (a thumbnail or the tree clicked): its code, no error.
        CFolderRecord qr;
        qr.ID = 60;  // no node of the tree: the tree then selects none
        qr.Type = NodeType::QrCode;
        qr.Url = u"ABC";
        EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&qr)), 0);
        ASSERT_NE(qr.Page, nullptr);
        EXPECT_EQ(CreatedPages().size(), pages + 1);
        EXPECT_EQ(static_cast<RecordingPage*>(qr.Page)->request.Type, NodeType::QrCode);
        EXPECT_EQ(static_cast<RecordingPage*>(qr.Page)->request.Url, CString(u"ABC"));
        ClickNode(dlg, "网上图库");
        EXPECT_EQ(CreatedPages().size(), pages + 1);
        // Opened as an item from the navigation pane, an unknown type is refused silently.
        static COutLookItem item;
        item.ID = 5;
        item.Type = 30;
        EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_ITEM, reinterpret_cast<LPARAM>(&item)), -1);
    }}));
    EXPECT_EQ(Messages(), (std::vector<CString>{u"错误类型 27", u"错误类型 -1", u"互联网没有连接!"}));
}

TEST_F(MainWindowTest, ItemPathCachesPagesAndRestToFirstShowsTheFirstOne) {
    int ran = 0;
    for (int restToFirst : {0, 1}) {
        SCOPED_TRACE(restToFirst);
        WriteUserIni(restToFirst ? "LeftTree=1\nRestToFirst=1\n" : "LeftTree=1\n");
        CreatedPages().clear();
        qv::Headless().Reset();
        EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
            ++ran;
            COutLookItem* item = dlg.GetCurrentItem();
            CWnd* first = item->FirstPage;
            ASSERT_TRUE(first);
            CFolderRecord child;
            child.ID = 30;
            child.ParentId = 1;
            child.Type = NodeType::Thumbnails;
            EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&child)), 0);
            ASSERT_TRUE(child.Page);
            EXPECT_EQ(ShownPage(dlg), child.Page);
            // The same heap record opened again re-shows its page.
            CWnd* childPage = child.Page;
            EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&child)), 0);
            EXPECT_EQ(child.Page, childPage);
            // Reselecting the item: its page on show, or its first with RestToFirst.
            EXPECT_EQ(dlg.OnNavigate(NAV_OPEN_ITEM, reinterpret_cast<LPARAM>(item)), 0);
            EXPECT_EQ(ShownPage(dlg), restToFirst ? first : childPage);
            EXPECT_EQ(item->FirstPage, first);
        }}));
    }
    EXPECT_EQ(ran, 2) << "both starts came up";
}

TEST_F(MainWindowTest, TabModeOpensTheSelectedTabsNode) {
    WriteUserIni("LeftTree=0\n");
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        OutlookTabCtrlExCustom& pane = dlg.GetTabPane();
        ASSERT_TRUE(::IsWindow(pane.GetSafeHwnd()));
        EXPECT_FALSE(::IsWindow(dlg.GetTree().GetSafeHwnd()));
        // One tab per root row, in NameOrder.
        ASSERT_EQ(pane.GetItemCount(), 2);
        EXPECT_EQ(pane.GetItemText(pane.GetItem(0)), u"低压产品");
        EXPECT_EQ(pane.GetItemText(pane.GetItem(1)), u"样本资料");
        EXPECT_EQ(pane.GetSelectedItem(), pane.GetItem(0));
        EXPECT_EQ(dlg.GetCurrentItem()->ID, 1);
        EXPECT_EQ(dlg.GetCurrentItem()->ParentId, -1);
        CWnd* first = ShownPage(dlg);
        ASSERT_TRUE(first);

        user.Click(&pane, pane.GetItemRect(pane.GetItem(1)).CenterPoint());
        EXPECT_EQ(dlg.GetCurrentItem()->ID, 2);
        CWnd* documents = ShownPage(dlg);
        ASSERT_TRUE(documents);
        EXPECT_FALSE(first->IsWindowVisible());
        auto& request = static_cast<RecordingPage*>(documents)->request;
        EXPECT_EQ(request.Type, NodeType::Document);
        EXPECT_EQ(request.Link, 200);
        EXPECT_FALSE(request.RecordPath);

        // Back to the first tab: the page it had.
        user.Click(&pane, pane.GetItemRect(pane.GetItem(0)).CenterPoint());
        EXPECT_EQ(ShownPage(dlg), first);
    }}));
}

TEST_F(MainWindowTest, AnEmptyCatalogueOpensNothing) {
    CADOServer db;
    ASSERT_TRUE(db.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + appDir + u"Data/cn/Catalog.db"));
    ASSERT_GE(db.Execute(u"delete from Folder"), 0);
    db.Close();
    bool ran = false;
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        ran = true;
        EXPECT_EQ(dlg.GetItemCount(), 0);
        EXPECT_EQ(dlg.GetCurrentItem(), nullptr);
        EXPECT_EQ(dlg.GetTree().GetCount(), 0u);
        EXPECT_TRUE(CreatedPages().empty());
    }}));
    EXPECT_TRUE(ran);
}

TEST_F(MainWindowTest, StartPageBeyondTheRootsStartsOnTheFirstItem) {
    qvtest::WriteFile(dir / "Start.ini", "[REGPROV]\ncountry=cn\n[Update]\nUrlMsg=0\n[common]\nStartPage=7\n");
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        ASSERT_TRUE(dlg.GetCurrentItem());
        EXPECT_EQ(dlg.GetCurrentItem(), dlg.GetItem(0));
        EXPECT_TRUE(ShownPage(dlg));
    }}));
}

TEST_F(MainWindowTest, SingleProductModeShowsTheOneNodeAndIgnoresNavigation) {
    WriteUserIni("SingleProductID=3\n");
    bool ran = false;
    qv::Headless().WhenIdle([&] {
        ran = true;
        ASSERT_TRUE(g_pDlgMainOne);
        EXPECT_EQ(*GetMainDlg(0), nullptr);
        CWnd* page = g_pDlgMainOne->GetCurrentPage();
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->IsWindowVisible());
        auto& request = static_cast<RecordingPage*>(page)->request;
        EXPECT_EQ(request.ID, 3);
        EXPECT_EQ(request.Type, NodeType::DynamicConfigurator);
        EXPECT_EQ(request.Owner, g_pDlgMainOne);
        // The page follows the window's size.
        CRect window, rcPage, rcContent;
        g_pDlgMainOne->GetWindowRect(&window);
        g_pDlgMainOne->MoveWindow(window.left, window.top, window.Width() + 60, window.Height() + 30);
        page->GetClientRect(&rcPage);
        g_pDlgMainOne->GetDlgItem(207)->GetClientRect(&rcContent);
        EXPECT_EQ(rcPage.Size(), rcContent.Size());
        user.PressKey(VK_ESCAPE);
        user.PressKey(VK_RETURN);
        EXPECT_TRUE(::IsWindowVisible(g_pDlgMainOne->GetSafeHwnd()));
    });
    qv::Headless().WhenIdle([] {
        if (g_pDlgMainOne) g_pDlgMainOne->SendMessage(WM_CLOSE);
    });
    CQuarvelinExeApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(ran);
    EXPECT_EQ(g_pDlgMainOne, nullptr);
    EXPECT_NE(CIniFile::GetString(u"QuarvelinPelloric", u"CX", u"", appDir + u"Quarvelin.Ini"), u"");
}

TEST_F(MainWindowTest, SingleProductModeWithAMissingNodeIsAnEmptyWindow) {
    WriteUserIni("SingleProductID=999\n");
    bool ran = false;
    qv::Headless().WhenIdle([&] {
        ran = g_pDlgMainOne && ::IsWindowVisible(g_pDlgMainOne->GetSafeHwnd());
        if (g_pDlgMainOne) {
            EXPECT_EQ(g_pDlgMainOne->GetCurrentPage(), nullptr);
        }
    });
    CQuarvelinExeApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(CreatedPages().empty());
}

// The desktop's opener replaced by one that writes its arguments, one a line, into a pipe.
TEST_F(MainWindowTest, ShellTypesHandTheUrlToTheDesktopAsItIs) {
    const fs::path fifo = dir / "opened.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path script = dir / "opener";
    qvtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + fifo.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    ScopedVariable opener("QV_OPENER", script.string());
    auto received = [&](const std::function<void()>& open) {
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        open();
        std::string text;
        pollfd p{fd, POLLIN, 0};
        char buffer[512];
        while (::poll(&p, 1, 30000) == 1) {
            const ssize_t n = (p.revents & POLLIN) ? ::read(fd, buffer, sizeof buffer) : 0;
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return text;
    };
    COutLookItem item;
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        for (int type : {NodeType::ShellLink, NodeType::RecordShellLink}) {
            CFolderRecord record;
            record.ID = 8;
            record.Type = type;
            record.Url = u"http://www.quarvelin.example/样本 a;b'c";
            EXPECT_EQ(received([&] { dlg.OnNavigate(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(&record)); }),
                      "1\nhttp://www.quarvelin.example/样本 a;b'c\n");
            EXPECT_EQ(record.Page, nullptr);
        }
        // The item stays the current item until the window closes.
        item.ID = 8;
        item.Type = NodeType::ShellLink;
        item.Url = u"http://www.quarvelin.example/";
        EXPECT_EQ(received([&] { dlg.OnNavigate(NAV_OPEN_ITEM, reinterpret_cast<LPARAM>(&item)); }),
                  "1\nhttp://www.quarvelin.example/\n");
    }}));
}

TEST_F(MainWindowTest, EscAndEnterDoNotCloseTheWindow) {
    bool stillOpen = false;
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
                            user.Click(&dlg.GetTree(), CPoint(5, 5));
                            user.PressKey(VK_ESCAPE);
                            user.PressKey(VK_RETURN);
                            dlg.SetFocus();
                            user.PressKey(VK_ESCAPE);
                            user.PressKey(VK_RETURN);
                        },
                        [&](CDlgMain& dlg) { stillOpen = ::IsWindowVisible(dlg.GetSafeHwnd()); }}));
    EXPECT_TRUE(stillOpen);
}

TEST_F(MainWindowTest, SplitterDragMovesThePanesWithinItsRange) {
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        CSplitterControl& bar = dlg.GetSplitter();
        ASSERT_TRUE(::IsWindow(bar.GetSafeHwnd()));
        EXPECT_EQ(bar.GetDlgCtrlID(), 20034);
        const CRect nav0 = ClientRectIn(dlg, 200), content0 = ClientRectIn(dlg, 207);
        CRect barRect;
        bar.GetClientRect(&barRect);
        const CPoint grab = barRect.CenterPoint();

        user.Drag(&bar, grab, grab + CPoint(100, 0));
        CRect nav = ClientRectIn(dlg, 200), content = ClientRectIn(dlg, 207);
        EXPECT_EQ(nav.left, nav0.left);
        EXPECT_EQ(nav.Width(), nav0.Width() + 100);
        EXPECT_EQ(content.right, content0.right);
        EXPECT_EQ(content.Width(), content0.Width() - 100);
        // The tree and the page follow their areas.
        CRect treeRect;
        dlg.GetTree().GetWindowRect(&treeRect);
        EXPECT_EQ(treeRect.Width(), nav.Width());
        CRect pageRect, contentClient;
        ShownPage(dlg)->GetWindowRect(&pageRect);
        dlg.GetDlgItem(207)->GetClientRect(&contentClient);
        EXPECT_EQ(pageRect.Width(), contentClient.Width());

        // Far to the right: stops 550 pixels right of where it started (in a window wide
        // enough to hold it).
        CRect window;
        dlg.GetWindowRect(&window);
        dlg.MoveWindow(window.left, window.top, 1000, window.Height());
        bar.GetClientRect(&barRect);
        user.Drag(&bar, barRect.CenterPoint(), barRect.CenterPoint() + CPoint(2000, 0));
        EXPECT_EQ(ClientRectIn(dlg, 200).Width(), nav0.Width() + 550);
        // Far to the left: stops 50 pixels left of where it started.
        bar.GetClientRect(&barRect);
        user.Drag(&bar, barRect.CenterPoint(), barRect.CenterPoint() - CPoint(700, 0));
        EXPECT_EQ(ClientRectIn(dlg, 200).Width(), nav0.Width() - 50);

        // A resize keeps the split.
        const int right = ClientRectIn(dlg, 207).right;
        dlg.GetWindowRect(&window);
        dlg.MoveWindow(window.left, window.top, window.Width() + 40, window.Height() + 20);
        EXPECT_EQ(ClientRectIn(dlg, 200).Width(), nav0.Width() - 50);
        EXPECT_EQ(ClientRectIn(dlg, 207).right, right + 40);
    }}));
}

TEST_F(MainWindowTest, SecondStartShowsTheMessageAndLeavesTheFirstAlone) {
    HANDLE first = ::CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    ASSERT_TRUE(first);
    CQuarvelinExeApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(Messages(), std::vector<CString>{u"应用程序已经在运行 "});
    EXPECT_EQ(::GetTopWindow(nullptr), nullptr);
    // Nothing was read or written.
    EXPECT_EQ(CIniFile::GetString(u"QuarvelinPelloric", u"CX", u"", appDir + u"Quarvelin.Ini"), u"");
}

// A start that cannot open its database says so and the process ends right after the message (not
// back in the caller, which would exit with 3). With a responder the box's text is checked and the
// process ends there with what it saw.
TEST_F(MainWindowTest, NoDatabaseEndsTheProcessAfterTheMessage) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<CString()> message;  // empty: nobody answers the box
    };
    const Case cases[] = {
        {"nobody answers",
         [&] { WriteUserIni("LeftTree=1\n", "<%InstallPath%>nowhere\\<%country%>.mdb"); }, nullptr},
        {"the message names the path as it is on disk",
         [&] { WriteUserIni("LeftTree=1\n", "<%InstallPath%>nowhere\\<%country%>.mdb"); },
         [] {
             CString path = g_strAppDir + u"nowhere/cn.mdb";
             path.Replace(u"\\", u"/");
             return u"Database connect fail!" + path;
         }},
        // A settings file that cannot be read reads as empty: no database path, so the message
        // names the empty path.
        {"unreadable settings",
         [&] { fs::create_directories(dir / "Quarvelin.Ini"); }, [] { return CString(u"Database connect fail!"); }},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "Quarvelin.Ini");
        c.prepare();
        qv::Headless().SetMessageBoxResponder(nullptr);
        if (c.message)
            qv::Headless().SetMessageBoxResponder([message = c.message](const qv::MessageBoxRecord& box) -> int {
                std::_Exit(box.text == message() ? 0 : 7);
            });
        EXPECT_EXIT(
            {
                CQuarvelinExeApp app;
                app.InitInstance();
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TheTickerShowsTheNewsOfNetIni) {
    qvtest::WriteFile(dir / "Start.ini", "[REGPROV]\ncountry=cn\nappName=QP\n[Update]\nUrlMsg=1\n");
    qvtest::WriteFile(dir / "net.ini",
                      "[Update]\nNewInfText1=新品发布\nNewInfUrl1=http://news.example/<%appName%>\nNewInfText3=维护通知\n");
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        CScrollLink& ticker = dlg.GetTicker();
        EXPECT_EQ(ticker.GetDlgCtrlID(), 317);
        ASSERT_EQ(ticker.GetItemCount(), 2);
        EXPECT_EQ(ticker.GetItem(0)->m_strText, u"新品发布");
        EXPECT_EQ(ticker.GetItem(0)->m_strLink, u"http://news.example/QP");
        // Over the ticker the pointer is the program's hand (cursor 163), the finger's tip its point.
        qv::ScriptedUser user;
        CRect r;
        ticker.GetClientRect(&r);
        user.MoveTo(&ticker, r.CenterPoint());
        qv::PumpMessages();
        int x = -1, y = -1, cx = 0, cy = 0;
        ASSERT_TRUE(qv::GetCursorHotSpot(::GetCursor(), &x, &y));
        EXPECT_EQ(CPoint(x, y), CPoint(6, 0));
        EXPECT_TRUE(qv::GetIconPixels(::GetCursor(), &cx, &cy, nullptr));
        EXPECT_EQ(CSize(cx, cy), CSize(32, 32));
    }}));
}

}  // namespace

namespace {

// A 2 x 2 24-bit BMP file of one colour.
std::string SolidBmp(BYTE r, BYTE g, BYTE b) {
    std::string bmp = {'B', 'M'};
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&](std::uint16_t v) { bmp.push_back(static_cast<char>(v & 0xFF)); bmp.push_back(static_cast<char>(v >> 8)); };
    put32(70); put32(0); put32(54); put32(40); put32(2); put32(2); put16(1); put16(24); put32(0); put32(16);
    put32(0); put32(0); put32(0); put32(0);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x) {
            bmp.push_back(static_cast<char>(b));
            bmp.push_back(static_cast<char>(g));
            bmp.push_back(static_cast<char>(r));
        }
        bmp.push_back(0);
        bmp.push_back(0);
    }
    return bmp;
}

// Each picture file is read once and shared by every node that names it; a node whose picture is
// missing, of another kind or unreadable takes no image, and the others keep theirs.
TEST(FolderImageList, OneImagePerPictureFileAndNoneForNodesWithoutOne) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "red.bmp", SolidBmp(255, 0, 0));
    qvtest::WriteFile(dir / "blue.BMP", SolidBmp(0, 0, 255));
    qvtest::WriteFile(dir / "notes.txt", SolidBmp(0, 255, 0));
    qvtest::WriteFile(dir / "broken.png", "not a picture");
    const CString base = CString::FromUtf8(dir.path().string()) + u"\\";
    CStringArray paths;
    for (const char16_t* name : {u"red.bmp", u"missing.bmp", u"notes.txt", u"broken.png", u"", u"blue.BMP", u"red.bmp", u"broken.png"})
        paths.Add(base + name);
    paths[4] = CString();
    CDlgMain dlg;
    CArray<int> nodeImages;
    std::unique_ptr<CImageList> list(dlg.CreateFolderImageList(paths, 16, 16, &nodeImages));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetImageCount(), 2);
    ASSERT_EQ(nodeImages.GetSize(), paths.GetSize());
    const int expected[] = {0, -1, -1, -1, -1, 1, 0, -1};
    for (int i = 0; i < paths.GetSize(); ++i) EXPECT_EQ(nodeImages[i], expected[i]) << i;
    EXPECT_EQ(qv::ImageListPixels(list->GetSafeHandle(), 0)[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(qv::ImageListPixels(list->GetSafeHandle(), 1)[0] & 0xFFFFFFu, 0x0000FFu);

    EXPECT_EQ(dlg.CreateFolderImageList(CStringArray(), 16, 16), nullptr);
}

}  // namespace

namespace {

// Online (the probe answered by a local server), an online-only node sends its usage record the
// first time it is opened on a day, then opens its page every time.
TEST_F(MainWindowTest, OnlineOnlyNodesSendTheUsageRecordOncePerDay) {
    qvtest::HttpTestServer server([](const qvtest::HttpRequest&) { return qvtest::HttpResponse::Text(200, "ok"); });
    ScopedVariable online("QV_PROBE_URL", server.Url("/probe"));
    qvtest::WriteFile(dir / "Start.ini", "[REGPROV]\ncountry=cn\nRecord=" + server.Url("/rec.asp?id=<%ID%>") +
                                             "\n[Update]\nUrlMsg=0\n");
    std::vector<CWnd*> pages;
    EXPECT_FALSE(Start({[&](CDlgMain& dlg) {
        EXPECT_TRUE(g_bOnline);
        ClickNode(dlg, "网上图库");
        pages.push_back(ShownPage(dlg));
        ClickNode(dlg, "样本资料");
        ClickNode(dlg, "网上图库");
        pages.push_back(ShownPage(dlg));
    }}));
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_TRUE(pages[0] && pages[1]);
    EXPECT_EQ(static_cast<RecordingPage*>(pages[0])->request.Type, NodeType::WebDrawingTree);
    int records = 0, starts = 0;
    for (const auto& request : server.Requests()) {
        if (request.target == "/rec.asp?id=6") ++records;
        if (request.target == "/rec.asp?id=Start") ++starts;
    }
    EXPECT_EQ(records, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
