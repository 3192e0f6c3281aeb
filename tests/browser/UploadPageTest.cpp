// The drawing upload page, driven by local pages whose body carries the upload request (the
// headless browser's text model), uploading to a real FTP server on 127.0.0.1 started by the test:
// the request read exactly, the user asked first (default No), only readable regular files sent,
// the browser sent back, "提交成功!" only after the file arrived, and no request taken twice. The
// upload over TLS goes to vsftpd, which requires TLS for the login and the data, and to proftpd
// through squid, the company's proxy; refusals and certificate failures say why in the box.
#include "browser/pages/CDlgUpDwg.h"
#include "browser/pages/UploadRequest.h"
#include "platform/controls/WebBrowser.h"
#include "common/CIniFile.h"
#include "res/resource.h"
#include "tests/browser/WebExchangeTestSupport.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/HttpTestServer.h"

#include <algorithm>

namespace webtest {
namespace {

// The notice, with its double quotes, is the first of the three '|' fields of a request body.
// Without the quotes the body is no request, as the fifth case shows.
const char16_t kNotice[] = u"\"文件正在上传，请等待。。。\"";

// The body tag's letter case and the white space around it do not matter, and a body without tags
// also counts. The remote path's backslashes become slashes, while the local path stays as
// written.
TEST(UploadRequestTest, TakesExactlyTheAgreedForm) {
    const CString notice = kNotice;
    struct Case {
        CString body;
        bool request;
        const char16_t* local;
        const char16_t* remote;
    };
    const Case cases[] = {
        {u"<BODY>" + notice + u"|C:\\a.dwg|up\\2024\\a.dwg</BODY>", true, u"C:\\a.dwg", u"up/2024/a.dwg"},
        {u"<body>" + notice + u"|C:\\a.dwg|up\\a.dwg</body>", true, u"C:\\a.dwg", u"up/a.dwg"},
        {u"\r\n\n<Body>" + notice + u"|/d/a.dwg|b.dwg</bOdY>\n", true, u"/d/a.dwg", u"b.dwg"},
        {notice + u"|a.dwg|b.dwg", true, u"a.dwg", u"b.dwg"},
        // The notice without its quotes, two fields, four fields.
        {u"<BODY>文件正在上传，请等待。。。|C:\\a.dwg|up\\a.dwg</BODY>", false, nullptr, nullptr},
        {u"<BODY>" + notice + u"|C:\\a.dwg</BODY>", false, nullptr, nullptr},
        {u"<BODY>" + notice + u"|C:\\a.dwg|up|x</BODY>", false, nullptr, nullptr},
        // A body tag with attributes stays, so the first field is not the notice.
        {u"<BODY class=\"x\">" + notice + u"|C:\\a.dwg|up\\a.dwg</BODY>", false, nullptr, nullptr},
        {u"<BODY></BODY>", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.ToUtf8());
        // Each output starts as "unchanged" and is checked only when a request is expected.
        CString local = u"unchanged", remote = u"unchanged";
        EXPECT_EQ(c.request ? TRUE : FALSE, ParseUploadRequest(c.body, &local, &remote));
        if (c.request) {
            EXPECT_EQ(CString(c.local), local);
            EXPECT_EQ(CString(c.remote), remote);
        }
    }
}

// Each listed character becomes <U+XXXX> with four upper-case hex digits. For example, U+200B
// becomes "<U+200B>" in the middle of the name.
TEST(UploadRequestTest, InvisibleAndTurningCharactersAreShownAsCodes) {
    // Each would add a line, turn the text around or make two different paths look the same.
    for (const char16_t c : {u'\x0A', u'\x7F', u'\x85', u'\x200B', u'\x200C', u'\x200D', u'\x200E', u'\x200F', u'\x2028',
                             u'\x202E', u'\x2066', u'\xFEFF'}) {
        CString code;
        code.Format(u"<U+%04X>", static_cast<unsigned>(c));
        SCOPED_TRACE(code.ToUtf8());
        EXPECT_EQ(u"图纸" + code + u".dwg", VisibleRequestText(CString(u"图纸") + c + u".dwg"));
    }
    // Spaces, dashes and marks one can see stay as they are.
    for (const char16_t* kept : {u"图纸 一.dwg", u"a\x200A" u"b\x2010" u"c\x2030" u"d\xFEFE" u"e"})
        EXPECT_EQ(CString(kept), VisibleRequestText(kept));
}

// The content is 10 header bytes, then 200000 bytes cycling through every byte value, because 31
// is odd. That is 200010 bytes in all, including CR LF, 0x1A and NUL.
std::string DrawingBytes() {
    std::string b = "AC1032\r\n\x1a";
    // The NUL is appended on its own because a char literal would end at it.
    b.push_back('\0');
    for (int i = 0; i < 200000; ++i) b.push_back(static_cast<char>((i * 31 + 7) & 0xFF));
    return b;
}

class UploadPageTest : public WebExchangeTest {
protected:
    // The fixture makes an FTP root with up/2024, a drawing under a non-ASCII local folder, the
    // web form page and a plain FTP server. It then writes the settings and a password file only
    // its owner can read.
    void SetUp() override {
        WebExchangeTest::SetUp();
        ftpRoot = dir / "ftproot";
        fs::create_directories(ftpRoot / "up" / "2024");
        drawing = dir / "本机" / "a.dwg";
        fs::create_directories(drawing.parent_path());
        qvtest::WriteFile(drawing, DrawingBytes());
        qvtest::WriteFile(programDir / "form.html", "<html><body><p>选择要上传的图纸</p></body></html>");
        qvtest::FtpServerOptions o;
        o.root = ftpRoot;
        ftp = std::make_unique<qvtest::FtpTestServer>(o);
        // Port 0 means the server could not start.
        ASSERT_NE(0, ftp->Port()) << "the FTP test server needs python3-pyftpdlib (scripts/install-deps)";
        WriteSettings("<%InstallPath%>form.html");
        WritePassword("up-2024", fs::perms::owner_read | fs::perms::owner_write);
    }
    // The test server speaks plain FTP: the site says it may be used so (plain = "1").
    void WriteSettings(const std::string& web, const std::string& plain = "1") {
        // An empty plain leaves the FtpPlain key out of the file altogether.
        qvtest::WriteFile(programDir / "UpDwg.Ini", "[UpDwg]\nweb=" + web + "\nFtpServer=127.0.0.1:" +
                                                        std::to_string(ftp->Port()) + "\nFtpUser=drawings\n" +
                                                        (plain.empty() ? "" : "FtpPlain=" + plain + "\n"));
    }
    void WritePassword(const std::string& password, fs::perms perms) {
        // The password is kept apart from UpDwg.Ini in the program folder, with permissions the
        // test chooses.
        const fs::path file = dir / "config" / "quarvelin" / "UpDwg.Ini";
        fs::create_directories(file.parent_path());
        qvtest::WriteFile(file, "[UpDwg]\nFtpPassword=" + password + "\n");
        fs::permissions(file, perms);
    }
    // A local page whose body is the request for the file and the remote path.
    fs::path RequestPage(const fs::path& local, const std::string& remote, const std::string& bodyTag = "<body>") {
        // Each request gets a new file name (request1.html, request2.html, ...), so every Submit
        // sends the browser to a new address.
        const fs::path page = programDir / ("request" + std::to_string(++m_pages) + ".html");
        qvtest::WriteFile(page, "<html><head><title>上传</title></head>" + bodyTag +
                                    "\"文件正在上传，请等待。。。\"|" + local.string() + "|" + remote + "</body></html>");
        return page;
    }
    CDlgUpDwg* Open() {
        page = std::make_unique<CDlgUpDwg>();
        EXPECT_TRUE(page->Create(IDD_UP_DWG, &Frame()));
        page->MoveWindow(0, 0, 500, 400);
        page->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return page.get();
    }
    // The page's web form sends the browser to the request.
    void Submit(const fs::path& requestPage) {
        page->m_browser.Navigate(Text(requestPage));
        // 100 ms of clock lets the page's timer see the new document.
        Host().AdvanceClock(100);
    }
    bool Uploaded() {
        // The file counts as uploaded only if it arrived whole and byte for byte equal.
        return fs::exists(ftpRoot / "up" / "2024" / "a.dwg") &&
               qvtest::ReadFile(ftpRoot / "up" / "2024" / "a.dwg") == DrawingBytes();
    }
    // Any command at all in the server's log means the page connected.
    bool Connected() { return !ftp->Commands().empty(); }
    int Count(const CString& start) {
        int n = 0;
        // A box counts when its text begins with start.
        for (const CString& t : BoxTexts()) n += t.Left(start.GetLength()) == start ? 1 : 0;
        return n;
    }

    fs::path ftpRoot;
    fs::path drawing;
    std::unique_ptr<qvtest::FtpTestServer> ftp;
    std::unique_ptr<CDlgUpDwg> page;

private:
    int m_pages = 0;
};

TEST_F(UploadPageTest, AfterTheUsersYesTheFileGoesUpAndTheBrowserGoesBack) {
    Open();
    EXPECT_EQ(g_strAppDir + u"form.html", page->m_browser.GetLocationURL());
    // The scripted answer is Yes for the box beginning with this question. Any other box gets the
    // host's default.
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));

    EXPECT_TRUE(Uploaded());
    EXPECT_EQ(CString(u"up/2024/a.dwg"), page->m_strRemotePath);
    EXPECT_EQ(Text(drawing), page->m_strLocalFile);
    const auto& boxes = Host().MessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    // The question names the file and the destination, and No is its default.
    EXPECT_NE(-1, boxes[0].text.Find(Text(drawing)));
    EXPECT_NE(-1, boxes[0].text.Find(u"up/2024/a.dwg"));
    EXPECT_NE(-1, boxes[0].text.Find(u"127.0.0.1"));
    // The low nibble holds the buttons and 0xF00 holds the default button: Yes/No, with No as the
    // default.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes[0].type & 0xF);
    EXPECT_EQ(static_cast<UINT>(MB_DEFBUTTON2), boxes[0].type & 0xF00);
    EXPECT_EQ(CString(u"提交成功!"), boxes[1].text);
    // After success the page is no longer uploading and the browser is back on the form.
    EXPECT_FALSE(page->IsUploading());
    EXPECT_EQ(g_strAppDir + u"form.html", page->m_browser.GetLocationURL());

    // The request left the page with the step back: later ticks find nothing to do.
    Host().AdvanceClock(1000);
    EXPECT_EQ(2u, Host().MessageBoxes().size());
}

// Where the first command starting with each text is in the server's log; -1 when none does.
std::vector<int> Positions(const std::vector<std::string>& commands, const std::vector<std::string>& starts) {
    std::vector<int> at;
    for (const std::string& start : starts) {
        const auto it = std::find_if(commands.begin(), commands.end(),
                                     [&](const std::string& c) { return c.compare(0, start.size(), start) == 0; });
        // Positions are 0-based indexes into commands.
        at.push_back(it == commands.end() ? -1 : static_cast<int>(it - commands.begin()));
    }
    return at;
}

TEST_F(UploadPageTest, OverTlsTheFileArrivesWholeAtAServerThatRequiresTls) {
    // vsftpd with TLS required for the login and the data, its certificate from the test's own
    // authority, which the program is told to trust the OpenSSL way.
    qvtest::VsftpdTestServer ftps(ftpRoot);
    ASSERT_NE(0, ftps.Port()) << "the FTPS test server needs vsftpd and python3-openssl (scripts/install-deps)";
    // The program is to trust the test authority's certificate, as OpenSSL reads SSL_CERT_FILE.
    qvtest::ScopedVariable trust("SSL_CERT_FILE", ftps.CaFile().string());
    fs::create_directories(ftpRoot / "图纸" / "泵站");
    const fs::path local = dir / "本机图纸" / "总图 一.dwg";
    fs::create_directories(local.parent_path());
    qvtest::WriteFile(local, DrawingBytes());
    // This file has no FtpPlain key, so the page must use TLS.
    qvtest::WriteFile(programDir / "UpDwg.Ini", "[UpDwg]\nweb=<%InstallPath%>form.html\nFtpServer=127.0.0.1:" +
                                                    std::to_string(ftps.Port()) + "\nFtpUser=anonymous\n");
    WritePassword("drawings@example.org", fs::perms::owner_read | fs::perms::owner_write);

    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(local, "图纸\\泵站\\总图 一.dwg"));

    const std::vector<CString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    // There is no plain-text warning in the question, because the transfer is encrypted.
    EXPECT_EQ(-1, texts[0].Find(u"明文"));
    EXPECT_EQ(CString(u"提交成功!"), texts[1]);
    const fs::path stored = ftpRoot / "图纸" / "泵站" / "总图 一.dwg";
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_TRUE(qvtest::ReadFile(stored) == DrawingBytes()) << "the file arrived with " << fs::file_size(stored) << " bytes";

    // TLS before the user name, the data protected before the file, the data connection passive.
    const std::vector<std::string> commands = ftps.Commands();
    // Each command must appear, and each after the one before it in this list.
    const std::vector<int> at = Positions(commands, {"AUTH TLS", "USER anonymous", "PASS", "PBSZ", "PROT P", "STOR"});
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_NE(-1, at[i]) << i;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    // Neither EPRT nor PORT is sent, so the data connection is passive.
    EXPECT_EQ((std::vector<int>{-1, -1}), Positions(commands, {"EPRT", "PORT"}));
}

TEST_F(UploadPageTest, AFailureNamesTheFileTheQuestionNamed) {
    WritePassword("not-the-password", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory_symlink(drawing.parent_path(), dir / "link");
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    // The path runs through a symlink and a "." segment. Both boxes must name the canonical file.
    Submit(RequestPage(dir / "link" / "." / "a.dwg", "up\\2024\\a.dwg"));
    const std::vector<CString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_NE(-1, texts[0].Find(Text(fs::canonical(drawing)) + u"\n"));
    // The failure box starts with the file and code 12015, then says the login was refused.
    EXPECT_EQ(0, texts[1].Find(u"上载文件" + Text(fs::canonical(drawing)) + u"失败 错误码:12015!\n服务器拒绝了登录"));
    EXPECT_NE(-1, texts[1].Find(u"530 ")) << "the server's reply";
}

TEST_F(UploadPageTest, APlainServerGetsThePasswordOnlyWhenTheSiteSaysSoAndTheQuestionTellsIt) {
    // Without the key (or with anything but "1") a server that refuses TLS hears no user name.
    for (const std::string plain : {"", "yes", "0"}) {
        SCOPED_TRACE(plain);
        WriteSettings("<%InstallPath%>form.html", plain);
        Host().ClearMessageBoxes();
        Open();
        Answer({{u"网页请求上传本机文件", IDYES}});
        Submit(RequestPage(drawing, "up\\2024\\a.dwg"));
        const std::vector<CString> texts = BoxTexts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(-1, texts[0].Find(u"明文"));
        // The failure carries code 12157 and mentions TLS.
        EXPECT_EQ(0, texts[1].Find(u"上载文件" + Text(drawing) + u"失败 错误码:12157!"));
        EXPECT_NE(-1, texts[1].Find(u"TLS"));
        EXPECT_FALSE(Uploaded());
        // No command may be a bare USER or PASS: the user name and password never reach the plain
        // server.
        for (const std::string& command : ftp->Commands()) EXPECT_TRUE(command != "USER" && command != "PASS") << command;
    }
    // Only "1" lets the plain upload through, and then the question warns that the password goes
    // as plain text.
    WriteSettings("<%InstallPath%>form.html", "1");
    Host().ClearMessageBoxes();
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));
    EXPECT_TRUE(Uploaded());
    ASSERT_EQ(2u, BoxTexts().size());
    EXPECT_NE(-1, BoxTexts()[0].Find(u"密码将以明文传送"));
}

TEST_F(UploadPageTest, TheQuestionShowsTheRealFileAndNoHiddenLines) {
    // A path padded with "./" segments and a link to the drawing: the question names the file
    // itself, and that file is the one sent.
    fs::create_directory_symlink(drawing.parent_path(), dir / "link");
    std::string padded = (dir / "link").string();
    // Four hundred "/." segments pad the path, yet the question shows only the canonical file.
    for (int i = 0; i < 400; ++i) padded += "/.";
    padded += "/a.dwg";
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(padded, "up\\2024\\a.dwg"));
    ASSERT_EQ(2u, BoxTexts().size());
    const CString question = BoxTexts()[0];
    // The expected question has six '\n': two around the file, two before the note and two before
    // the final question.
    EXPECT_EQ(CString(u"网页请求上传本机文件:\n") + Text(fs::canonical(drawing)) + u"\n到服务器 127.0.0.1:" +
                  CString::FromUtf8(std::to_string(ftp->Port())) + u" 的 up/2024/a.dwg\n\n注意: 该服务器设为不加密的 FTP (UpDwg.Ini 中 FtpPlain=1), 密码将以明文传送。\n\n是否上传?",
              question);
    EXPECT_TRUE(Uploaded());

    // A remote path that would add lines to the question, or turn it around.
    Host().ClearMessageBoxes();
    Submit(RequestPage(drawing, "up\\a.dwg\n到服务器 www 的 x\xe2\x80\xa8y\xe2\x80\xaegwd.exe"));
    ASSERT_GE(BoxTexts().size(), 1u);
    // The line break, U+2028 and U+202E in the remote path appear as codes, so the question gains
    // no lines and is not reversed.
    EXPECT_NE(-1, BoxTexts()[0].Find(u"up/a.dwg<U+000A>到服务器 www 的 x<U+2028>y<U+202E>gwd.exe\n"));
    int lines = 0;
    const CString shown = BoxTexts()[0];
    for (int i = 0; i < shown.GetLength(); ++i) lines += shown[i] == u'\n' ? 1 : 0;
    EXPECT_EQ(6, lines);  // the question's own line breaks only
}

TEST_F(UploadPageTest, WithoutTheUsersYesNothingIsSent) {
    Open();
    // No answer is scripted, so the box returns its default, No.
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));  // no answer given: No
    EXPECT_EQ(1, Count(u"网页请求上传本机文件"));
    EXPECT_EQ(0, Count(u"提交成功!"));
    EXPECT_FALSE(Connected());
    EXPECT_FALSE(fs::exists(ftpRoot / "up" / "2024" / "a.dwg"));
}

TEST_F(UploadPageTest, WhatIsNoReadableRegularFileIsRefusedBeforeAnyQuestion) {
    fs::create_directories(dir / "本机" / "folder.dwg");
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    // The three local paths are a folder, a missing file and a character device. Each gets one
    // refusal box and no question.
    for (const fs::path& local : {dir / "本机" / "folder.dwg", dir / "本机" / "missing.dwg", fs::path("/dev/zero")}) {
        SCOPED_TRACE(local.string());
        Host().ClearMessageBoxes();
        Submit(RequestPage(local, "up\\x.dwg"));
        ASSERT_EQ(1u, Host().MessageBoxes().size());
        EXPECT_EQ(CString(u"文件不存在或无法读取, 未上传:\n") + Text(local), Host().MessageBoxes()[0].text);
    }
    EXPECT_FALSE(Connected());
}

TEST_F(UploadPageTest, ARefusedLoginReportsTheFileAndTheCodeAndNeverSuccess) {
    WritePassword("not-the-password", fs::perms::owner_read | fs::perms::owner_write);
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));
    const std::vector<CString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0, texts[1].Find(u"上载文件" + Text(drawing) + u"失败 错误码:12015!"));
    EXPECT_EQ(0, Count(u"提交成功!"));
    // Neither box may show the password.
    for (const CString& t : texts) EXPECT_EQ(-1, t.Find(u"not-the-password"));
}

TEST_F(UploadPageTest, APasswordFileOthersCanReadIsNotUsed) {
    // Once group and others can read the file, the password is not used. The box tells the user to
    // chmod 600, and no connection is made.
    WritePassword("up-2024", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read);
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));
    const std::vector<CString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_NE(-1, texts[1].Find(u"chmod 600"));
    EXPECT_FALSE(Connected());
}

TEST_F(UploadPageTest, AHiddenPageTakesItsRequestOnceShownAgain) {
    Open();
    // This responder answers Yes to every box.
    Host().SetMessageBoxResponder([](const qv::MessageBoxRecord&) { return IDYES; });
    page->ShowWindow(SW_HIDE);
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));
    // While the page is hidden, a second of ticks asks nothing.
    Host().AdvanceClock(1000);
    qv::PumpMessages();
    EXPECT_EQ(0, Count(u"网页请求上传本机文件"));
    EXPECT_FALSE(Uploaded());
    // Once the page is shown again, a single tick takes the waiting request.
    page->ShowWindow(SW_SHOW);
    Host().AdvanceClock(100);
    qv::PumpMessages();
    EXPECT_EQ(1, Count(u"网页请求上传本机文件"));
    EXPECT_TRUE(Uploaded());
}

TEST_F(UploadPageTest, TicksDuringTheQuestionDoNothing) {
    Open();
    std::vector<bool> uploading;
    Host().SetMessageBoxResponder([&](const qv::MessageBoxRecord& box) {
        // The first ten characters of the question are enough to pick it out from the success box.
        if (box.text.Left(10) == CString(u"网页请求上传本机文件").Left(10)) {
            // The page's timer keeps ticking inside the message box's loop.
            Host().AdvanceClock(1000);
            uploading.push_back(page->IsUploading() != FALSE);
            return IDYES;
        }
        return IDOK;
    });
    Submit(RequestPage(drawing, "up\\2024\\a.dwg"));
    EXPECT_EQ(std::vector<bool>{true}, uploading);
    EXPECT_EQ(1, Count(u"网页请求上传本机文件"));
    EXPECT_EQ(1, Count(u"提交成功!"));
    EXPECT_TRUE(Uploaded());
}

TEST_F(UploadPageTest, ARequestWithNoPageBeforeItIsTakenOnce) {
    // The request page is the start address itself, so the first tick takes it and later ticks
    // must not take it again.
    WriteSettings(RequestPage(drawing, "up\\2024\\a.dwg").string());
    Answer({{u"网页请求上传本机文件", IDYES}});
    Open();
    Host().AdvanceClock(1000);
    EXPECT_EQ(1, Count(u"网页请求上传本机文件"));
    EXPECT_EQ(1, Count(u"提交成功!"));
}

TEST_F(UploadPageTest, BodyTagsWithAttributesAndOtherPagesAreNoRequest) {
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    // A body tag with attributes stays in the body text, so the first field is not the notice.
    Submit(RequestPage(drawing, "up\\2024\\a.dwg", "<body class=\"upload\">"));
    Host().AdvanceClock(500);
    EXPECT_TRUE(Host().MessageBoxes().empty());
    EXPECT_FALSE(Connected());
}

TEST_F(UploadPageTest, ThePageAddressTakesThePlaceholders) {
    // <%vip%> takes the UserID from the user's ini file and <%language%> takes g_strLanguage.
    // g_strLanguage is put back at the end.
    CIniFile::WriteString(u"common", u"UserID", u"v9", g_strUserIni);
    const CString oldLanguage = g_strLanguage;
    g_strLanguage = u"zh";
    WriteSettings("<%InstallPath%>form.html?vip=<%vip%>&lang=<%language%>");
    Open();
    EXPECT_EQ(g_strAppDir + u"form.html?vip=v9&lang=zh", page->m_browser.GetLocationURL());
    g_strLanguage = oldLanguage;
}

TEST_F(UploadPageTest, WithoutAPageOrAWayToItThePageSaysSoInChinese) {
    const BOOL wasOnline = g_bOnline;
    // A server started and stopped: its port answers no more.
    auto closed = std::make_unique<qvtest::HttpTestServer>([](const qvtest::HttpRequest&) { return qvtest::HttpResponse::Text(200, ""); });
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(closed->Port()) + "/Updwg/upDwg.asp";
    closed.reset();
    const struct {
        std::string settings;
        BOOL online;
        const char16_t* says;
    } cases[] = {
        {"[UpDwg]\nFtpUser=drawings\n", TRUE, u"没有设置上传服务器"},
        {"[UpDwg]\nweb=" + unreachable + "\n", TRUE, u"无法连接上传服务器: http://127.0.0.1:"},
        {"[UpDwg]\nweb=" + unreachable + "\n", FALSE, u"无法连接上传服务器: 互联网没有连接。"},
    };
    for (const auto& c : cases) {
        qvtest::WriteFile(programDir / "UpDwg.Ini", c.settings);
        g_bOnline = c.online;
        Open();
        const CString text = page->m_browser.GetControl()->GetBodyText();
        EXPECT_EQ(0, text.Find(c.says)) << text.ToUtf8();
        // Each case opens a new page, so the one before is destroyed first.
        page->DestroyWindow();
    }
    g_bOnline = wasOnline;
}

TEST_F(UploadPageTest, EscAndEnterDoNotClose) {
    Open();
    page->m_browser.SetFocus();
    user.PressKey(VK_ESCAPE);
    user.PressKey(VK_RETURN);
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
    // The page must still be a window and still be shown after both keys.
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(UploadPageTest, ThroughTheCompanyProxyTheFileArrivesAndEveryRefusalSaysWhy) {
    // proftpd requires TLS; stores into "locked" it refuses. squid is the proxy of everything.
    fs::create_directories(ftpRoot / "locked");
    // The server refuses stores into the "locked" folder.
    qvtest::TlsFtpServerOptions o;
    o.root = ftpRoot;
    o.lockedFolder = "locked";
    qvtest::TlsFtpTestServer ftps(o);
    qvtest::SquidTestProxy proxy(dir.path());
    ASSERT_NE(0, ftps.Port()) << "the test servers are unpacked by scripts/fetch-test-servers";
    ASSERT_NE(0, proxy.Port()) << "the test servers are unpacked by scripts/fetch-test-servers";
    qvtest::ScopedVariable trust("SSL_CERT_FILE", ftps.CaFile().string());
    const std::string address = "http://127.0.0.1:" + std::to_string(proxy.Port());
    qvtest::ScopedVariable all("all_proxy", address), none("no_proxy", ""), noneUpper("NO_PROXY", "");
    qvtest::WriteFile(programDir / "UpDwg.Ini", "[UpDwg]\nweb=<%InstallPath%>form.html\nFtpServer=127.0.0.1:" +
                                                    std::to_string(ftps.Port()) + "\nFtpUser=drawings\n");

    struct Case {
        const char* remote;
        const char16_t* says;  // the box's words after the code
        const char16_t* reply;
    };
    const Case cases[] = {
        {"up\\2024\\a.dwg", nullptr, nullptr},
        {"locked\\a.dwg", u"失败 错误码:12003!\n服务器拒绝接收文件。", u"550 "},
    };
    // The first case must succeed. The second must fail with code 12003, saying the server refused
    // the file, and quote the server's 550 reply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        Host().ClearMessageBoxes();
        Open();
        Answer({{u"网页请求上传本机文件", IDYES}});
        Submit(RequestPage(drawing, c.remote));
        const std::vector<CString> texts = BoxTexts();
        ASSERT_EQ(2u, texts.size());
        if (!c.says) {
            EXPECT_EQ(CString(u"提交成功!"), texts[1]);
            EXPECT_TRUE(Uploaded());
            continue;
        }
        EXPECT_EQ(0, texts[1].Find(u"上载文件" + Text(drawing) + c.says)) << texts[1].ToUtf8();
        EXPECT_NE(-1, texts[1].Find(c.reply)) << texts[1].ToUtf8();
    }
    EXPECT_FALSE(fs::exists(ftpRoot / "locked" / "a.dwg"));
    // The password must not appear in the proxy's access log.
    EXPECT_EQ(std::string::npos, proxy.AccessLog().find("up-2024"));

    // A certificate past its time: the box says so, and the server heard no user name.
    o.expiredCertificate = true;
    qvtest::TlsFtpTestServer expired(o);
    ASSERT_NE(0, expired.Port());
    qvtest::ScopedVariable trustExpired("SSL_CERT_FILE", expired.CaFile().string());
    qvtest::WriteFile(programDir / "UpDwg.Ini", "[UpDwg]\nweb=<%InstallPath%>form.html\nFtpServer=127.0.0.1:" +
                                                    std::to_string(expired.Port()) + "\nFtpUser=drawings\n");
    Host().ClearMessageBoxes();
    Open();
    Answer({{u"网页请求上传本机文件", IDYES}});
    Submit(RequestPage(drawing, "up\\b.dwg"));
    const std::vector<CString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    // The box carries code 12037 and says the certificate has expired, and says that nothing was
    // sent.
    EXPECT_EQ(0, texts[1].Find(u"上载文件" + Text(drawing) + u"失败 错误码:12037!\n服务器的证书已过期")) << texts[1].ToUtf8();
    EXPECT_NE(-1, texts[1].Find(u"未发送"));
    // The expired server's log holds no USER command.
    EXPECT_EQ(std::string::npos, expired.Log().find("USER"));
}

}  // namespace
}  // namespace webtest
