// The search page on a catalogue of its own: the five routes with Chinese words, value-code
// comparisons, quotes, wildcard characters and blanks; the results as thumbnails that open their
// nodes; and the drawing-file worker on a real folder tree, raced by a second search and outlived
// by its page.
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CatalogSearch.h"
#include "browser/pages/FolderPaths.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/db/DbSession.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace thumbtest {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

void Exec(const CString& sql) { ASSERT_GE(g_adoServer.Execute(sql), 0) << sql.ToUtf8() << ": " << g_adoServer.LastError.ToUtf8(); }

void AddFolder(int id, int parent, int type, const char* image, const char* link, const char* url, const char* name, int order) {
    CString sql;
    CString n = CString::FromUtf8(name);
    n.Replace(u"'", u"''");
    sql.Format(u"insert into Folder (ID,ParentId,Type,Image,SmallImage,Link,Url,FolderName,NameOrder,IsNew) "
               u"values (%d,%d,%d,'%s','','%s','%s','%s',%d,0)",
               id, parent, type, CString::FromUtf8(image).GetString(), CString::FromUtf8(link).GetString(),
               CString::FromUtf8(url).GetString(), n.GetString(), order);
    Exec(sql);
}

void AddProduct(int id, const char* name) {
    CString n = CString::FromUtf8(name);
    n.Replace(u"'", u"''");
    CString sql;
    sql.Format(u"insert into offerItem (offerItemId, name) values (%d, '%s')", id, n.GetString());
    Exec(sql);
}

void AddCharacteristic(int id, int product, const char* name) {
    CString sql;
    // Stored as the Base64 form of the name's GBK text, as the catalogue keeps them.
    sql.Format(u"insert into Characteristic (characteristicId, offerItemId, characteristicName) values (%d, %d, '%s')", id,
               product, Base64Encode(CString::FromUtf8(name)).GetString());
    Exec(sql);
}

void AddValue(int id, int characteristic, const char* name, double find) {
    CString sql;
    sql.Format(u"insert into CharacteristicValue (characteristicValueId, characteristicId, characteristicValueName, FindValueCode) "
               u"values (%d, %d, '%s', %g)",
               id, characteristic, CString::FromUtf8(name).GetString(), find);
    Exec(sql);
}

// The worker's gate: counts the workers that took the busy flag and, while held, keeps them there.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int entered = 0;
    int refused = 0;
};
Gate& TheGate() {
    static Gate gate;
    return gate;
}
void PassGate(bool running) {
    Gate& g = TheGate();
    std::unique_lock<std::mutex> lock(g.mutex);
    if (!running) {
        ++g.refused;
        g.changed.notify_all();
        return;
    }
    ++g.entered;
    g.changed.notify_all();
    g.changed.wait(lock, [&] { return !g.held; });
}

class SearchPageTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        WriteBmp(programDir / "image" / "blue.bmp", 100, 100, [](int, int) { return kBlue; });
        WriteJpeg(programDir / "image" / "unknow.jpg", 128, 96, kGrey);
        qvtest::WriteFile(programDir / "image" / "pic.png", "not looked at");
        WriteBmp(programDir / "UP.bmp", 20, 20, [](int, int) { return kBlue; });
        qvtest::WriteFile(programDir / "start.html", "<html><body><p>图纸查找</p></body></html>");
        MakeCatalogue({});
        AddFolder(1, 0, NodeType::DrawingSearch, "", "", "<%InstallPath%>start.html", "图纸查找", 1);
        AddFolder(11, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "110", "", "QVB1-63 小型断路器", 1);
        AddFolder(12, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\none.jpg", "120", "", "QVC1 交流接触器", 2);
        AddFolder(13, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "130", "", "100% 负载_开关", 3);
        AddFolder(14, 10, NodeType::DrawingDocument, "", "901", "", "断路器安装说明", 4);
        AddFolder(15, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "150", "", "O'Brien 端子", 5);
        AddFolder(16, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "160", "", "1000 型电源", 6);
        AddFolder(17, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\pic.png", "110", "", "断路器 PNG 图", 7);
        AddFolder(20, 0, NodeType::DrawingFolder, "", "", "<%InstallPath%>Dwg\\A\\", "图纸 A", 1);
        AddFolder(21, 0, NodeType::DrawingFolder, "", "", "<%InstallPath%>Dwg\\B", "图纸 B", 2);
        AddFolder(22, 0, NodeType::DrawingFolder, "", "", "<%InstallPath%>Dwg\\Gone", "不存在的图纸", 3);
        AddFolder(23, 0, NodeType::DrawingFolder, "", "", "", "空的图纸目录", 4);
        AddProduct(110, "QVB1-63 小型断路器");
        AddProduct(120, "交流接触器 QVC1");
        AddProduct(130, "负载开关");
        AddProduct(150, "O'Brien terminal");
        AddCharacteristic(11001, 110, "额定电流");
        AddCharacteristic(12001, 120, "线圈电压");
        AddCharacteristic(13001, 130, "极数");
        AddValue(1100101, 11001, "16A", 16);
        AddValue(1100102, 11001, "63A", 63);
        AddValue(1200101, 12001, "AC 220V", 220);
        AddValue(1300101, 13001, "4P", 4);
        AddValue(1300102, 13001, "100%_负载", 0);

        for (const char* file : {"Dwg/A/readme.txt", "Dwg/A/QVB1-63 外形图.DWG", "Dwg/A/QVB1-63 接线图.dwg", "Dwg/A/sub/QVB1-63 深.dwg",
                                 "Dwg/A/QVB1-63 旧.dwg.bak", "Dwg/B/QVC1 外形.dwg", "Dwg/B/nested/qvb1-63 b.dwg"})
            qvtest::WriteFile(programDir / file, "AC1015");
        TheGate().held = false;
        TheGate().entered = 0;
        TheGate().refused = 0;
        SetDrawingWorkerGate(&PassGate);
    }
    void TearDown() override {
        Release();
        WaitForWorkers();
        page.reset();
        SetDrawingWorkerGate(nullptr);
        ThumbnailTest::TearDown();
    }

    CDlgFindDevice* Open(CWnd* owner = nullptr) {
        page = std::make_unique<CDlgFindDevice>();
        page->m_strStartUrl = g_strAppDir + u"start.html";
        page->m_pOwner = owner;
        EXPECT_TRUE(page->Create(IDD_FIND_DEVICE, &Frame()));
        page->MoveWindow(0, 0, 700, 500);
        page->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return page.get();
    }
    // Types the text into the search box and presses the button, as a user does.
    void Search(const CString& text) {
        CWnd* edit = page->GetDlgItem(IDC_FIND_TEXT);
        edit->SetWindowText(u"");
        user.Click(edit);
        user.Type(text);
        user.Click(page->GetDlgItem(IDC_FIND_SEARCH));
        qv::PumpMessages();
    }
    std::vector<int> ResultIds() const {
        std::vector<int> ids;
        for (int i = 0; i < page->m_results.GetSize(); ++i) ids.push_back(page->m_results[i]->ID);
        return ids;
    }
    std::vector<CString> ItemTexts() const {
        std::vector<CString> texts;
        for (int i = 0; i < page->m_list.GetItemCount(); ++i) texts.push_back(page->m_list.GetItemText(i, 0));
        return texts;
    }
    void Hold() {
        std::lock_guard<std::mutex> lock(TheGate().mutex);
        TheGate().held = true;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(TheGate().mutex);
        TheGate().held = false;
        TheGate().changed.notify_all();
    }
    // Until n workers have passed the gate, with the real time of a slow machine as the limit.
    bool WaitForEntered(int n) {
        std::unique_lock<std::mutex> lock(TheGate().mutex);
        return TheGate().changed.wait_for(lock, std::chrono::seconds(20), [&] { return TheGate().entered >= n; });
    }
    bool WaitForRefused(int n) {
        std::unique_lock<std::mutex> lock(TheGate().mutex);
        return TheGate().changed.wait_for(lock, std::chrono::seconds(20), [&] { return TheGate().refused >= n; });
    }
    // Until no worker runs; then the list one posted is delivered.
    bool WaitForWorkers() {
        // Every search started one worker, which tests the flag once; a worker that found nothing
        // posts nothing, so the flag is watched while messages are handled.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const int searches = page ? static_cast<int>(page->m_nSearch) : 0;
        auto tested = [] {
            std::lock_guard<std::mutex> lock(TheGate().mutex);
            return TheGate().entered + TheGate().refused;
        };
        while ((tested() < searches || g_bFindThreadBusy.load() != 0) && std::chrono::steady_clock::now() < limit) {
            qv::PumpMessages();
            std::this_thread::yield();
        }
        qv::PumpMessages();
        return g_bFindThreadBusy.load() == 0;
    }

    std::unique_ptr<CDlgFindDevice> page;
    qv::ScriptedUser user;
};

TEST_F(SearchPageTest, EachRouteFindsItsNodesOnce) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"断路器", {11, 17, 14}},             // product name (two nodes link it), then node names
        {"交流接触器", {12}},                 // product name and node name: listed once
        {"额定电流", {11, 17}},               // characteristic name, stored as Base64
        {"线圈", {12}},                       // part of a characteristic name
        {"220V", {12}},                       // value name
        {"  断路器   线圈 ", {11, 17, 14, 12}},  // blanks around and between words
        {"=63", {11, 17}},                    // value code equal to 63; "=63" as a word finds nothing
        {"63=", {11, 17}},
        {">100", {12}},
        {"<5", {13}},                         // 4 and 0; no word search after "<"
        {"x=5", {13}},                        // compares with 0
        {"a<b", {}},                          // below 0: nothing
        {"100%", {13}},                       // "%" is a character, not a wildcard: "1000 型电源" is not found
        {"_", {13}},                          // "_" too
        {"O'Brien", {15}},                    // a quote in the word
        {"'", {15}},
        {"没有这个", {}},
        {"", {}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Search(CString::FromUtf8(c.text));
        EXPECT_EQ(c.ids, ResultIds());
        EXPECT_TRUE(g_adoServer.LastError.IsEmpty() || g_adoServer.LastError.Find(u"LIKE") < 0) << g_adoServer.LastError.ToUtf8();
        const bool found = !c.ids.empty();
        EXPECT_EQ(found, page->m_list.IsWindowVisible() != FALSE);
        EXPECT_EQ(!found, page->m_browser.IsWindowVisible() != FALSE);
        WaitForWorkers();
    }
}

// The search as it was once written, one statement per characteristic and per offer item: the
// order and the nodes the page must still find.
std::vector<int> SearchOneIdAtATime(const CString& text) {
    std::vector<int> ids;
    auto addRows = [&](const CString& condition) {
        CUIIValueTable found;
        g_adoServer.Query(u"SELECT ID,ParentId,Type,Image,Link,FolderName,IsNew,Url FROM Folder WHERE " + condition, found);
        for (int row = 0; row < found.GetRowCount(); ++row) {
            const int id = FolderInt(found.GetValue(u"ID", row));
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    };
    auto unique = [](const CStringArray& in) {
        std::vector<CString> out;
        for (int i = 0; i < in.GetSize(); ++i)
            if (std::find(out.begin(), out.end(), in[i]) == out.end()) out.push_back(in[i]);
        return out;
    };
    auto folders = [&](const std::vector<CString>& offers) {
        for (const CString& o : offers) addRows(u"Link='" + o + u"'");
    };
    auto byCharacteristics = [&](const CStringArray& characteristics) {
        CStringArray offers;
        for (const CString& c : unique(characteristics)) {
            CString sql;
            sql.Format(u"select offerItemId from characteristic where characteristicId = %d ", FolderInt(c));
            g_adoServer.QueryValues(sql, &offers);
        }
        folders(unique(offers));
    };
    auto byCode = [&](const CString& number, const char16_t* op) {
        CString sql;
        sql.Format(u"select characteristicId from CharacteristicValue where FindValueCode %s %d", op, FolderInt(number));
        CStringArray characteristics;
        g_adoServer.QueryValues(sql, &characteristics);
        byCharacteristics(characteristics);
    };
    for (const char16_t* op : {u"=", u">", u"<"}) {
        if (text.Find(op[0]) < 0) continue;
        CString stripped = text;
        byCode(stripped.Trim(op[0]), op);
        if (op[0] == u'<') return ids;
    }
    for (const CString& word : SplitSearchWords(text)) {
        addRows(u"Link IN (SELECT OfferItemID FROM OfferItem WHERE " + LikeContains(u"name", word) + u")");
        addRows(LikeContains(u"FolderName", word));
        CStringArray offers, characteristics;
        g_adoServer.QueryValues(u"select offerItemId from characteristic where " + LikeContains(u"Base64Text(characteristicName)", word), &offers);
        folders(unique(offers));
        g_adoServer.QueryValues(u"select characteristicId from CharacteristicValue where " + LikeContains(u"characteristicValueName", word),
                                &characteristics);
        byCharacteristics(characteristics);
    }
    return ids;
}

// A catalogue of many values: each search runs the same few statements as on a small one, and finds
// what one statement per id found, in the same order. The rows go in out of id order, products
// share characteristics' values and nodes share products, so the order of the rows matters.
TEST_F(SearchPageTest, ValueSearchesRunAFixedNumberOfStatements) {
    Open();
    Search(u"=63");  // the page's own statements of the first search are behind it
    WaitForWorkers();
    Exec(u"BEGIN");
    for (int p = 0; p < 40; ++p) {
        const int product = 500 + (p * 17) % 40;
        AddProduct(product, p % 3 == 0 ? "档位 开关" : "接触器");
        for (int n = 0; n < p % 3; ++n)
            AddFolder(1000 + ((p * 7 + n * 13) % 97) * 3 + n, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp",
                      std::to_string(product).c_str(), "", ("档位产品 " + std::to_string(p) + "-" + std::to_string(n)).c_str(), 10 + p);
        for (int c = 0; c < 10; ++c) {
            const int characteristic = 60000 + ((p * 10 + c) * 37) % 400;
            AddCharacteristic(characteristic, product, c % 4 == 0 ? "额定档位" : "线圈");
            for (int v = 0; v < 5; ++v)
                AddValue(characteristic * 10 + v, characteristic, ("档位 " + std::to_string(v)).c_str(), (c + v) % 7);
        }
    }
    Exec(u"COMMIT");
    _ConnectionPtr connection = g_adoServer.GetConnection();
    ASSERT_TRUE(connection);
    const struct {
        const char16_t* text;
        long most;  // statements at most
    } cases[] = {{u"=3", 10}, {u">5", 10}, {u"<2", 3}, {u"档位", 7}, {u"档位 线圈", 14}, {u"=3 >4", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        const std::vector<int> expected = SearchOneIdAtATime(c.text);
        const long before = connection->StatementsRun();
        Search(c.text);
        EXPECT_LE(connection->StatementsRun() - before, c.most);
        EXPECT_GT(expected.size(), 20u);
        EXPECT_EQ(expected, ResultIds());
        WaitForWorkers();
    }
}

TEST_F(SearchPageTest, WordsAndPatternsAsTheStatementsGetThem) {
    EXPECT_EQ((std::vector<CString>{u"a", u"b"}), SplitSearchWords(u"  a  b "));
    EXPECT_EQ(CString(u"name LIKE '%O''B\\%r\\_x\\\\%' ESCAPE '\\'"), LikeContains(u"name", u"O'B%r_x\\"));
    EXPECT_EQ(CString(u"额定电流"), DecodeStoredName(Base64Encode(u"额定电流")));
}

TEST_F(SearchPageTest, ResultsAreThumbnailsThatOpenTheirNodes) {
    CWnd& owner = Frame();
    Open(&owner);
    Search(u"断路器");
    // The png picture is no thumbnail format: its node gets no item. The document without a
    // picture is listed with an empty slot.
    const std::vector<CString> items = ItemTexts();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ((std::vector<CString>{u"QVB1-63 小型断路器", u"断路器安装说明"}), std::vector<CString>(items.begin(), items.begin() + 2));
    WaitForWorkers();
    Search(u"QV");
    EXPECT_EQ((std::vector<int>{11, 12, 17}), ResultIds());
    // The drawings come after the nodes; the list has them all before the pointer moves on it.
    WaitForWorkers();
    ASSERT_GE(page->m_list.GetItemCount(), 2);
    // The missing picture shows the program's "unknow.jpg"; the blue one its own.
    auto slotPixel = [&](int item) {
        LVITEM it{};
        it.mask = LVIF_IMAGE;
        it.iItem = item;
        page->m_list.GetItem(&it);
        const std::uint32_t* px = qv::ImageListPixels(page->m_imageList.GetSafeHandle(), it.iImage);
        return px ? RGB((px[50 * 100 + 50] >> 16) & 0xFF, (px[50 * 100 + 50] >> 8) & 0xFF, px[50 * 100 + 50] & 0xFF) : CLR_INVALID;
    };
    EXPECT_EQ(kBlue, slotPixel(0));
    EXPECT_NEAR(128, GetRValue(slotPixel(1)), 12);
    EXPECT_NEAR(128, GetBValue(slotPixel(1)), 12);
    CRect r;
    page->m_list.GetItemRect(1, &r, LVIR_ICON);
    user.Click(&page->m_list, r.CenterPoint());
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    auto* record = reinterpret_cast<CFolderRecord*>(Requests()[0].param);
    EXPECT_EQ(12, record->ID);
    EXPECT_EQ(2, record->Type);
    EXPECT_EQ(120, record->Link);
    EXPECT_EQ(page.get(), record->Owner);
    EXPECT_EQ(g_strAppDir + u"image\\none.jpg", record->Image) << "placeholders replaced";
    EXPECT_EQ(record, page->m_pLastOpened);

    // Resting on the other thumbnail opens it after the list's delay, and hides the owner of the
    // record opened before: this page.
    page->m_list.GetItemRect(0, &r, LVIR_ICON);
    user.MoveTo(&page->m_list, r.CenterPoint());
    qv::Headless().AdvanceClock(1600);
    ASSERT_EQ(2u, Requests().size());
    EXPECT_EQ(11, reinterpret_cast<CFolderRecord*>(Requests()[1].param)->ID);
    EXPECT_FALSE(page->IsWindowVisible());
}

// On the results Enter or Space opens the selected one; in the search box Enter searches again.
TEST_F(SearchPageTest, EnterOrSpaceOnTheResultsOpensTheSelectedOne) {
    Open(&Frame());
    Search(u"QV");
    WaitForWorkers();
    ASSERT_EQ((std::vector<int>{11, 12, 17}), ResultIds());
    const struct {
        UINT key;
        int item;
    } cases[] = {{VK_RETURN, 1}, {VK_SPACE, 0}};
    for (const auto& c : cases) {
        page->ShowWindow(SW_SHOW);
        page->m_list.SetFocus();
        page->m_list.SetItemState(c.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const size_t before = Requests().size();
        user.PressKey(c.key);
        qv::PumpMessages();
        ASSERT_EQ(before + 1, Requests().size()) << c.key;
        EXPECT_EQ(NAV_OPEN_RECORD, Requests().back().code);
        EXPECT_EQ(ResultIds()[static_cast<size_t>(c.item)], reinterpret_cast<CFolderRecord*>(Requests().back().param)->ID);
    }
    EXPECT_EQ((std::vector<int>{11, 12, 17}), ResultIds()) << "no search ran again";
}

TEST_F(SearchPageTest, EnterSearchesAndEscapeKeepsThePage) {
    Open();
    EXPECT_TRUE(page->m_browser.IsWindowVisible());
    EXPECT_FALSE(page->m_list.IsWindowVisible());
    EXPECT_EQ(g_strAppDir + u"start.html", page->m_browser.GetLocationURL());
    user.Click(page->GetDlgItem(IDC_FIND_TEXT));
    user.Type(u"接触器");
    user.PressKey(VK_RETURN);
    qv::PumpMessages();
    EXPECT_EQ((std::vector<int>{12}), ResultIds());
    user.PressKey(VK_ESCAPE);
    qv::PumpMessages();
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
    EXPECT_TRUE(page->m_list.IsWindowVisible());
}

TEST_F(SearchPageTest, TheWorkerAddsOneDrawingAFolderAfterTheResults) {
    Open();
    Search(u"qvb1-63");
    ASSERT_TRUE(WaitForEntered(1));
    ASSERT_TRUE(WaitForWorkers());
    // Folder A gives its own first match (upper-case extension, no ".bak"); B the one in its
    // sub-folder; the vanished and the empty folder nothing.
    std::vector<std::string> found;
    for (int i = 0; i < page->m_drawingFiles.GetSize(); ++i) {
        std::string path = page->m_drawingFiles[i].ToUtf8();
        for (char& c : path)
            if (c == '\\') c = '/';
        found.push_back(path);
    }
    ASSERT_EQ(2u, found.size());
    const std::string prog = programDir.generic_string();
    EXPECT_EQ(prog + "/Dwg/A/QVB1-63 外形图.DWG", found[0]);
    EXPECT_EQ(prog + "/Dwg/B/nested/qvb1-63 b.dwg", found[1]);
    // The drawings follow the node found by the same word, with the drawing sheet as picture.
    EXPECT_EQ((std::vector<CString>{u"QVB1-63 小型断路器", u"QVB1-63 外形图.DWG", u"qvb1-63 b.dwg"}), ItemTexts());
    EXPECT_TRUE(page->m_list.IsWindowVisible());
    EXPECT_EQ(0, g_bFindThreadBusy.load());
}

TEST_F(SearchPageTest, DrawingsAloneShowTheListOverTheStartPage) {
    Open();
    Search(u"QVC1 外形");  // a node and a drawing
    WaitForEntered(1);
    WaitForWorkers();
    Search(u"外形图");  // no node, one drawing
    ASSERT_TRUE(WaitForEntered(2));
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_TRUE(ResultIds().empty());
    EXPECT_EQ((std::vector<CString>{u"QVB1-63 外形图.DWG"}), ItemTexts());
    EXPECT_TRUE(page->m_list.IsWindowVisible());
}

// A user who types quickly: the searches started while the worker runs wait for it, and when it
// ends it runs once more, for the newest of them only; the first search's list is stale.
TEST_F(SearchPageTest, SearchesStartedWhileTheWorkerRunsGetTheirDrawingsWhenItEnds) {
    Open();
    Hold();
    Search(u"QVB1");
    ASSERT_TRUE(WaitForEntered(1));
    EXPECT_EQ(1, g_bFindThreadBusy.load());
    // The second and third searches' workers find the first still running and leave their
    // searches to it.
    Search(u"接触器");
    EXPECT_EQ((std::vector<int>{12}), ResultIds());
    ASSERT_TRUE(WaitForRefused(1));
    Search(u"QVC1");
    ASSERT_TRUE(WaitForRefused(2));
    EXPECT_EQ((std::vector<int>{12}), ResultIds());
    Release();
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(2, TheGate().entered) << "one more run, for the newest search only";
    EXPECT_EQ(1, page->m_drawingFiles.GetSize());
    EXPECT_EQ((std::vector<CString>{u"QVC1 交流接触器", u"QVC1 外形.dwg"}), ItemTexts());
    // The next search runs its own worker again.
    Search(u"QVB1");
    ASSERT_TRUE(WaitForEntered(3));
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(2, page->m_drawingFiles.GetSize());
}

// The characteristic names' decoding function is registered once per connection: the searches
// after the first find it in place, and the statements the connection keeps stay prepared.
TEST_F(SearchPageTest, LaterSearchesKeepTheConnectionsPreparedStatements) {
    Open();
    const auto reprepared = [] {
        sqlite3* db = g_adoServer.DbConnection->Session()->db;
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            n += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
        return n;
    };
    Search(u"额定电流");
    const std::vector<int> first = ResultIds();
    EXPECT_NE(std::find(first.begin(), first.end(), 11), first.end());
    const int before = reprepared();
    for (const char16_t* text : {u"额定电流", u"线圈电压", u"额定电流"}) Search(text);
    EXPECT_EQ(ResultIds(), first);
    EXPECT_LE(reprepared(), before);
    ASSERT_TRUE(WaitForWorkers());
}

TEST_F(SearchPageTest, APageGoneBeforeItsWorkerEndsLosesNothingButTheList) {
    Open();
    Hold();
    Search(u"QVB1");
    ASSERT_TRUE(WaitForEntered(1));
    page->DestroyWindow();
    EXPECT_EQ(0, page->m_results.GetSize());
    EXPECT_EQ(nullptr, page->m_pLastOpened);
    Release();
    ASSERT_TRUE(WaitForWorkers());
    page.reset();
    qv::PumpMessages();
}

TEST_F(SearchPageTest, BackButtonHiddenWithoutOwnerOrInTreeMode) {
    struct Case {
        bool owner;
        BOOL tree;
        bool visible;
    };
    for (const Case& c : {Case{true, FALSE, true}, Case{false, FALSE, false}, Case{true, TRUE, false}}) {
        g_bLeftTree = c.tree;
        Open(c.owner ? &Frame() : nullptr);
        EXPECT_EQ(c.visible, page->m_btnBack.IsWindowVisible() != FALSE);
        if (c.visible) {
            user.Click(&page->m_btnBack);
            qv::PumpMessages();
            // A shown back button goes back to the page that opened the search.
            ASSERT_EQ(1u, Requests().size());
            EXPECT_EQ(NAV_BACK_TO, Requests()[0].code);
            EXPECT_EQ(&Frame(), Requests()[0].from);
            Requests().clear();
        }
    }
    g_bLeftTree = FALSE;
}

}  // namespace
}  // namespace thumbtest
