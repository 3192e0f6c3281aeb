// The ETIM pages on a classification of their own: the group thumbnails and what opening one hands
// over, the browser's tabs and feature lists in the database's order, part numbers checking their
// values (a feature of two types on both tabs, a quote in a part number or a group name), the
// user's picks, tab switching, reselect, back, and the rows kept by feature name.
#include "browser/NodePages.h"
#include "browser/pages/CDlgDeviceViewETIM.h"
#include "browser/pages/CDlgETIM.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace thumbtest {
namespace {

using Texts = std::vector<std::string>;

// One row of ETIM_Resource, in column order: ID, CatalogName, JPG, Partnumber and Node_Id. The
// node is stored as text.
struct ResourceRow {
    int id;
    const char* catalog;
    const char* jpg;
    const char* part;
    const char* node;
};

// One row of ETIM_Product. The three order columns decide the order of tabs, feature lists and
// values.
struct ProductRow {
    const char* part;
    const char* type;
    const char* feature;
    const char* value;
    int typeOrder, featureOrder, valueOrder;
};

// Group "断路器" of node 7 has three parts, one of them with a quote; X-9 belongs to the group at
// another node. "电压" is a feature of both types.
const ResourceRow kResources[] = {
    {1, "断路器", "<%InstallPath%>image\\a1.bmp", "A-1", "7"},
    {2, "断路器", "<%InstallPath%>image\\b2.bmp", "B'2", "7"},
    {3, "断路器", "<%InstallPath%>image\\c3.bmp", "C-3", "7"},
    {4, "断路器", "<%InstallPath%>image\\x9.bmp", "X-9", "8"},
    {5, "接触器", "<%InstallPath%>image\\none.jpg", "K-1", "9"},
    {6, "接触器", "<%InstallPath%>image\\none.jpg", "K-2", "9"},
    {7, "带'引号", "<%InstallPath%>image\\a1.bmp", "Q-1", "7"},
    {8, "带'引号", "<%InstallPath%>image\\b2.bmp", "Q' or 'a'='a", "7"},
};

// In no useful order: the page sorts by the order columns.
const ProductRow kProducts[] = {
    {"C-3", "T2 模数化", "电压", "400V", 2, 2, 2},
    {"A-1", "T1 断路器", "电流", "16A", 1, 1, 1},
    {"B'2", "T1 断路器", "电流", "32A", 1, 1, 2},
    {"C-3", "T1 断路器", "电流", "16A", 1, 1, 1},
    {"C-3", "T1 断路器", "电流", "16A", 1, 1, 1},  // repeated: adds nothing
    {"A-1", "T1 断路器", "极数", "1P", 1, 2, 1},
    {"B'2", "T1 断路器", "极数", "2P", 1, 2, 2},
    {"C-3", "T1 断路器", "极数", "3P", 1, 2, 3},
    {"A-1", "T1 断路器", "电压", "230V", 1, 3, 1},
    {"B'2", "T1 断路器", "电压", "400V", 1, 3, 2},
    {"C-3", "T1 断路器", "电压", "400V", 1, 3, 2},
    {"A-1", "T2 模数化", "宽度", "18mm", 2, 1, 1},
    {"B'2", "T2 模数化", "宽度", "36mm", 2, 1, 2},
    {"C-3", "T2 模数化", "宽度", "54mm", 2, 1, 3},
    {"A-1", "T2 模数化", "电压", "230V", 2, 2, 1},
    {"B'2", "T2 模数化", "电压", "400V", 2, 2, 2},
    {"X-9", "T1 断路器", "电流", "63A", 1, 1, 4},
    {"K-1", "T9 接触器", "线圈", "AC 220V", 1, 1, 1},
    {"Q-1", "T3 引号", "颜色", "灰色", 1, 1, 1},
    {"Q' or 'a'='a", "T3 引号", "颜色", "白色", 1, 1, 2},
};

// Makes a SQL string literal by doubling each single quote. For example `B'2` becomes `'B''2'`,
// and `Q' or 'a'='a` becomes `'Q'' or ''a''=''a'`, which stays one value.
CString Quoted(const char* utf8) {
    CString text = CString::FromUtf8(utf8);
    text.Replace(u"'", u"''");
    return u"'" + text + u"'";
}

// The main window as the ETIM page reaches it.
class FakeMainWindow : public IMainWindowLink {
public:
    // The page sees a main window that exists.
    BOOL HasMainWindow() override { return TRUE; }
    // Opening a link does nothing and returns no handle.
    std::shared_ptr<void> OpenLink(CWnd*, const CLinkTarget&) override { return nullptr; }
    // Records each folder id the page goes back from, so tests can check which id back sent.
    void NavigateBack(int folderId) override { backs.push_back(folderId); }
    std::vector<int> backs;
};

class EtimPageTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        // Each part picture has its own plain colour, so a shown picture can be told apart by its
        // pixels.
        WriteBmp(programDir / "image" / "a1.bmp", 60, 60, [](int, int) { return RGB(0, 0, 255); });
        WriteBmp(programDir / "image" / "b2.bmp", 60, 60, [](int, int) { return RGB(255, 0, 0); });
        WriteBmp(programDir / "image" / "c3.bmp", 60, 60, [](int, int) { return RGB(0, 160, 0); });
        WriteBmp(programDir / "image" / "x9.bmp", 60, 60, [](int, int) { return RGB(0, 0, 0); });
        // A grey 100-by-100 JPEG named `unknow.jpg`. The missing-picture test expects its grey
        // where a group's own picture is absent.
        WriteJpeg(programDir / "image" / "unknow.jpg", 100, 100, RGB(128, 128, 128));
        // Catalogue node 30 is of the ETIM thumbnail type. `OpenGroups` gives that id to the
        // groups page.
        MakeCatalogue({{30, 0, NodeType::EtimThumbnails, "", "", "ETIM分类", 1, 0}});
        for (const ResourceRow& r : kResources) {
            CString sql;
            sql.Format(u"insert into ETIM_Resource (ID,CatalogName,JPG,Partnumber,Node_Id) values (%d,%s,%s,%s,%s)", r.id,
                       Quoted(r.catalog).GetString(), Quoted(r.jpg).GetString(), Quoted(r.part).GetString(),
                       Quoted(r.node).GetString());
            // Execute returning a negative value counts as failure, and the message shows the
            // server's last error. A failed insert stops SetUp, and the test body is then skipped.
            ASSERT_GE(g_adoServer.Execute(sql), 0) << g_adoServer.LastError.ToUtf8();
        }
        for (const ProductRow& p : kProducts) {
            CString sql;
            sql.Format(u"insert into ETIM_Product (Partnumber,Type,Feature,Value,TypeOrder,FeatureOrder,ValueOrder) "
                       u"values (%s,%s,%s,%s,%d,%d,%d)",
                       Quoted(p.part).GetString(), Quoted(p.type).GetString(), Quoted(p.feature).GetString(),
                       Quoted(p.value).GetString(), p.typeOrder, p.featureOrder, p.valueOrder);
            ASSERT_GE(g_adoServer.Execute(sql), 0) << g_adoServer.LastError.ToUtf8();
        }
    }
    void TearDown() override {
        // Windows are destroyed before the objects are freed, and only if they still exist, since
        // some tests destroy them first.
        if (etim && etim->GetSafeHwnd()) etim->DestroyWindow();
        etim.reset();
        if (groups && groups->GetSafeHwnd()) groups->DestroyWindow();
        groups.reset();
        ThumbnailTest::TearDown();
    }

    CDlgETIM* OpenEtim(const char* catalog, int node, CWnd* owner = nullptr) {
        etim = std::make_unique<CDlgETIM>(nullptr);
        // Every field is set before Create, where the page reads them to build its tabs and lists.
        etim->m_pOwner = owner;
        // A fixed folder id, which the back test expects the page to hand to `NavigateBack`.
        etim->m_nFolderId = 404;
        etim->m_strCatalogName = CString::FromUtf8(catalog);
        etim->m_nNodeId = node;
        etim->m_pMainWindow = &mainWindow;
        EXPECT_TRUE(etim->Create(CDlgETIM::IDD, &Frame()));
        etim->MoveWindow(0, 0, 780, 560);
        etim->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return etim.get();
    }
    CDlgDeviceViewETIM* OpenGroups(CWnd* owner = nullptr) {
        groups = std::make_unique<CDlgDeviceViewETIM>();
        // The id of the ETIM node written in SetUp.
        groups->m_nFolderID = 30;
        groups->m_pOwner = owner;
        EXPECT_TRUE(groups->Create(IDD_DEVICE_VIEW, &Frame()));
        groups->MoveWindow(0, 0, 600, 500);
        groups->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return groups.get();
    }

    Texts Tabs() {
        Texts tabs;
        for (int i = 0; i < etim->m_tab.GetItemCount(); ++i) {
            char16_t buffer[128] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = buffer;
            item.cchTextMax = 128;
            etim->m_tab.GetItem(i, &item);
            tabs.push_back(CString(buffer).ToUtf8());
        }
        return tabs;
    }
    // "feature: value value..." of each list of a tab, in creation order.
    Texts ListsOfTab(int tab) {
        Texts lists;
        // Lists come back in creation order. Those on other tabs are skipped.
        for (const auto& list : etim->Lists()) {
            if (etim->TabOfList(list.get()) != tab) continue;
            std::string text = Header(list.get()) + ":";
            for (int r = 0; r < list->GetItemCount(); ++r) text += " " + list->GetItemText(r, 0).ToUtf8();
            lists.push_back(text);
        }
        return lists;
    }
    // "feature: checked values" of every list with a check mark, all tabs.
    Texts Checked() {
        Texts checked;
        for (const auto& list : etim->Lists()) {
            std::string text;
            for (int r = 0; r < list->GetItemCount(); ++r)
                if (list->GetCheck(r)) text += " " + list->GetItemText(r, 0).ToUtf8();
            // Lists without a mark are left out. Each entry starts with the tab index, so "0 极数:
            // 2P 3P" means rows 2P and 3P are checked in the poles list of tab 0.
            if (!text.empty()) checked.push_back(std::to_string(etim->TabOfList(list.get())) + " " + Header(list.get()) + ":" + text);
        }
        return checked;
    }
    // The list's first column title, which is the feature name.
    static std::string Header(CListCtrl* list) {
        char16_t buffer[128] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = buffer;
        column.cchTextMax = 128;
        // Read through a 128-character buffer, like the tab labels.
        list->GetColumn(0, &column);
        return CString(buffer).ToUtf8();
    }
    Texts Parts() {
        Texts parts;
        for (int i = 0; i < etim->m_listParts.GetCount(); ++i) {
            CString text;
            etim->m_listParts.GetText(i, text);
            parts.push_back(text.ToUtf8());
        }
        return parts;
    }
    CListCtrl* ListNamed(int tab, const char* feature) {
        for (const auto& list : etim->Lists())
            if (etim->TabOfList(list.get()) == tab && Header(list.get()) == feature) return list.get();
        return nullptr;
    }
    void ChoosePart(const char* part) {
        // Finds the whole text, searching from the start of the list. A failed assert only leaves
        // this helper, and the calling test goes on.
        const int index = etim->m_listParts.FindStringExact(-1, CString::FromUtf8(part));
        ASSERT_GE(index, 0) << part;
        CRect r;
        etim->m_listParts.GetItemRect(index, &r);
        user.Click(&etim->m_listParts, r.CenterPoint());
        qv::PumpMessages();
    }
    void ClickRow(CListCtrl* list, int row) {
        CRect r;
        // Clicks a row's label, away from its check box.
        ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
    void ClickTab(int tab) {
        CRect r;
        ASSERT_TRUE(etim->m_tab.GetItemRect(tab, &r));
        user.Click(&etim->m_tab, r.CenterPoint());
        qv::PumpMessages();
    }
    CString Text(int id) {
        CString text;
        etim->GetDlgItemText(id, text);
        return text;
    }

    FakeMainWindow mainWindow;
    std::unique_ptr<CDlgETIM> etim;
    std::unique_ptr<CDlgDeviceViewETIM> groups;
    qv::ScriptedUser user;
};

TEST_F(EtimPageTest, GroupsAreThumbnailsThatHandOverTheirName) {
    OpenGroups();
    // Rows of one group name give one thumbnail.
    ASSERT_EQ(3, groups->m_list.GetItemCount());
    Texts names;
    for (int i = 0; i < groups->m_list.GetItemCount(); ++i) {
        names.push_back(groups->m_list.GetItemText(i, 0).ToUtf8());
        auto* record = reinterpret_cast<CFolderRecord*>(groups->m_list.GetItemData(i));
        ASSERT_NE(nullptr, record);
        SCOPED_TRACE(names.back());
        EXPECT_EQ(NodeType::Etim, record->Type);
        EXPECT_EQ(-1, record->ParentId);
        EXPECT_EQ(-1, record->Link);
        // The record's URL repeats the group name, and the browser opened from it uses that name.
        EXPECT_EQ(record->FolderName, record->Url) << "the group's page finds its parts by this name";
        EXPECT_EQ(groups.get(), record->Owner);
        EXPECT_EQ(0, record->IsNew);
    }
    // Sorted because the page's order is not checked. The expected order is the byte order of the
    // UTF-8 names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((Texts{"带'引号", "接触器", "断路器"}), names);
    EXPECT_FALSE(groups->m_btnBack.IsWindowVisible()) << "opened from the navigation pane";

    // A click hands the group's record to the main window.
    CRect r;
    groups->m_list.GetItemRect(0, &r, LVIR_ICON);
    user.Click(&groups->m_list, r.CenterPoint());
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    // The request's parameter is the record pointer stored as item data for row 0.
    EXPECT_EQ(groups->m_list.GetItemData(0), static_cast<DWORD_PTR>(Requests()[0].param));
}

TEST_F(EtimPageTest, AGroupWhosePictureIsMissingShowsTheUnknownPicture) {
    OpenGroups();
    for (int i = 0; i < groups->m_list.GetItemCount(); ++i) {
        auto* record = reinterpret_cast<CFolderRecord*>(groups->m_list.GetItemData(i));
        if (record->FolderName != CString(u"接触器")) continue;
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(groups->m_list.GetItem(&item));
        // Pixels of the thumbnail in the image list. Indexing at 50*100+50 reads the pixel at
        // (50,50) of a 100-pixel-wide image.
        const std::uint32_t* px = qv::ImageListPixels(groups->m_imageList.GetSafeHandle(), item.iImage);
        ASSERT_NE(nullptr, px);
        const std::uint32_t p = px[50 * 100 + 50];
        // The red and blue channels must be near the JPEG's grey of 128. The tolerance of 12
        // allows for lossy compression.
        EXPECT_NEAR(128, static_cast<int>((p >> 16) & 0xFF), 12);
        EXPECT_NEAR(128, static_cast<int>(p & 0xFF), 12);
        return;
    }
    FAIL() << "no 接触器 thumbnail";
}

TEST_F(EtimPageTest, TheGroupsRecordOpensABrowserThatFindsTheGroupsParts) {
    // What the main window's record path makes of an opened group (no catalogue node: every node's
    // parts of the group).
    OpenGroups();
    CFolderRecord* record = nullptr;
    for (int i = 0; i < groups->m_list.GetItemCount(); ++i) {
        auto* r = reinterpret_cast<CFolderRecord*>(groups->m_list.GetItemData(i));
        if (r->FolderName == CString(u"断路器")) record = r;
    }
    ASSERT_NE(nullptr, record);
    NodePageRequest request;
    request.Type = record->Type;
    request.ID = record->ID;
    request.Link = record->Link;
    request.Url = record->Url;
    request.Owner = record->Owner;
    // Marks the request as coming from an opened record rather than from a tree node.
    request.RecordPath = true;
    std::unique_ptr<CWnd> page(CreateNodePage(request, &Frame()));
    auto* browser = dynamic_cast<CDlgETIM*>(page.get());
    ASSERT_NE(nullptr, browser);
    EXPECT_EQ(CString(u"断路器"), browser->m_strCatalogName);
    // The group's record names no catalogue node, so the node id is -1 and parts from every node
    // are listed.
    EXPECT_EQ(-1, browser->m_nNodeId);
    EXPECT_EQ(groups.get(), browser->m_pOwner);
    EXPECT_TRUE(browser->GetDlgItem(IDC_PARAM_BACK)->GetStyle() & WS_VISIBLE) << "handed over by a page";
    // The group's parts have two types, so there are two tabs.
    EXPECT_EQ(2, browser->m_tab.GetItemCount());
    EXPECT_EQ(4, browser->m_listParts.GetCount()) << "A-1, B'2, C-3 and X-9 of the other node";

    // Back opens the groups page again: the group's id names no catalogue node to go back from.
    browser->m_pMainWindow = &mainWindow;
    browser->ShowWindow(SW_SHOW);
    // Cleared so that only the request made by back is counted.
    Requests().clear();
    user.Click(browser->GetDlgItem(IDC_PARAM_BACK));
    qv::PumpMessages();
    // No `NavigateBack` call: back opens the groups page again through a record request.
    EXPECT_EQ(std::vector<int>{}, mainWindow.backs);
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    // Destroyed here, before the unique_ptr deletes the object.
    browser->DestroyWindow();
}

TEST_F(EtimPageTest, TabsListsAndPartsFollowTheDatabaseOrder) {
    OpenEtim("断路器", 7);
    // Tabs follow TypeOrder, not the order of the inserted rows.
    EXPECT_EQ((Texts{"T1 断路器", "T2 模数化"}), Tabs());
    EXPECT_EQ(0, etim->m_tab.GetCurSel());
    // Lists follow FeatureOrder and values follow ValueOrder. The repeated C-3 row adds no second
    // 16A.
    EXPECT_EQ((Texts{"电流: 16A 32A", "极数: 1P 2P 3P", "电压: 230V 400V"}), ListsOfTab(0));
    EXPECT_EQ((Texts{"宽度: 18mm 36mm 54mm", "电压: 230V 400V"}), ListsOfTab(1));
    EXPECT_EQ((Texts{"A-1", "B'2", "C-3"}), Parts()) << "X-9 is another node's";
    // Check-box lists numbered from the multiple-choice range, children of the tab control.
    ASSERT_EQ(5u, etim->Lists().size());
    for (size_t i = 0; i < etim->Lists().size(); ++i) {
        CListCtrl* list = etim->Lists()[i].get();
        // Ids run on from the first multiple-choice id, one per list, in creation order over all
        // tabs.
        EXPECT_EQ(IDC_PARAM_MULTI_LIST_FIRST + static_cast<int>(i), list->GetDlgCtrlID());
        EXPECT_EQ(&etim->m_tab, list->GetParent());
        EXPECT_TRUE(list->GetExtendedStyle() & LVS_EX_CHECKBOXES);
        // Only the lists of the current tab, tab 0, are visible.
        EXPECT_EQ(etim->TabOfList(list) == 0, list->IsWindowVisible() != FALSE);
    }
    EXPECT_EQ(Texts{}, Checked()) << "nothing checked before a part is chosen";
    EXPECT_FALSE(etim->GetDlgItem(IDC_PARAM_BACK)->IsWindowVisible()) << "no owner";
}

TEST_F(EtimPageTest, ChoosingAPartChecksItsValuesOnEveryTab) {
    OpenEtim("断路器", 7);
    struct Case {
        const char* part;
        Texts checked;
    };
    // "电压" is a feature of both types: its value is checked on both tabs. Each choice clears the
    // marks of the one before.
    const Case cases[] = {
        {"B'2", {"0 电流: 32A", "0 极数: 2P", "0 电压: 400V", "1 宽度: 36mm", "1 电压: 400V"}},
        {"A-1", {"0 电流: 16A", "0 极数: 1P", "0 电压: 230V", "1 宽度: 18mm", "1 电压: 230V"}},
        {"C-3", {"0 电流: 16A", "0 极数: 3P", "0 电压: 400V", "1 宽度: 54mm", "1 电压: 400V"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        ChoosePart(c.part);
        EXPECT_EQ(c.checked, Checked());
        // The name field shows the chosen part, and the description shows the group.
        EXPECT_EQ(CString::FromUtf8(c.part), Text(IDC_PARAM_NAME));
        EXPECT_EQ(CString(u"断路器"), Text(IDC_PARAM_DESCRIPTION));
    }
    // The chosen part's picture: C-3's is green.
    HBITMAP shown = reinterpret_cast<HBITMAP>(etim->m_staticPicture.SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
    // Only checks that some bitmap is set on the picture control.
    EXPECT_NE(nullptr, shown);
}

TEST_F(EtimPageTest, AQuoteInAGroupNameOrAPartNumberStaysInTheValue) {
    OpenEtim("带'引号", 7);
    EXPECT_EQ(Texts{"T3 引号"}, Tabs());
    // The quoted part sorts before `Q-1`, and both are listed intact.
    EXPECT_EQ((Texts{"Q' or 'a'='a", "Q-1"}), Parts());
    EXPECT_EQ(Texts{"颜色: 灰色 白色"}, ListsOfTab(0));
    // A part number that reads as a condition once its quote ends the literal: it is only a name.
    ChoosePart("Q' or 'a'='a");
    // The part's own single value is checked. Rows of other parts are not matched by the quote.
    EXPECT_EQ(Texts{"0 颜色: 白色"}, Checked());
    EXPECT_EQ(CString(u"Q' or 'a'='a"), Text(IDC_PARAM_NAME));
    EXPECT_EQ(CString(u"带'引号"), Text(IDC_PARAM_DESCRIPTION));
    ChoosePart("Q-1");
    EXPECT_EQ(Texts{"0 颜色: 灰色"}, Checked());
}

TEST_F(EtimPageTest, APickTurnsItsCheckMarkOverAndTabsSwitchTheLists) {
    OpenEtim("断路器", 7);
    CListCtrl* poles = ListNamed(0, "极数");
    ASSERT_NE(nullptr, poles);
    // Row 0 is shown selected from the start (the row kept for the feature); picking row 2 marks it.
    ClickRow(poles, 2);
    EXPECT_EQ(Texts{"0 极数: 3P"}, Checked());
    ClickRow(poles, 1);
    // A second pick keeps the first mark.
    EXPECT_EQ(Texts{"0 极数: 2P 3P"}, Checked());
    // Its check box turns a mark over by itself, once.
    CRect label;
    ASSERT_TRUE(poles->GetItemRect(2, &label, LVIR_BOUNDS));
    // Six pixels in from the row's left edge falls on the check box. That click turns 3P's mark
    // over once, not twice.
    user.Click(poles, CPoint(label.left + 6, label.CenterPoint().y));
    qv::PumpMessages();
    EXPECT_EQ(Texts{"0 极数: 2P"}, Checked());
    // The box of the row now highlighted turns it back, and so does the space bar.
    user.Click(poles, CPoint(label.left + 6, label.CenterPoint().y));
    qv::PumpMessages();
    EXPECT_EQ(Texts{"0 极数: 2P 3P"}, Checked());
    // The space bar turns over the mark of the highlighted row, which is row 2, the one whose box
    // was just clicked.
    user.PressKey(VK_SPACE);
    qv::PumpMessages();
    EXPECT_EQ(Texts{"0 极数: 2P"}, Checked());

    ClickTab(1);
    EXPECT_EQ(1, etim->m_tab.GetCurSel());
    for (const auto& list : etim->Lists()) EXPECT_EQ(etim->TabOfList(list.get()) == 1, list->IsWindowVisible() != FALSE);
    CListCtrl* width = ListNamed(1, "宽度");
    ASSERT_NE(nullptr, width);
    CRect r;
    width->GetWindowRect(&r);
    etim->m_tab.ScreenToClient(&r);
    // The tab's first list sits at (3,25) in the tab control's client area.
    EXPECT_EQ(CPoint(3, 25), r.TopLeft()) << "the tab's first list starts its first row";
    ClickRow(width, 1);
    // Marks on tab 0 are kept while tab 1 is shown.
    EXPECT_EQ((Texts{"0 极数: 2P", "1 宽度: 36mm"}), Checked());

    ClickTab(0);
    EXPECT_TRUE(poles->IsWindowVisible());
    EXPECT_FALSE(width->IsWindowVisible());

    // Reselect starts again: no part, no mark; the lists keep their values.
    ChoosePart("A-1");
    user.Click(etim->GetDlgItem(IDC_PARAM_RESELECT));
    qv::PumpMessages();
    EXPECT_EQ(Texts{}, Checked());
    // No part is selected after reselect.
    EXPECT_EQ(LB_ERR, etim->m_listParts.GetCurSel());
    EXPECT_EQ(CString(), Text(IDC_PARAM_NAME));
    EXPECT_EQ((Texts{"电流: 16A 32A", "极数: 1P 2P 3P", "电压: 230V 400V"}), ListsOfTab(0));
}

TEST_F(EtimPageTest, ListsThatDoNotFitStartANewRowAndTheTabGrows) {
    OpenEtim("断路器", 7);
    CRect tab;
    etim->m_tab.GetWindowRect(&tab);
    etim->ScreenToClient(&tab);
    // With every tab-0 list on one row, the tab control ends at y=333 in the page.
    EXPECT_EQ(333, tab.bottom) << "one row";
    // Narrow enough that only two lists fit on a row.
    int widths = 0;
    for (const auto& list : etim->Lists()) {
        if (etim->TabOfList(list.get()) != 0) continue;
        CRect r;
        list->GetWindowRect(&r);
        // Adds each tab-0 list's width plus two pixels of spacing.
        widths += r.Width() + 2;
    }
    // The page is made 20 pixels narrower than the three lists need, with the left margin and
    // scroll bar counted, so the third list must move down.
    etim->MoveWindow(0, 0, widths + 3 + GetSystemMetrics(SM_CXVSCROLL) - 20, 560);
    qv::PumpMessages();
    etim->m_tab.GetWindowRect(&tab);
    etim->ScreenToClient(&tab);
    // The extra row adds 160 pixels to the tab control.
    EXPECT_EQ(160 + 333, tab.bottom);
    CRect last;
    ListNamed(0, "电压")->GetWindowRect(&last);
    etim->m_tab.ScreenToClient(&last);
    // The third list, `电压`, starts the second row at the left margin, 160 pixels below the first.
    EXPECT_EQ(CPoint(3, 25 + 160), last.TopLeft());
}

TEST_F(EtimPageTest, BackGoesBackFromTheNodeAndEscapeDoesNotClose) {
    CWnd owner;
    // An owner window. With it, the page shows its back button.
    ASSERT_TRUE(owner.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &Frame(), 1));
    OpenEtim("断路器", 7, &owner);
    CWnd* back = etim->GetDlgItem(IDC_PARAM_BACK);
    ASSERT_TRUE(back->IsWindowVisible());
    EXPECT_EQ(CString(u"返回"), Text(IDC_PARAM_BACK));
    user.Click(back);
    qv::PumpMessages();
    // Back hands the page's folder id, 404 from `OpenEtim`, to the main window.
    EXPECT_EQ(std::vector<int>{404}, mainWindow.backs);

    etim->SetFocus();
    user.PressKey(VK_ESCAPE);
    user.PressKey(VK_RETURN);
    // Escape and Return leave the page window in place.
    EXPECT_TRUE(::IsWindow(etim->GetSafeHwnd()));
    owner.DestroyWindow();
}

TEST_F(EtimPageTest, TheSelectedRowIsKeptByFeatureNameAcrossPages) {
    OpenEtim("断路器", 7);
    ClickRow(ListNamed(0, "极数"), 2);
    etim->DestroyWindow();
    // Destroying the page stores each feature's selected row index in the user INI file. `电流`
    // stores 0, its row selected from the start.
    EXPECT_EQ(2, CIniFile::GetInt(u"设备默认初始化参数-1", u"极数", 99, g_strUserIni));
    EXPECT_EQ(0, CIniFile::GetInt(u"设备默认初始化参数-1", u"电流", 99, g_strUserIni));

    // Another ETIM page with the feature shows that row selected, without a mark.
    OpenEtim("断路器", -1);
    CListCtrl* poles = ListNamed(0, "极数");
    ASSERT_NE(nullptr, poles);
    // Row 2 is selected again, but nothing is checked.
    EXPECT_EQ(2, poles->GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(Texts{}, Checked());
}

TEST_F(EtimPageTest, AnEmptyClassificationLeavesNoTabsAndNoParts) {
    OpenEtim("没有这个组", 7);
    // An unknown group builds no tabs, no lists and no parts.
    EXPECT_EQ(0, etim->m_tab.GetItemCount());
    EXPECT_EQ(0, etim->m_listParts.GetCount());
    EXPECT_TRUE(etim->Lists().empty());
    // An empty classification shows no message box.
    EXPECT_EQ(0u, qv::Headless().MessageBoxes().size()) << "no message";
}

}  // namespace
}  // namespace thumbtest
