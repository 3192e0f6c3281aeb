// The web drawing tree against a real HTTP server on 127.0.0.1: the listing read as lines, the
// folders and files with their icons, the double-click that asks, downloads into the download
// folder and offers to open; a listing entry whose path would leave the download folder refused
// with a message while the rest of the tree stays; a 404 and a body cut short downloading nothing;
// a slow download showing the progress window, whose 取消 leaves no partial file.
#include "browser/pages/CDlgWebTree.h"
#include "browser/pages/WebDrawingListing.h"
#include "common/CIniFile.h"
#include "res/resource.h"
#include "tests/browser/WebExchangeTestSupport.h"
#include "tests/support/HttpTestServer.h"
#include "ui/CProgressWndDownload.h"

#include <atomic>
#include <map>

namespace webtest {
namespace {

struct ParsedCase {
    const char16_t* listing;
    std::vector<std::pair<const char16_t*, const char16_t*>> entries;  // path, address
};

TEST(WebDrawingListingTest, ReadsOneFileEntryPerLine) {
    const ParsedCase cases[] = {
        {u"A\\B\\x.dwg/http://h/x.dwg\nA\\y.pdf/http://h/y.pdf", {{u"A\\B\\x.dwg", u"h/x.dwg"}, {u"A\\y.pdf", u"h/y.pdf"}}},
        // CR LF line ends give the same entries as LF.
        {u"A\\B\\x.dwg/http://h/x.dwg\r\nA\\y.pdf/http://h/y.pdf\r\n", {{u"A\\B\\x.dwg", u"h/x.dwg"}, {u"A\\y.pdf", u"h/y.pdf"}}},
        // Two separators, none, or nothing after it: no entry.
        {u"A\\x.dwg/http://h/http://k\nplain text\nA\\z.dwg/http://\n", {}},
        // Trailing backslashes leave the path.
        {u"A\\x.dwg\\\\/http://h/x", {{u"A\\x.dwg", u"h/x"}}},
        {u"", {}},
    };
    for (const ParsedCase& c : cases) {
        SCOPED_TRACE(CString(c.listing).ToUtf8());
        const std::vector<WebDrawingEntry> got = ParseWebDrawingListing(c.listing);
        ASSERT_EQ(c.entries.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(CString(c.entries[i].first), got[i].path);
            EXPECT_EQ(CString(c.entries[i].second), got[i].address);
        }
    }
}

TEST(WebDrawingListingTest, IconsFollowTheExtensionInAnyCase) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"a\\x.dwg", 2}, {u"a\\x.DWG", 2}, {u"x.Pdf", 3}, {u"a\\x.pdf", 3}, {u"a\\x.txt", 4}, {u"a\\x.dxf", 4},
    };
    for (const auto& [path, icon] : cases) EXPECT_EQ(icon, WebDrawingIcon(path)) << CString(path).ToUtf8();
}

TEST(WebDrawingListingTest, OnlyPathsThatStayInsideTheDownloadFolderAreSafe) {
    const std::pair<const char16_t*, BOOL> cases[] = {
        {u"A\\B\\x.dwg", TRUE},    {u"A/B/x.dwg", TRUE},       {u"..x\\y..\\z.dwg", TRUE}, {u"A\\.\\x.dwg", TRUE},
        {u"..\\..\\x", FALSE},     {u"A\\..\\..\\x", FALSE},   {u"A/../../x", FALSE},      {u"..", FALSE},
        {u"\\x.dwg", FALSE},       {u"\\\\server\\s\\x", FALSE}, {u"/etc/passwd", FALSE},  {u"C:\\x.dwg", FALSE},
        {u"c:x.dwg", FALSE},       {u"A\\x.dwg:stream", FALSE}, {u"", FALSE},           {u".", FALSE},
        {u"A\\.", FALSE},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(safe, IsSafeDownloadPath(path)) << CString(path).ToUtf8();
}

TEST(WebDrawingListingTest, InsideFolderIsJudgedOnTheResolvedPaths) {
    EXPECT_TRUE(IsInsideFolder(u"/tmp/dl\\", u"/tmp/dl\\A\\x.dwg"));
    EXPECT_TRUE(IsInsideFolder(u"/tmp/dl", u"/tmp/dl/A/./x.dwg"));
    EXPECT_FALSE(IsInsideFolder(u"/tmp/dl\\", u"/tmp/dl\\..\\x.dwg"));
    EXPECT_FALSE(IsInsideFolder(u"/tmp/dl", u"/tmp/dlA/x.dwg"));
    EXPECT_FALSE(IsInsideFolder(u"/tmp/dl\\", u"/tmp/dl\\"));
}

// Bytes no text conversion may touch.
std::string PdfBytes() { return std::string("%PDF-1.4\r\n%\xe2\xe3\xcf\xd3\r\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n"); }
std::string DwgBytes() {
    std::string b = "AC1032";
    for (int i = 0; i < 4000; ++i) b.push_back(static_cast<char>((i * 7 + 3) & 0xFF));
    return b;
}

class WebDrawingTreeTest : public WebExchangeTest {
protected:
    void SetUp() override {
        WebExchangeTest::SetUp();
        server = std::make_unique<qvtest::HttpTestServer>([this](const qvtest::HttpRequest& r) {
            if (r.method == "POST" && r.target == "/list") return qvtest::HttpResponse::Text(200, listing);
            auto it = files.find(r.target);
            if (it == files.end()) return qvtest::HttpResponse::Text(404, "not here");
            qvtest::HttpResponse reply = qvtest::HttpResponse::Text(200, it->second);
            if (r.target == "/files/cut.dwg") reply.closeAfterBytes = 100;
            if (r.target == "/files/slow.dwg") {
                // The first part at once, the rest only once the test lets it go.
                reply.pauseAfterBytes = 64 * 1024;
                reply.resume = [this] { return released.load(); };
            }
            return reply;
        });
        const std::string host = "127.0.0.1:" + std::to_string(server->Port());
        files = {{"/files/qa1.dwg", DwgBytes()}, {"/files/manual.pdf", PdfBytes()}, {"/files/readme.txt", "read me\r\n"},
                 {"/files/cut.dwg", DwgBytes()}, {"/files/evil", "#!/bin/sh\necho owned\n"}};
        listing = "图纸\\开关\\QA1.dwg/http://" + host + "/files/qa1.dwg\r\n" +
                  "图纸\\开关\\QA2.DWG/http://" + host + "/files/qa1.dwg\r\n" +
                  "图纸\\说明\\手册.Pdf/http://" + host + "/files/manual.pdf\r\n" +
                  "..\\..\\x/http://" + host + "/files/evil\r\n" +
                  "图纸\\其他\\readme.txt/http://" + host + "/files/readme.txt\r\n" +
                  "图纸\\缺失.dwg/http://" + host + "/files/missing.dwg\r\n" +
                  "图纸\\截断.dwg/http://" + host + "/files/cut.dwg\r\n" +
                  "图纸\\x.dwg/http://" + host + "/http://x\r\n" +
                  "no entry here\r\n";
    }

    CDlgWebTree* Open() {
        page = std::make_unique<CDlgWebTree>();
        page->m_strUrl = CString::FromUtf8(server->Url("/list"));
        EXPECT_TRUE(page->Create(IDD_WEB_TREE, &Frame()));
        page->MoveWindow(0, 0, 400, 420);
        page->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return page.get();
    }
    // The child of parent with the text, or null.
    HTREEITEM Child(HTREEITEM parent, const char16_t* text) {
        CTreeCtrl& t = page->m_tree;
        for (HTREEITEM i = parent ? t.GetChildItem(parent) : t.GetRootItem(); i; i = t.GetNextSiblingItem(i))
            if (t.GetItemText(i) == text) return i;
        return nullptr;
    }
    std::vector<CString> Children(HTREEITEM parent) {
        std::vector<CString> out;
        CTreeCtrl& t = page->m_tree;
        for (HTREEITEM i = parent ? t.GetChildItem(parent) : t.GetRootItem(); i; i = t.GetNextSiblingItem(i))
            out.push_back(t.GetItemText(i));
        return out;
    }
    // Shows the item and double-clicks it as the user does.
    void DoubleClick(HTREEITEM item) {
        page->m_tree.EnsureVisible(item);
        qv::PumpMessages();
        CRect r;
        ASSERT_TRUE(page->m_tree.GetItemRect(item, &r, TRUE));
        user.DoubleClick(&page->m_tree, r.CenterPoint());
    }
    HTREEITEM File(const char16_t* folder, const char16_t* name) {
        return Child(Child(Child(nullptr, u"图纸"), folder), name);
    }

    std::unique_ptr<qvtest::HttpTestServer> server;
    std::string listing;
    std::map<std::string, std::string> files;
    std::atomic<bool> released{false};
    std::unique_ptr<CDlgWebTree> page;
};

TEST_F(WebDrawingTreeTest, BuildsFoldersOnceWithFilesInListingOrderAndRefusesTheEscapingEntry) {
    Open();
    // One message, naming the entry refused; the rest of the tree is built.
    ASSERT_EQ(1u, Host().MessageBoxes().size());
    EXPECT_NE(-1, Host().MessageBoxes()[0].text.Find(u"..\\..\\x"));
    EXPECT_EQ(std::vector<CString>{u"..\\..\\x"}, page->GetRefusedPaths());

    EXPECT_EQ((std::vector<CString>{u"图纸"}), Children(nullptr));
    HTREEITEM top = Child(nullptr, u"图纸");
    EXPECT_EQ((std::vector<CString>{u"开关", u"说明", u"其他", u"缺失", u"截断"}), Children(top));
    EXPECT_EQ((std::vector<CString>{u"QA1", u"QA2"}), Children(Child(top, u"开关")));
    struct Icon {
        HTREEITEM item;
        int image;
        int selected;
    };
    const Icon icons[] = {
        {top, 0, 1},
        {Child(top, u"开关"), 0, 1},
        {File(u"开关", u"QA1"), 2, 2},
        {File(u"开关", u"QA2"), 2, 2},
        {File(u"说明", u"手册"), 3, 3},
        {File(u"其他", u"readme"), 4, 4},
    };
    for (const Icon& i : icons) {
        ASSERT_NE(nullptr, i.item);
        int image = -1, selected = -1;
        page->m_tree.GetItemImage(i.item, image, selected);
        EXPECT_EQ(i.image, image) << page->m_tree.GetItemText(i.item).ToUtf8();
        EXPECT_EQ(i.selected, selected);
    }
    EXPECT_EQ(5, page->m_imageList.GetImageCount());
    // The listing was asked for with a form POST and an empty body.
    const auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("", requests[0].body);
    EXPECT_EQ("application/x-www-form-urlencoded", requests[0].Header("content-type"));
    // Only the listing: nothing was downloaded yet, and the escaping entry never will be.
    EXPECT_EQ(1u, requests.size());
}

TEST_F(WebDrawingTreeTest, DoubleClickDownloadsIntoTheDownloadFolderAndOffersToOpen) {
    // The folder set without its closing backslash still receives the files.
    CIniFile::WriteString(u"common", u"DwgDownLoadPath", u"<%InstallPath%>下载", g_strUserIni);
    Open();
    // The program keeps its own folder upper-cased; the user is told where the file is on disk.
    g_strAppDir.MakeUpper();
    Host().ClearMessageBoxes();
    Answer({{u"是否下载文件:", IDYES}, {u"下载文件:", IDYES}});
    DoubleClick(File(u"说明", u"手册"));

    const fs::path expected = programDir / "下载" / "图纸" / "说明" / "手册.Pdf";
    ASSERT_TRUE(fs::exists(expected));
    EXPECT_EQ(PdfBytes(), qvtest::ReadFile(expected));
    const std::vector<CString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(CString(u"是否下载文件:图纸\\说明\\手册.Pdf"), texts[0]);
    EXPECT_EQ(CString(u"提示"), Host().MessageBoxes()[0].caption);
    EXPECT_EQ(u"下载文件:" + CString::FromUtf8(expected.string()) + u" 成功!\n是否现在打开?", texts[1]);
    EXPECT_EQ(expected.string() + "\n", Opened(expected.string()));
}

TEST_F(WebDrawingTreeTest, NoStopsBeforeTheDownloadAndNoToOpeningKeepsTheFileClosed) {
    Open();
    Host().ClearMessageBoxes();
    DoubleClick(File(u"开关", u"QA1"));  // no answer given: No
    EXPECT_FALSE(fs::exists(programDir / "图纸"));
    EXPECT_EQ(1u, server->Requests().size());

    Answer({{u"是否下载文件:", IDYES}});
    DoubleClick(File(u"开关", u"QA1"));
    EXPECT_EQ(DwgBytes(), qvtest::ReadFile(programDir / "图纸" / "开关" / "QA1.dwg"));
    EXPECT_FALSE(fs::exists(opened));
}

TEST_F(WebDrawingTreeTest, ALinkOutOfTheDownloadFolderIsNotPassed) {
    // A folder that is a link elsewhere, and a file link whose name differs from the listing's
    // in case only: the text check passes both, the file system would follow them.
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    fs::create_directories(programDir / "图纸" / "说明");
    fs::create_directory_symlink(outside, programDir / "图纸" / "开关");
    fs::create_symlink(outside / "手册.pdf", programDir / "图纸" / "说明" / "手册.pdf");
    Open();
    Answer({{u"是否下载文件:", IDYES}});
    for (HTREEITEM file : {File(u"开关", u"QA1"), File(u"说明", u"手册")}) {
        Host().ClearMessageBoxes();
        DoubleClick(file);
        const std::vector<CString> texts = BoxTexts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(0, texts[1].Find(u"文件路径超出下载文件夹，未下载:"));
    }
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(1u, server->Requests().size());  // the listing only

    // A link that stays inside the folder is followed as before.
    fs::remove(programDir / "图纸" / "开关");
    fs::create_directories(programDir / "kept");
    fs::create_directory_symlink(programDir / "kept", programDir / "图纸" / "开关");
    DoubleClick(File(u"开关", u"QA1"));
    EXPECT_EQ(DwgBytes(), qvtest::ReadFile(programDir / "kept" / "QA1.dwg"));
}

TEST_F(WebDrawingTreeTest, MissingAndCutShortFilesReportTheFailureAndLeaveNothing) {
    Open();
    Answer({{u"是否下载文件:", IDYES}, {u"下载文件:", IDYES}});
    for (const char16_t* name : {u"缺失", u"截断"}) {
        Host().ClearMessageBoxes();
        HTREEITEM file = Child(Child(nullptr, u"图纸"), name);
        ASSERT_NE(nullptr, file);
        DoubleClick(file);
        const std::vector<CString> texts = BoxTexts();
        ASSERT_EQ(2u, texts.size()) << CString(name).ToUtf8();
        EXPECT_EQ(CString(u"下载文件失败!"), texts[1]);
    }
    EXPECT_FALSE(fs::exists(programDir / "图纸" / "缺失.dwg"));
    EXPECT_FALSE(fs::exists(programDir / "图纸" / "截断.dwg"));
    EXPECT_FALSE(fs::exists(opened));
}

TEST_F(WebDrawingTreeTest, FolderDoubleClickAndKeysDoNothing) {
    Open();
    Host().ClearMessageBoxes();
    Answer({{u"是否下载文件:", IDYES}});
    DoubleClick(Child(nullptr, u"图纸"));
    EXPECT_TRUE(Host().MessageBoxes().empty());
    page->m_tree.SetFocus();
    user.PressKey(VK_ESCAPE);
    user.PressKey(VK_RETURN);
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(WebDrawingTreeTest, OfflineTheTreeStaysEmptyWithoutAsking) {
    g_bOnline = FALSE;
    Open();
    EXPECT_EQ(0u, page->m_tree.GetCount());
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_TRUE(Host().MessageBoxes().empty());
}

TEST_F(WebDrawingTreeTest, EnsureTreePathMakesEachFolderOnce) {
    g_bOnline = FALSE;
    Open();
    HTREEITEM b = page->EnsureTreePath(u"\\A\\B\\");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(b, page->EnsureTreePath(u"A\\B"));
    HTREEITEM c = page->EnsureTreePath(u"A\\C");
    EXPECT_EQ(page->m_tree.GetParentItem(b), page->m_tree.GetParentItem(c));
    EXPECT_EQ(3u, page->m_tree.GetCount());
}

// Looks at the screen once the download lets the thread's messages through: the progress window
// shown, then the user's click on its 取消.
class CCancelWatcher : public CWnd {
public:
    qv::ScriptedUser* user = nullptr;
    std::filesystem::path partial;
    CString caption;
    bool partialSeen = false;
    afx_msg LRESULT OnLook(WPARAM, LPARAM) {
        HWND progress = nullptr;
        for (HWND w = ::GetTopWindow(nullptr); w && !progress; w = ::GetWindow(w, GW_HWNDNEXT)) {
            CString text;
            CWnd::FromHandle(w)->GetWindowText(text);
            if (text.Find(u"正在下载文件") == 0 && ::IsWindowVisible(w)) {
                progress = w;
                caption = text;
            }
        }
        if (!progress) return 0;
        partialSeen = std::filesystem::exists(partial);
        user->Click(::GetDlgItem(progress, 10));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCancelWatcher, CWnd)
    ON_MESSAGE(WM_APP, OnLook)
END_MESSAGE_MAP()

TEST_F(WebDrawingTreeTest, ASlowDownloadShowsItsProgressAndItsCancelLeavesNoPartialFile) {
    InstallDownloadProgressWindow();
    files["/files/slow.dwg"] = std::string(200 * 1024, 'd');  // 20 blocks: 5% each
    listing += "图纸\\大图.dwg/http://127.0.0.1:" + std::to_string(server->Port()) + "/files/slow.dwg\r\n";
    Open();
    Host().ClearMessageBoxes();
    const fs::path target = programDir / "图纸" / "大图.dwg";
    CCancelWatcher watcher;
    watcher.user = &user;
    watcher.partial = target.string() + ".download";
    ASSERT_TRUE(watcher.CreateEx(0, nullptr, u"watcher", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Yes to the question; the watcher looks once the download that follows lets messages through.
    Host().SetMessageBoxResponder([&watcher](const qv::MessageBoxRecord& box) {
        if (box.text.Find(u"是否下载文件:") != 0) return IDYES;
        watcher.PostMessage(WM_APP);
        return IDYES;
    });

    DoubleClick(Child(Child(nullptr, u"图纸"), u"大图"));
    released = true;
    CDownloadProgress::SetFactory(nullptr);

    // The window answered while the file came in, showing how far it was.
    EXPECT_EQ(0, watcher.caption.Find(u"正在下载文件 [")) << watcher.caption.ToUtf8();
    EXPECT_TRUE(watcher.partialSeen);
    // Cancelled: nothing under either name, and no message after the question.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(watcher.partial));
    EXPECT_EQ(1u, BoxTexts().size()) << BoxTexts().back().ToUtf8();
    EXPECT_FALSE(fs::exists(opened));
    CWnd* top = CWnd::FromHandle(::GetTopWindow(nullptr));
    CString text;
    if (top) top->GetWindowText(text);
    EXPECT_NE(0, text.Find(u"正在下载文件")) << "the progress window is gone";
    watcher.DestroyWindow();
}

}  // namespace
}  // namespace webtest
