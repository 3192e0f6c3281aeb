// The demo catalogue's drawing download and drawing upload nodes, end to end through the main
// window and the node dispatcher. The demo's web addresses reach a test server on 127.0.0.1 that
// the environment names as the HTTP proxy; the upload goes to a real FTP server on 127.0.0.1.
#include "app/CQuarvelinExeApp.h"
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/pages/CDlgUpDwg.h"
#include "browser/pages/CDlgWebTree.h"
#include "common/Globals.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "tests/browser/MainWindowDriver.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qvtest::ScopedVariable;

// Every demo address starts here. Requests to it reach the local test server because SetUp points
// http_proxy at that server.
const std::string kSite = "http://dwg.quarvelin.example";

// Content of the drawing, both served for download and written for upload: a text header line,
// then 50000 bytes from (i * 13 + 5) & 0xFF (5, 18, 31 for i = 0, 1, 2). Any truncation or
// re-encoding therefore shows in a byte-for-byte compare.
std::string DrawingBytes() {
    std::string b = "AC1032\r\n";
    for (int i = 0; i < 50000; ++i) b.push_back(static_cast<char>((i * 13 + 5) & 0xFF));
    return b;
}

class DemoWebExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        browsertest::ResetMainWindowHost(nullptr);
        program = dir / "prog";
        // The shipped demo must hold the catalogue. The test's own program folder copies the
        // database and links the image folder, so the demo itself is only read.
        const fs::path demo = qvtest::ProgramDir();
        ASSERT_TRUE(fs::exists(demo / "Data" / "cn" / "Catalog.mdb"));
        fs::create_directories(program / "Data" / "cn");
        fs::copy_file(demo / "Data" / "cn" / "Catalog.mdb", program / "Data" / "cn" / "Catalog.mdb");
        fs::create_directory_symlink(demo / "Image", program / "Image");
        // appName and version here are what the upload page's address must carry later
        // (app=QuarvelinPelloric&ver=3.2).
        qvtest::WriteFile(program / "Start.ini",
                          "[REGPROV]\nappName=QuarvelinPelloric\nversion=3.2\ncountry=cn\nlanguage=chs\n"
                          "[Update]\nUrlMsg=0\n[common]\nStartPage=0\n");
        qvtest::WriteFile(program / "Quarvelin.Ini",
                          "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\nLeftTree=1\n");

        // The server starts first because its port is needed to build the proxy address.
        server = std::make_unique<qvtest::HttpTestServer>([this](const qvtest::HttpRequest& r) { return Serve(r); });
        const std::string proxy = "http://127.0.0.1:" + std::to_string(server->Port());
        // http_proxy sends the demo's web addresses to the local server, and the emptied no_proxy
        // and NO_PROXY exempt no host from it. The runtime, config and session-bus variables point
        // into the temporary folder. QV_OPENER names a path that is never created.
        for (const auto& [name, value] : std::vector<std::pair<const char*, std::string>>{
                 {"XDG_RUNTIME_DIR", dir.path().string()},
                 {"XDG_CONFIG_HOME", (dir / "config").string()},
                 {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-session-bus").string()},
                 {"QV_PROBE_URL", kSite + "/probe"},
                 {"http_proxy", proxy},
                 {"no_proxy", ""},
                 {"NO_PROXY", ""},
                 {"QV_OPENER", (dir / "no-opener").string()}})
            variables.push_back(std::make_unique<ScopedVariable>(name, value));
        // The program folder is passed with a trailing slash, the form a folder prefix takes here.
        OverrideProgramDirectory(CString::FromUtf8(program.string()) + u"/");
    }
    void TearDown() override {
        OverrideProgramDirectory(CString());
        qv::Headless().Reset();
        g_pDlgMain = nullptr;
        // The environment variables are dropped last, after the program folder override and the
        // host are reset.
        variables.clear();
    }

    // rfind(prefix, 0) == 0 is a prefix test. The listing gives one entry per line as path/URL,
    // and the second entry's path climbs two folders above the program folder. The send.asp reply
    // names the local file and its remote path, split by '|'. drawing is read when that request
    // arrives, so a test must set it before navigating there. Any other target gets "ok".
    qvtest::HttpResponse Serve(const qvtest::HttpRequest& r) {
        if (r.method == "POST" && r.target.rfind(kSite + "/list.asp?app=", 0) == 0)
            return qvtest::HttpResponse::Text(200, "图纸\\断路器\\QVB1-63 外形图.dwg/http://dwg.quarvelin.example/f/1.dwg\r\n"
                                                   "..\\..\\qv-escaped.dwg/http://dwg.quarvelin.example/f/evil\r\n");
        if (r.target == kSite + "/f/1.dwg") return qvtest::HttpResponse::Text(200, DrawingBytes());
        if (r.target == kSite + "/f/evil") return qvtest::HttpResponse::Text(200, "#!/bin/sh\n");
        if (r.target.rfind(kSite + "/Updwg/upDwg.asp", 0) == 0)
            return qvtest::HttpResponse::Text(200, "<html><body><p>图纸上传</p></body></html>");
        if (r.target == kSite + "/Updwg/send.asp")
            return qvtest::HttpResponse::Text(200, "<html><body>\"文件正在上传，请等待。。。\"|" + drawing.string() +
                                                       "|up\\2024\\QVB1-63.dwg</body></html>");
        return qvtest::HttpResponse::Text(200, "ok");
    }

    void Answer(std::vector<std::pair<CString, int>> answers) {
        // answers is captured by copy so the responder outlives this call. The first entry whose
        // text starts the box's message wins. Otherwise a Yes/No box (low four bits of the type
        // equal MB_YESNO) gets No, and any other box gets OK.
        qv::Headless().SetMessageBoxResponder([answers](const qv::MessageBoxRecord& box) {
            for (const auto& [start, answer] : answers)
                if (box.text.Left(start.GetLength()) == start) return answer;
            return (box.type & 0xF) == MB_YESNO ? IDNO : IDOK;
        });
    }
    // The texts of all message boxes the headless host has recorded, in its order.
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& box : qv::Headless().MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    qvtest::TempDir dir;
    fs::path program;
    fs::path drawing;
    std::unique_ptr<qvtest::HttpTestServer> server;
    std::vector<std::unique_ptr<ScopedVariable>> variables;
    qv::ScriptedUser user;
};

TEST_F(DemoWebExchangeTest, TheDrawingDownloadNodeBuildsItsTreeAndDownloads) {
    // Only the download question gets Yes; any other Yes/No box is answered No.
    Answer({{u"是否下载文件:", IDYES}});
    CDlgWebTree* tree = nullptr;
    EXPECT_FALSE(browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        ASSERT_TRUE(g_bOnline);
        browsertest::ClickNode(user, dlg, "图纸下载");
        tree = dynamic_cast<CDlgWebTree*>(browsertest::ShownPage(dlg));
        ASSERT_NE(nullptr, tree);
        CTreeCtrl& t = tree->m_tree;
        HTREEITEM file = browsertest::FindNode(t, t.GetRootItem(), u"QVB1-63 外形图");
        ASSERT_NE(nullptr, file);
        t.EnsureVisible(file);
        CRect r;
        t.GetItemRect(file, &r, TRUE);
        // A double click on the file node's label is the user's request to download it.
        user.DoubleClick(&t, r.CenterPoint());
    }}));
    ASSERT_NE(nullptr, tree);
    // The listing's backslash path becomes nested folders under the program folder.
    EXPECT_EQ(DrawingBytes(), qvtest::ReadFile(program / "图纸" / "断路器" / "QVB1-63 外形图.dwg"));
    EXPECT_FALSE(fs::exists(program.parent_path().parent_path() / "qv-escaped.dwg"));
    const std::vector<CString> texts = Messages();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(-1, texts[0].Find(u"..\\..\\qv-escaped.dwg")) << "the escaping entry is refused when the tree is built";
    // The refused entry's address is never requested from the server.
    for (const auto& request : server->Requests()) EXPECT_NE(kSite + "/f/evil", request.target);
}

TEST_F(DemoWebExchangeTest, TheDrawingUploadNodeUploadsAfterTheUsersYes) {
    const fs::path ftpRoot = dir / "ftproot";
    // The remote folder named by send.asp, up\2024, is created under the FTP root beforehand.
    fs::create_directories(ftpRoot / "up" / "2024");
    // Set before the browser reaches send.asp, because Serve reads drawing at that moment.
    drawing = dir / "a.dwg";
    qvtest::WriteFile(drawing, DrawingBytes());
    qvtest::FtpServerOptions o;
    o.root = ftpRoot;
    qvtest::FtpTestServer ftp(o);
    ASSERT_NE(0, ftp.Port());
    // The demo's page address, and the FTP settings of this installation.
    qvtest::WriteFile(program / "UpDwg.Ini",
                      "[UpDwg]\nweb=" + kSite + "/Updwg/upDwg.asp?app=<%appName%>&ver=<%version%>&user=<%vip%>\n"
                      "FtpServer=127.0.0.1:" + std::to_string(ftp.Port()) + "\nFtpUser=drawings\nFtpPlain=1\n");
    // XDG_CONFIG_HOME is dir/config, so this is the user's copy of UpDwg.Ini. It holds only the
    // password, kept apart from the program folder's file and readable and writable by its owner
    // alone.
    fs::create_directories(dir / "config" / "quarvelin");
    qvtest::WriteFile(dir / "config" / "quarvelin" / "UpDwg.Ini", "[UpDwg]\nFtpPassword=up-2024\n");
    fs::permissions(dir / "config" / "quarvelin" / "UpDwg.Ini", fs::perms::owner_read | fs::perms::owner_write);
    Answer({{u"网页请求上传本机文件", IDYES}});

    EXPECT_FALSE(browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        browsertest::ClickNode(user, dlg, "图纸上传");
        auto* page = dynamic_cast<CDlgUpDwg*>(browsertest::ShownPage(dlg));
        ASSERT_NE(nullptr, page);
        // Only the start of the address is compared, up to the user parameter, whose value is not
        // checked.
        EXPECT_EQ(0, page->m_browser.GetLocationURL().Find(CString::FromUtf8(kSite) +
                                                           u"/Updwg/upDwg.asp?app=QuarvelinPelloric&ver=3.2&user="));
        // The page's form sends the browser to the request.
        page->m_browser.Navigate(CString::FromUtf8(kSite + "/Updwg/send.asp"));
        qv::Headless().AdvanceClock(100);
    }}));
    // The uploaded file equals the local drawing byte for byte, at the path send.asp named.
    EXPECT_EQ(DrawingBytes(), qvtest::ReadFile(ftpRoot / "up" / "2024" / "QVB1-63.dwg"));
    const std::vector<CString> texts = Messages();
    // Exactly two boxes were shown; the second is the success notice.
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(CString(u"提交成功!"), texts[1]);
}

}  // namespace
