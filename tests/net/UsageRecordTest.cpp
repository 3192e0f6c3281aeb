// The usage record against a local web server, on the test clock.
#include "common/CIniFile.h"
#include "common/UsageRecord.h"
#include "platform/base/CTime.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using qvtest::HttpRequest;
using qvtest::HttpResponse;
using qvtest::HttpTestServer;

class UsageRecordTest : public ::testing::Test {
protected:
    // The handler replies with whatever status holds at the time of the request, so a test
    // switches between accepted and refused reports by assigning to it. status is declared before
    // server, so it is initialised before the server can call the handler.
    UsageRecordTest()
        : server([this](const HttpRequest&) { return HttpResponse::Text(status.load(), "ignored reply"); }) {}
    void SetUp() override {
        // A pinned clock makes the stored day a fixed string that LastCall can be compared
        // against.
        qv::SetWallClockOverride(CTime(2026, 3, 5, 12, 0, 0).GetTime());
        // The query uses every placeholder plus "<%Country%>". The expected target shows the
        // record leaves that one unreplaced and percent-encodes it like any other text.
        SetTemplate(server.Url("/rec.asp?app=<%appName%>&v=<%version%>&c=<%country%>&C=<%Country%>&l=<%language%>"
                               "&u=<%vip%>&id=<%ID%>"));
        // A space, non-ASCII text and the '&' and '=' in the user ID check that each substituted
        // value is encoded, so it cannot split the query.
        g_strAppName = u"Quarvelin 型";
        g_strVersion = u"1.10";
        g_strCountry = u"cn";
        g_strLanguage = u"zh";
        g_strUserID = u"a&b=c";
    }
    // Resets the override to 0 so later tests do not inherit the pinned clock.
    void TearDown() override { qv::SetWallClockOverride(0); }
    void SetTemplate(const std::string& url) {
        qvtest::WriteFile(program.ProgramDir() / "Start.ini", "[REGPROV]\nRecord=" + url + "\n");
    }
    // The day stored for an ID under LastCallTime in the user ini; it stays empty while no report
    // has been accepted.
    CString LastCall(const char16_t* id) const { return CIniFile::GetString(u"LastCallTime", id, u"", g_strUserIni); }
    std::size_t Posts() const { return server.Requests().size(); }

    nettest::ProgramFixture program;
    std::atomic<int> status{200};
    HttpTestServer server;
};

TEST_F(UsageRecordTest, OncePerDayPerId) {
    RecordUsage(u"Start");
    ASSERT_EQ(Posts(), 1u);
    const HttpRequest sent = server.Requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "");
    // Values are encoded; "<%Country%>" is not a placeholder of the record.
    EXPECT_EQ(sent.target, "/rec.asp?app=Quarvelin+%E5%9E%8B&v=1.10&c=cn&C=%3C%Country%%3E&l=zh&u=a%26b%3Dc&id=Start");
    EXPECT_EQ(LastCall(u"Start"), CString(u"2026-3-5"));

    // Of these four calls, only the first for 42 and the one for 43 post, taking the count from 1
    // to 3. The repeat of Start and the second 42 on the same day send nothing.
    RecordUsage(u"Start");
    RecordUsageById(42);
    RecordUsageById(42);
    RecordUsageById(43);
    EXPECT_EQ(Posts(), 3u);
    EXPECT_EQ(LastCall(u"42"), CString(u"2026-3-5"));

    // The next day differs from the stored one, so Start posts again and its stored day is
    // overwritten.
    qv::SetWallClockOverride(CTime(2026, 3, 6, 8, 0, 0).GetTime());
    RecordUsage(u"Start");
    EXPECT_EQ(Posts(), 4u);
    EXPECT_EQ(LastCall(u"Start"), CString(u"2026-3-6"));
    // A clock set back to an earlier day sends again: the stored day differs.
    qv::SetWallClockOverride(CTime(2025, 12, 31, 8, 0, 0).GetTime());
    RecordUsage(u"Start");
    EXPECT_EQ(Posts(), 5u);
}

TEST_F(UsageRecordTest, OfflineOrWithoutATemplateNothingIsSentOrStored) {
    // Offline, then online with an empty template: neither call may post or store a day.
    g_bOnline = FALSE;
    RecordUsage(u"Start");
    g_bOnline = TRUE;
    SetTemplate("");
    RecordUsage(u"Start");
    EXPECT_EQ(Posts(), 0u);
    EXPECT_EQ(LastCall(u"Start"), CString());
}

TEST_F(UsageRecordTest, AReportTheServerDidNotTakeIsSentAgain) {
    // A 500 reply must leave no stored day, so the same-day retry with 200 posts a second time and
    // only then stores the day.
    status = 500;
    RecordUsage(u"Start");
    EXPECT_EQ(LastCall(u"Start"), CString());
    status = 200;
    RecordUsage(u"Start");
    EXPECT_EQ(Posts(), 2u);
    EXPECT_EQ(LastCall(u"Start"), CString(u"2026-3-5"));
}

TEST_F(UsageRecordTest, AnUnreachableServerLosesNoDay) {
    int port = 0;
    {
        // The server is destroyed at the end of this block, so its port has no listener and the
        // connection fails.
        HttpTestServer gone([](const HttpRequest&) { return HttpResponse(); });
        port = gone.Port();
    }
    SetTemplate("http://127.0.0.1:" + std::to_string(port) + "/rec");
    RecordUsage(u"Start");
    // The failure leaves the day unstored, so a later call still reports.
    EXPECT_EQ(LastCall(u"Start"), CString());
}

TEST_F(UsageRecordTest, ATemplateWithoutPlaceholdersIsPostedUnchanged) {
    SetTemplate(server.Url("/plain/record.asp?x=1"));
    RecordUsage(u"Start");
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/plain/record.asp?x=1");
}

}  // namespace
