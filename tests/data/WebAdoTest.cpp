// The remote query backend against a server on 127.0.0.1 that speaks the reply format over a
// real SQLite database, so every statement can be checked against running it locally.
#include "data/CADOServer.h"
#include "data/CWebADO.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

namespace {

namespace fs = std::filesystem;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Undoes URL form encoding: '+' becomes a space and %XX becomes the byte with that hex value, so
// "a%27b+c" decodes to "a'b c". A '%' too close to the end to have two characters after it is
// copied as is.
std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') out += ' ';
        else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else out += s[i];
    }
    return out;
}

// The server page: runs the statement on the database and answers in tags, or "<ERR>".
std::string Answer(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string reply;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        reply = std::string("<ERR>") + sqlite3_errmsg(h);
    } else {
        reply = "<ROOT>";
        int row = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Rows are numbered from 0 in the R attribute and each column becomes an element named
            // after it; NULL is written as empty text, and values go in as raw text, so the stored
            // 'a&amp;b' reaches the client unchanged.
            reply += "<ROW R='" + std::to_string(row++) + "'>";
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const std::string name = sqlite3_column_name(st, c);
                const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                reply += "<" + name + ">" + (v ? v : "") + "</" + name + ">";
            }
            reply += "</ROW>";
        }
        // A step that ends with anything but SQLITE_DONE replaces the partial reply with <ERR> and
        // the message, so a run that fails part way never reads as a shorter result.
        reply = rc == SQLITE_DONE ? reply + "</ROOT>" : std::string("<ERR>") + sqlite3_errmsg(h);
    }
    // sqlite3_finalize accepts a null statement, so this line also serves the path where prepare
    // failed.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return reply;
}

// Builds a three-row Folder table in a SQLite file, starts a local HTTP server whose handler
// answers from that file, and writes the Web.ini the client reads to find the server. m_statements
// records each decoded statement the server received, in arrival order.
class WebAdoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = m_dir / "remote.db";
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(m_db.string().c_str(), &h), SQLITE_OK);
        // Row 1 holds CJK text and a literal &amp;, row 2 an apostrophe and an empty Url, row 3 a
        // space and a NULL Url, covering encoding, quoting and null handling.
        sqlite3_exec(h,
                     "CREATE TABLE Folder (ID INTEGER, FolderName TEXT, Url TEXT);"
                     "INSERT INTO Folder VALUES (1, '低压断路器', 'a&amp;b'), (2, 'O''Neil 接触器', ''), (3, 'x y', NULL);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
        // The handler captures this; m_server is declared last, so it is destroyed first and never
        // calls into a half-destroyed fixture.
        m_server = std::make_unique<qvtest::HttpTestServer>([this](const qvtest::HttpRequest& r) { return Serve(r); });
        m_ini = m_dir / "Web.ini";
        // IISFolder becomes the first path segment of each request, which is why Serve only
        // answers under /cat.
        qvtest::WriteFile(m_ini, "[Web]\nIP=127.0.0.1\nPort=" + std::to_string(m_server->Port()) + "\nIISFolder=cat\n");
    }

    qvtest::HttpResponse Serve(const qvtest::HttpRequest& r) {
        const std::string select = "/cat/GetSelData.aspx?strSQL=";
        const std::string fields = "/cat/GetTableField.aspx?i_sTableName=";
        // rfind(prefix, 0) == 0 is a starts-with test. The select page decodes and runs the
        // statement; the field page ignores the table name and always returns the same two-column
        // description.
        if (r.target.rfind(select, 0) == 0) {
            m_statements.push_back(Decode(r.target.substr(select.size())));
            return qvtest::HttpResponse::Text(200, Answer(m_db, m_statements.back()));
        }
        if (r.target.rfind(fields, 0) == 0)
            return qvtest::HttpResponse::Text(
                200, "<ROOT><ROW R='0'><COLUMN_NAME>ID</COLUMN_NAME><DATA_TYPE>NUMBER</DATA_TYPE><DATA_LENGTH>22</DATA_LENGTH>"
                     "<NULLABLE>0</NULLABLE></ROW><ROW R='1'><COLUMN_NAME>FolderName</COLUMN_NAME><DATA_TYPE>VARCHAR2</DATA_TYPE>"
                     "<DATA_LENGTH>50</DATA_LENGTH><NULLABLE>1</NULLABLE></ROW></ROOT>");
        // Any other path gets a 404 with an empty body.
        return qvtest::HttpResponse::Text(404, "");
    }

    qvtest::TempDir m_dir;
    fs::path m_db;
    fs::path m_ini;
    // Every statement the select page received, decoded, so tests can check what actually arrived
    // over the wire.
    std::vector<std::string> m_statements;
    std::unique_ptr<qvtest::HttpTestServer> m_server;
};

TEST(WebAdoReplyTest, ParsesTheTaggedReplyAsWritten) {
    struct Case {
        const char16_t* reply;
        int result;
        int fields;
        const char16_t* firstValue;
    };
    // Each case gives the row count, field count and first value the parser must return: the third
    // row of case two, numbered 3 and holding only A, is not counted; entity text and surrounding
    // spaces are kept as written; an unclosed B is dropped; an empty row still counts as one row
    // with no fields; an <ERR> reply, an empty reply and HTML all give -1.
    const Case cases[] = {
        {u"<ROOT></ROOT>", 0, 0, u""},
        {u"<ROOT><ROW R='0'><A>1</A><B>x</B></ROW><ROW R='1'><A>2</A><B>y</B></ROW><ROW R='3'><A>4</A></ROW></ROOT>", 2, 2, u"1"},
        {u"<ROOT><ROW R='0'><A>&amp; &lt;</A></ROW></root>", 1, 1, u"&amp; &lt;"},
        {u"<ROOT><ROW R='0'><A> spaced </A><B>unclosed</ROW></ROOT>", 1, 1, u" spaced "},
        {u"<ROOT><ROW R='0'></ROW></ROOT>", 1, 0, u""},
        {u"<ERR>ORA-00942: table or view does not exist", -1, 0, u""},
        {u"", -1, 0, u""},
        {u"<html>gateway error</html>", -1, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.reply).ToUtf8());
        // A settings path that does not exist is enough here, since only the given reply text is
        // parsed.
        CWebADO web(u"none.ini");
        CUIIValueTable table;
        EXPECT_EQ(web.ParseReply(c.reply, &table), c.result);
        EXPECT_EQ(table.GetFieldRecord().GetSize(), c.fields);
        if (c.result > 0) {
            EXPECT_EQ(table.GetValueAt(0, 0), c.firstValue);
        }
        // A failed parse leaves the whole reply in ErrorText; a successful one leaves it empty.
        EXPECT_EQ(web.ErrorText, c.result < 0 ? CString(c.reply) : CString());
    }
}

TEST_F(WebAdoTest, StatementsAnswerAsTheyDoLocally) {
    CADOServer local;
    // The local backend opens the same SQLite file from a Jet-style connection string and gives
    // the expected answer for each statement.
    ASSERT_EQ(local.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + U(m_db)), 1);
    // The third statement carries %, +, &, ? and = inside literals, all characters with a meaning
    // in a URL, to check they are encoded on the way out.
    const char16_t* statements[] = {
        u"SELECT ID, FolderName, Url FROM Folder ORDER BY ID",
        u"SELECT FolderName FROM Folder WHERE FolderName = 'O''Neil 接触器'",
        u"SELECT ID FROM Folder WHERE FolderName LIKE '%断路%' AND Url <> '#+&?='",
        u"SELECT ID FROM Folder WHERE ID > 99",
    };
    for (const char16_t* sql : statements) {
        SCOPED_TRACE(CString(sql).ToUtf8());
        CWebADO web(U(m_ini));
        CUIIValueTable remote, mine;
        const int n = web.Query(sql, &remote);
        EXPECT_EQ(n, local.Query(sql, mine));
        EXPECT_EQ(m_statements.back(), CString(sql).ToUtf8());  // arrived whole through the URL
        ASSERT_EQ(remote.GetRowCount(), mine.GetRowCount());
        // Remote values are looked up by the local table's field names, so the comparison holds
        // even if the two tables order their columns differently.
        for (int r = 0; r < mine.GetRowCount(); ++r)
            for (int c = 0; c < mine.GetFieldRecord().GetSize(); ++c)
                EXPECT_EQ(remote.GetValue(mine.GetFieldRecord()[c], r), mine.GetValueAt(r, c));
    }
    CWebADO web(U(m_ini));
    // BaseUrl stays empty until the first request builds it from Web.ini.
    EXPECT_EQ(web.BaseUrl, u"");
    CString value = u"unchanged";
    EXPECT_EQ(web.QueryValue(u"SELECT FolderName FROM Folder WHERE ID = 1", &value), 1);
    EXPECT_EQ(value, u"低压断路器");
    // The scheme is written "Http" and the port always appears, followed by the IIS folder and the
    // select page with its strSQL parameter.
    EXPECT_EQ(web.BaseUrl, u"Http://127.0.0.1:" + CString::FromUtf8(std::to_string(m_server->Port())) + u"/cat/GetSelData.aspx?strSQL=");
    CStringArray values;
    // QueryValues flattens the rows into one array, row by row: two rows of ID and FolderName give
    // four entries, so index 3 is the second row's name.
    EXPECT_EQ(web.QueryValues(u"SELECT ID, FolderName FROM Folder WHERE ID < 3 ORDER BY ID", &values), 2);
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_EQ(values[3], u"O'Neil 接触器");
    // Execute returns 1 on success; reading the row back through the local backend shows the
    // change reached the database.
    EXPECT_EQ(web.Execute(u"UPDATE Folder SET Url = 'new' WHERE ID = 3"), 1);
    EXPECT_EQ(local.QueryValue(u"SELECT Url FROM Folder WHERE ID = 3", &value), 1);
    EXPECT_EQ(value, u"new");
    // A failing statement returns 0 and leaves the server's <ERR> reply in ErrorText.
    EXPECT_EQ(web.Execute(u"UPDATE Nowhere SET x = 1"), 0);
    EXPECT_EQ(web.ErrorText.Left(5), u"<ERR>");
}

// With Mode set to 0 the database object sends each call through the web backend named by
// WebIniPath, and remote errors surface in LastError.
TEST_F(WebAdoTest, TheDatabaseObjectDelegatesInModeZero) {
    CADOServer server;
    server.Mode = 0;
    server.WebIniPath = U(m_ini);
    CUIIValueTable table;
    EXPECT_EQ(server.Query(u"SELECT ID FROM Folder ORDER BY ID", table), 3);
    CString name;
    EXPECT_EQ(server.QueryValue(u"SELECT FolderName FROM Folder WHERE ID = 2", &name), 1);
    EXPECT_EQ(name, u"O'Neil 接触器");
    EXPECT_EQ(server.Execute(u"DELETE FROM Folder WHERE ID = 3"), 1);
    EXPECT_EQ(server.Query(u"SELECT * FROM Missing", table), -1);
    EXPECT_EQ(server.LastError.Left(5), u"<ERR>");

    CArray<CColumnInfo> columns;
    // The column details come from the fixed field-page reply: the second entry is FolderName,
    // VARCHAR2, length 50, nullable.
    EXPECT_EQ(server.GetColumns(u"Folder", &columns), 1);
    ASSERT_EQ(columns.GetSize(), 2);
    EXPECT_EQ(columns[1].m_strName, u"FolderName");
    EXPECT_EQ(columns[1].m_strType, u"VARCHAR2");
    EXPECT_EQ(columns[1].m_nLength, 50);
    EXPECT_EQ(columns[1].m_bNullable, 1);

    // The table list falls back to the Access system table; this server has neither.
    CStringArray tables;
    EXPECT_EQ(server.ListTables(&tables), -1);
    // "SELECT MSysObjects.Name FROM " is 29 characters, so the case-sensitive find must land at
    // 29: the spelling "MsysObjects" must be the table right after FROM, not the one in the select
    // list.
    EXPECT_EQ(m_statements.back().find("MsysObjects"), std::string("SELECT MSysObjects.Name FROM ").size());
}

TEST_F(WebAdoTest, FailuresAreReportedAsFailures) {
    // No settings file: nothing is sent.
    CWebADO nofile(U(m_dir / "absent.ini"));
    CUIIValueTable table;
    EXPECT_EQ(nofile.Query(u"SELECT 1", &table), -1);
    EXPECT_EQ(nofile.Execute(u"DELETE FROM Folder"), 0);
    // An empty m_statements shows neither call reached the server.
    EXPECT_TRUE(m_statements.empty());

    // Without a Port key the requests go to port 80.
    qvtest::WriteFile(m_dir / "noport.ini", "[Web]\nIP=127.0.0.1\nIISFolder=cat\n");
    CWebADO noport(U(m_dir / "noport.ini"));
    ASSERT_TRUE(noport.BuildBaseUrl());
    EXPECT_EQ(noport.BaseUrl, u"Http://127.0.0.1:80/cat/GetSelData.aspx?strSQL=");

    // A server that is not there: no reply at all must not pass for success.
    qvtest::WriteFile(m_dir / "down.ini", "[Web]\nIP=127.0.0.1\nPort=9\nIISFolder=cat\n");
    // Nothing is expected to listen on loopback port 9, so the connection fails and Execute must
    // report 0 with an error text rather than success.
    CADOServer server;
    server.Mode = 0;
    server.WebIniPath = U(m_dir / "down.ini");
    EXPECT_EQ(server.Execute(u"DELETE FROM Folder"), 0);
    EXPECT_FALSE(server.LastError.IsEmpty());
    EXPECT_EQ(server.Query(u"SELECT 1", table), -1);

    // A reply cut short is no result.
    m_server->SetHandler([](const qvtest::HttpRequest&) {
        qvtest::HttpResponse r = qvtest::HttpResponse::Text(200, "<ROOT><ROW R='0'><A>1</A></ROW></ROOT>");
        // The test server drops the connection after 12 bytes, before the reply is complete, and
        // the client must report failure rather than a result.
        r.closeAfterBytes = 12;
        return r;
    });
    CWebADO cut(U(m_ini));
    EXPECT_EQ(cut.Query(u"SELECT 1", &table), -1);
    // Execute reports the same cut reply as failure with 0.
    EXPECT_EQ(cut.Execute(u"SELECT 1"), 0);
}

}  // namespace
