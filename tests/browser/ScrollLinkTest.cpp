// The news ticker: its steps on the test clock, what it draws, its click through the desktop
// opener (web links only), and the items of a real "net.ini".
#include "browser/CScrollLink.h"
#include "browser/TickerNews.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "tests/browser/BrowserTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using browsertest::BrowserTest;
using browsertest::NavigationSink;

class ScrollLinkTest : public BrowserTest {
protected:
    // Builds the frame and a 380 by 16 notifying static child with id 317, then subclasses it as
    // the ticker; an ASSERT failing here returns only from this helper, not from the calling test.
    void MakeTicker() {
        ASSERT_TRUE(frame.CreateFrame(CRect(30, 30, 430, 80)));
        HWND h = ::CreateWindowEx(0, u"Static", u"Static", WS_CHILD | WS_VISIBLE | browsertest::kStaticNotify, 2, 10,
                                  380, 16, frame.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<uintptr_t>(317)),
                                  nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ticker = std::make_unique<CScrollLink>();
        ASSERT_TRUE(ticker->SubclassWindow(h));
    }

    NavigationSink frame;
    // Declared after the frame, so the ticker is destroyed first.
    std::unique_ptr<CScrollLink> ticker;
};

TEST_F(ScrollLinkTest, StepIntervalComesFromScrollRate) {
    {
        // Built and read in its own scope before ScrollRate is written, so it sees no setting and
        // gets 3000.
        CScrollLink byDefault;
        EXPECT_EQ(byDefault.GetStepInterval(), 3000u);
    }
    // A ScrollRate of 0.5 gives a step interval of 500.
    SetUserSetting(u"ScrollRate", u"0.5");
    CScrollLink quick;
    EXPECT_EQ(quick.GetStepInterval(), 500u);
}

// The clock advances are cumulative: 2999 shows nothing, the 3000th tick shows item 0, then each
// further 3000 moves one item on and wraps from the last back to 0.
TEST_F(ScrollLinkTest, ShowsEachItemForOneIntervalInTurn) {
    MakeTicker();
    ticker->AddLink(u"第一条", u"https://example.com/1");
    ticker->AddLink(u"第二条", u"");
    ticker->AddLink(u"第三条", u"http://example.com/3");
    ASSERT_TRUE(ticker->StartScrolling(1));
    // Right after starting, no item is shown yet.
    EXPECT_EQ(ticker->GetCurrentItem(), -1);
    const struct {
        unsigned advance;
        int shown;
    } steps[] = {{2999, -1}, {1, 0}, {3000, 1}, {3000, 2}, {3000, 0}};
    for (const auto& s : steps) {
        Host().AdvanceClock(s.advance);
        EXPECT_EQ(ticker->GetCurrentItem(), s.shown);
    }
}

TEST_F(ScrollLinkTest, WithoutItemsNothingStarts) {
    MakeTicker();
    // With an empty list StartScrolling returns false, and even 10000 later no item is shown.
    EXPECT_FALSE(ticker->StartScrolling(1));
    Host().AdvanceClock(10000);
    EXPECT_EQ(ticker->GetCurrentItem(), -1);
}

TEST_F(ScrollLinkTest, LinkedTextIsBlueAndPlainTextBlack) {
    MakeTicker();
    ticker->AddLink(u"新版产品样本已发布", u"https://example.com/news");
    ticker->AddLink(u"系统维护通知", u"");
    ticker->StartScrolling(1);
    // Finds the pixel in the text area whose R + G − B is lowest, with best starting above any
    // reachable value. Pure blue scores −255 and black 0, so a linked stroke wins over a black
    // one.
    auto darkest = [&](COLORREF* out) {
        qv::PumpMessages();
        qv::WindowImage image(ticker->GetSafeHwnd());
        int best = 1000;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 120; ++x) {
                const COLORREF c = image.ClientPixel(x, y);
                // Strokes only: the frame lines at the edges are left out.
                if (x < 2 || y < 2 || y > 13) continue;
                const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c) - 2 * GetBValue(c);
                if (sum < best) {
                    best = sum;
                    *out = c;
                }
            }
    };
    // One interval shows item 0, the linked text.
    Host().AdvanceClock(3000);
    COLORREF c = 0;
    darkest(&c);
    EXPECT_TRUE(browsertest::ColourNear(c, RGB(0, 0, 255), 40));
    // The next interval shows item 1, which has no link.
    Host().AdvanceClock(3000);
    // The shorter second text: what the first left to its right is cleared.
    qv::PumpMessages();
    qv::WindowImage image(ticker->GetSafeHwnd());
    // Columns from item 1's width plus 4 up to item 0's width, on row 8, must be back to the
    // button face colour.
    const int right = ticker->GetItem(1)->m_nWidth + 4;
    for (int x = right; x < ticker->GetItem(0)->m_nWidth; ++x)
        EXPECT_EQ(image.ClientPixel(x, 8), ::GetSysColor(COLOR_BTNFACE)) << x;
    // Somewhere in the area of the plain text there must be at least one pure black pixel.
    bool black = false;
    for (int x = 2; x < right && !black; ++x)
        for (int y = 2; y < 14; ++y)
            if (image.ClientPixel(x, y) == RGB(0, 0, 0)) black = true;
    EXPECT_TRUE(black);
}

// The scheme is matched without regard to case, and a leading blank is accepted. Other schemes,
// bare paths, an empty string and "httpx" are not web links.
TEST_F(ScrollLinkTest, OnlyWebAddressesCountAsLinks) {
    const struct {
        const char16_t* link;
        bool web;
    } cases[] = {
        {u"https://example.com/a", true}, {u"HTTP://Example.com", true}, {u" http://example.com", true},
        {u"file:///etc/passwd", false},   {u"C:\\Windows\\notepad.exe", false}, {u"mailto:a@b.c", false},
        {u"javascript:alert(1)", false},  {u"", false},                          {u"httpx://x", false},
    };
    // On failure the case's link is printed as UTF-8.
    for (const auto& c : cases) EXPECT_EQ(CScrollLink::IsWebLink(c.link), c.web) << CString(c.link).ToUtf8();
}

// An opener that appends each argument it gets to a file.
class ScrollLinkOpenTest : public ScrollLinkTest {
protected:
    // Points QV_OPENER at a shell script that appends its first argument and a newline to
    // opened.txt, so each open can be read back.
    void SetUp() override {
        ScrollLinkTest::SetUp();
        record = dir.path() / "opened.txt";
        const fs::path script = dir.path() / "opener";
        qvtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.string() + "'\n");
        // The script must be executable for the opener to run it.
        fs::permissions(script, fs::perms::owner_all);
        // The previous QV_OPENER is kept so TearDown can put it back, or unset it if there was
        // none.
        if (const char* old = std::getenv("QV_OPENER")) oldOpener = old;
        ::setenv("QV_OPENER", script.c_str(), 1);
    }
    void TearDown() override {
        if (oldOpener) ::setenv("QV_OPENER", oldOpener->c_str(), 1);
        else ::unsetenv("QV_OPENER");
        ScrollLinkTest::TearDown();
    }
    // What the opener wrote once it wrote the line expected last (real time, for the process).
    std::string WaitForLine(const std::string& last) {
        // Polls every 10 ms for up to 3000 rounds, about 30 seconds of real time, because the
        // opener runs in another process.
        for (int i = 0; i < 3000; ++i) {
            std::error_code ec;
            if (fs::exists(record, ec)) {
                std::string text = qvtest::ReadFile(record);
                if (text.find(last + "\n") != std::string::npos) return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // This marker never equals the file text that a passing test expects.
        return "timed out";
    }
    fs::path record;
    std::optional<std::string> oldOpener;
};

// Only the last item is a web link. The result must be exactly its one line, so none of the
// earlier clicks may have written anything.
TEST_F(ScrollLinkOpenTest, ClickOpensTheShownWebLinkAndNothingElse) {
    MakeTicker();
    ticker->AddLink(u"本地文件", u"file:///etc/passwd");
    ticker->AddLink(u"无链接", u"");
    ticker->AddLink(u"程序", u"C:\\Windows\\system32\\cmd.exe");
    ticker->AddLink(u"新闻", u"https://example.com/news?id=3&lang=zh");
    ticker->StartScrolling(1);
    // Before the first step nothing is shown, so nothing opens.
    user.Click(ticker.get());
    // Each round shows the next item, 0 to 2, and clicks it while it is shown.
    for (int i = 0; i < 3; ++i) {
        Host().AdvanceClock(3000);
        user.Click(ticker.get());
    }
    Host().AdvanceClock(3000);
    // The fourth interval reaches the news item.
    ASSERT_EQ(ticker->GetCurrentItem(), 3);
    user.Click(ticker.get());
    EXPECT_EQ(WaitForLine("https://example.com/news?id=3&lang=zh"), "https://example.com/news?id=3&lang=zh\n");
}

class TickerNewsTest : public ScrollLinkTest {
protected:
    // Writes the text to a file in the test folder and returns its path as a CString.
    CString Write(const char* name, const std::string& text) {
        const fs::path p = dir.path() / name;
        qvtest::WriteFile(p, text);
        return CString::FromUtf8(p.string());
    }
};

// Item 2 has a URL but empty text and is dropped. Item 3 has text but no URL and is kept with an
// empty link, so the count is 2.
TEST_F(TickerNewsTest, ItemsComeFromNetIniWithPlaceholdersReplaced) {
    MakeTicker();
    const CString start = Write("Start.ini", "[Update]\r\nUrlMsg=1\r\n");
    const CString net = Write("net.ini",
                              "[Update]\r\nNewInfText1=新版产品样本已发布\r\n"
                              "NewInfUrl1=https://example.com/<%appName%>/<%version%>?c=<%country%>&l=<%language%>&u=<%vip%>\r\n"
                              "NewInfText2=\r\nNewInfUrl2=https://example.com/none\r\n"
                              "NewInfText3=维护通知\r\n");
    // The globals that fill the placeholders are saved and restored around the load. The restore
    // comes before the ASSERTs, so a failure cannot leave them changed.
    const CString savedApp = g_strAppName, savedVersion = g_strVersion, savedCountry = g_strCountry;
    const CString savedLanguage = g_strLanguage, savedUser = g_strUserID;
    g_strAppName = u"Quarvelin";
    g_strVersion = u"3.2";
    g_strCountry = u"CN";
    g_strLanguage = u"zh";
    g_strUserID = u"U42";
    EXPECT_EQ(LoadTickerNews(*ticker, start, net), 2);
    g_strAppName = savedApp;
    g_strVersion = savedVersion;
    g_strCountry = savedCountry;
    g_strLanguage = savedLanguage;
    g_strUserID = savedUser;
    ASSERT_EQ(ticker->GetItemCount(), 2);
    EXPECT_EQ(ticker->GetItem(0)->m_strText, CString(u"新版产品样本已发布"));
    EXPECT_EQ(ticker->GetItem(0)->m_strLink, CString(u"https://example.com/Quarvelin/3.2?c=CN&l=zh&u=U42"));
    EXPECT_EQ(ticker->GetItem(1)->m_strText, CString(u"维护通知"));
    EXPECT_TRUE(ticker->GetItem(1)->m_strLink.IsEmpty());
    // Scrolling has started.
    Host().AdvanceClock(ticker->GetStepInterval());
    EXPECT_EQ(ticker->GetCurrentItem(), 0);
}

// UrlMsg=0, and an empty Start.ini together with a missing net.ini, each load nothing.
TEST_F(TickerNewsTest, UrlMsgZeroOrAMissingNetIniLeavesTheTickerEmpty) {
    MakeTicker();
    const CString net = Write("net.ini", "[Update]\r\nNewInfText1=消息\r\n");
    EXPECT_EQ(LoadTickerNews(*ticker, Write("Start.ini", "[Update]\r\nUrlMsg=0\r\n"), net), 0);
    // The second load uses a path that is never written.
    EXPECT_EQ(LoadTickerNews(*ticker, Write("Start2.ini", ""), CString::FromUtf8((dir.path() / "missing.ini").string())), 0);
    EXPECT_EQ(ticker->GetItemCount(), 0);
    Host().AdvanceClock(10000);
    EXPECT_EQ(ticker->GetCurrentItem(), -1);
}

}  // namespace
