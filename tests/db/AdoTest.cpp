/*
 * Exercises the ADO-style database layer over SQLite through its connection, recordset, field and
 * command objects. The fixture creates a fresh database file for each test and opens it with a
 * provider string. It then declares one column of each type the layer maps and inserts a single
 * row. The tests check the Variant type each column yields and that names and text compare
 * regardless of case. They also cover Jet dialect statements, text functions registered on the
 * connection, kept prepared statements, read batches that hold a read transaction, errors from bad
 * statements and files, and that text reads the same from UTF-8 and UTF-16 files.
 */
#include "platform/db/AdoCommand.h"
#include "platform/db/AdoConnection.h"
#include "platform/db/AdoRecordset.h"
#include "platform/db/DbFile.h"
#include "platform/db/DbSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// Takes the path's narrow form as UTF-8 to build the layer's string.
CString U(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// Opens the file through a Jet provider string with an empty user, an empty password and options
// 0, so the connection comes back open; a failing open raises out of Open itself.
_ConnectionPtr OpenFile(const std::filesystem::path& p) {
    _ConnectionPtr c;
    c.CreateInstance();
    c->Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + U(p) + u";Persist Security Info=False", u"", u"", 0);
    return c;
}

// Runs command text, discarding both the affected-row count (nullptr) and the recordset Execute
// returns.
void Exec(const _ConnectionPtr& c, const char16_t* sql) { c->Execute(sql, nullptr, adCmdText); }

// Each test gets its own temporary folder, a new database file and table Item holding exactly one
// row.
class AdoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs against a missing file.
        ASSERT_TRUE(qv::db::CreateDatabaseFile(U(dir / "t.db")));
        conn = OpenFile(dir / "t.db");
        // The column types match the Variant types checked in the first test; name is NOCASE so
        // that '  aBC  ' in a later WHERE still finds '  Abc  '.
        Exec(conn,
             u"CREATE TABLE Item (id INTEGER, small SMALLINT, big BIGINT, b BYTE, yes BIT, price CURRENCY, "
             u"d DATETIME, dec DECIMAL(10,2), r DOUBLE, s SINGLE, name VARCHAR(50) COLLATE NOCASE, memo LONGTEXT)");
        // 40000 does not fit in 16 bits and 5000000000 does not fit in 32, so a narrowed read
        // would show; -1 is the Jet value for a true BIT; the spaces around Abc show that text is
        // not trimmed; memo stays NULL.
        Exec(conn,
             u"INSERT INTO Item VALUES (40000, 7, 5000000000, 2, -1, 3.5, '2013-05-07 09:05:03', 12.50, 2.5, 1.25, "
             u"'  Abc  ', NULL)");
    }
    // conn is declared after dir, so it is released before dir is destroyed.
    qvtest::TempDir dir;
    _ConnectionPtr conn;
};

// A field's Variant type comes from the column's declared type, not from the value SQLite stores.
TEST_F(AdoTest, ValuesFollowTheDeclaredTypes) {
    _RecordsetPtr rs;
    rs.CreateInstance();
    // The lower-case table name still opens Item.
    rs->Open(u"SELECT * FROM item", conn, adOpenDynamic, adLockReadOnly, adCmdUnspecified);
    ASSERT_FALSE(rs->GetEndOfFile());
    // Looks the field up by name on the current row at each call.
    auto v = [&](const char16_t* name) { return rs->GetFields()->GetItem(_variant_t(name))->GetValue(); };
    EXPECT_EQ(v(u"id").vt, VT_I4);
    EXPECT_EQ(v(u"id").lVal, 40000);
    EXPECT_EQ(v(u"small").vt, VT_I2);
    EXPECT_EQ(v(u"big").vt, VT_I8);
    EXPECT_EQ(v(u"big").llVal, 5000000000LL);
    EXPECT_EQ(v(u"b").vt, VT_UI1);
    EXPECT_EQ(v(u"yes").vt, VT_BOOL);
    EXPECT_EQ(v(u"yes").boolVal, VARIANT_TRUE);
    EXPECT_EQ(v(u"price").vt, VT_CY);
    // CY is fixed point scaled by 10000, so 3.5 reads as 35000.
    EXPECT_EQ(v(u"price").cyVal.int64, 35000);
    EXPECT_EQ(v(u"dec").vt, VT_DECIMAL);
    EXPECT_EQ(DecimalToInt64(v(u"dec").decVal), 12);  // 12.5 rounds to the even 12
    EXPECT_EQ(v(u"r").vt, VT_R8);
    EXPECT_EQ(v(u"s").vt, VT_R4);
    EXPECT_EQ(v(u"name").vt, VT_BSTR);
    EXPECT_EQ(v(u"name").bstrVal, CString(u"  Abc  "));
    EXPECT_EQ(v(u"memo").vt, VT_NULL);
    // The DATETIME text must come back as a VT_DATE whose calendar parts match the stored text
    // field by field.
    _variant_t d = v(u"d");
    ASSERT_EQ(d.vt, VT_DATE);
    SYSTEMTIME st;
    ASSERT_TRUE(VariantTimeToSystemTime(d.date, &st));
    EXPECT_EQ(st.wYear, 2013);
    EXPECT_EQ(st.wMonth, 5);
    EXPECT_EQ(st.wDay, 7);
    EXPECT_EQ(st.wHour, 9);
    EXPECT_EQ(st.wMinute, 5);
    EXPECT_EQ(st.wSecond, 3);
    // The twelve columns declared in SetUp, in declaration order.
    EXPECT_EQ(rs->GetFields()->GetCount(), 12);
    // Index 10 counts from zero, so it names the eleventh column; VARCHAR(50) reports as a
    // wide-character type with its declared size of 50.
    EXPECT_EQ(rs->GetFields()->GetItem(_variant_t(10L))->GetName(), CString(u"name"));
    EXPECT_EQ(rs->GetFields()->GetItem(_variant_t(10L))->GetType(), adVarWChar);
    EXPECT_EQ(rs->GetFields()->GetItem(_variant_t(10L))->GetDefinedSize(), 50);
    // Past the single row the recordset is at end of file, and reading a value there throws
    // instead of returning an empty Variant.
    rs->MoveNext();
    EXPECT_TRUE(rs->GetEndOfFile());
    EXPECT_THROW(rs->GetFields()->GetItem(_variant_t(0L))->GetValue(), _com_error);
}

// Jet syntax (TOP, & for joining text, True, Left$, double-quoted strings) runs unchanged, and the
// alias n is found when asked for as "N".
TEST_F(AdoTest, NamesAndTextIgnoreCaseAndJetStatementsRun) {
    _RecordsetPtr rs = conn->Execute(u"select top 1 Name & '!' AS n, count(*) AS c from ITEM where NAME = '  aBC  ' and yes = True",
                                     nullptr, adCmdText);
    ASSERT_FALSE(rs->GetEndOfFile());
    EXPECT_EQ(rs->GetCollect(_variant_t(u"N")).bstrVal, CString(u"  Abc  !"));
    EXPECT_EQ(rs->GetCollect(_variant_t(u"c")).vt, VT_I4);
    // Asks the Jet system catalog for user tables (Type 1, not starting with ~ or Msys); the only
    // user table is Item.
    rs = conn->Execute(
        u"SELECT MSysObjects.Name FROM MsysObjects WHERE (Left([Name],1)<>\"~\") AND (Left$([Name],4) <> \"Msys\") "
        u"AND (MSysObjects.Type)=1 ORDER BY MSysObjects.Name",
        nullptr, adCmdText);
    ASSERT_FALSE(rs->GetEndOfFile());
    EXPECT_EQ(rs->GetCollect(_variant_t(0L)).bstrVal, CString(u"Item"));
}

// Reverses the UTF-16 code units; Bracketed wraps the text in square brackets.
CString Reversed(const CString& text) { return CString(std::u16string(text.str().rbegin(), text.str().rend())); }
CString Bracketed(const CString& text) { return u"[" + text + u"]"; }

// '额定电流' reversed is '流电定额', which contains '流电', so only row 2 matches; '  Abc  ' reversed does
// not.
TEST_F(AdoTest, TextFunctionsOfTheConnectionAnswerInStatements) {
    Exec(conn, u"INSERT INTO Item (id, name) VALUES (2, '额定电流')");
    conn->CreateTextFunction("Decoded", &Reversed);
    _RecordsetPtr rs = conn->Execute(u"select id from Item where Decoded(name) like '%流电%' ESCAPE '\\'", nullptr, adCmdText);
    ASSERT_FALSE(rs->GetEndOfFile());
    EXPECT_EQ(rs->GetCollect(_variant_t(0L)).lVal, 2);
    // The SetUp row's memo is NULL, and the function's result for it must be NULL too, not empty
    // text.
    rs = conn->Execute(u"select Decoded(memo) from Item where id = 40000", nullptr, adCmdText);
    EXPECT_EQ(VT_NULL, rs->GetCollect(_variant_t(0L)).vt) << "NULL stays NULL";
    // A later function of the same name replaces the first.
    conn->CreateTextFunction("Decoded", &Bracketed);
    rs = conn->Execute(u"select Decoded(name) from Item where id = 2", nullptr, adCmdText);
    EXPECT_EQ(CString(u"[额定电流]"), rs->GetCollect(_variant_t(0L)).bstrVal);
    // A connection that was never opened refuses to register a function.
    _ConnectionPtr closed;
    closed.CreateInstance();
    EXPECT_THROW(closed->CreateTextFunction("Decoded", &Reversed), _com_error);
}

// A search asks for its function each time: the same function again leaves the prepared
// statements alone (registering would expire every one, to be prepared again at its next run).
TEST_F(AdoTest, TheSameTextFunctionAgainKeepsThePreparedStatements) {
    Exec(conn, u"INSERT INTO Item (id, name) VALUES (2, '额定电流')");
    // The raw SQLite handle behind the connection, used to inspect its statements.
    sqlite3* db = conn->Session()->db;
    // Adds up the re-prepare counters of every statement still alive on the handle; a kept
    // statement that was expired and prepared again counts at least one.
    const auto reprepared = [db] {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            n += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
        return n;
    };
    // Returns the id of the first matching row, or -1 when nothing matches.
    const auto found = [this] {
        _RecordsetPtr rs = conn->Execute(u"select id from Item where Decoded(name) like '%流电%'", nullptr, adCmdText);
        return rs->GetEndOfFile() ? -1L : rs->GetCollect(_variant_t(0L)).lVal;
    };
    conn->CreateTextFunction("Decoded", &Reversed);
    EXPECT_EQ(found(), 2);
    // Registers the same function pointer again before each search, the way a search does.
    for (int search = 0; search < 3; ++search) {
        conn->CreateTextFunction("Decoded", &Reversed);
        EXPECT_EQ(found(), 2);
    }
    // Zero means no kept statement was expired by the repeated registrations.
    EXPECT_EQ(reprepared(), 0);
    // Another function under the name (in any case) still replaces it.
    conn->CreateTextFunction("DECODED", &Bracketed);
    EXPECT_EQ(found(), -1);
}

TEST_F(AdoTest, SchemaCommandAndTransactions) {
    // Item is the only user table, so it is the first row of the table schema.
    _RecordsetPtr schema = conn->OpenSchema(adSchemaTables);
    ASSERT_FALSE(schema->GetEndOfFile());
    EXPECT_EQ(schema->GetCollect(_variant_t(u"TABLE_NAME")).bstrVal, CString(u"Item"));

    // An UPDATE run through a command returns a closed recordset; the Variant gets 1 because Item
    // holds one row.
    _CommandPtr cmd;
    cmd.CreateInstance();
    cmd->PutRefActiveConnection(conn);
    cmd->PutCommandText(u"UPDATE Item SET small = 8");
    cmd->PutCommandType(adCmdText);
    _variant_t affected;
    _RecordsetPtr none = cmd->Execute(&affected, nullptr, adCmdUnknown);
    EXPECT_EQ(none->GetState(), adStateClosed);
    EXPECT_EQ(affected.lVal, 1);

    // The DELETE is rolled back, so the count returns to the single SetUp row.
    conn->BeginTrans();
    Exec(conn, u"DELETE FROM Item");
    conn->RollbackTrans();
    _RecordsetPtr rs = conn->Execute(u"SELECT count(*) FROM Item", nullptr, adCmdText);
    EXPECT_EQ(rs->GetCollect(_variant_t(0L)).lVal, 1);
}

// A statement run again is prepared once and kept; two recordsets of the same text at once
// still read on their own, and a kept statement follows a change of the table.
TEST_F(AdoTest, RepeatedStatementsReadAsIfPreparedAnew) {
    // The SetUp row has id 40000, so only these two rows pass id < 10.
    Exec(conn, u"INSERT INTO Item (id, name) VALUES (1, 'one')");
    Exec(conn, u"INSERT INTO Item (id, name) VALUES (2, 'two')");
    const char16_t* sql = u"SELECT id FROM Item WHERE id < 10 ORDER BY id";
    for (int round = 0; round < 3; ++round) {
        // a and b are open on the same text at once; b must still start at the first row after a
        // has moved on.
        _RecordsetPtr a = conn->Execute(sql, nullptr, adCmdText);
        _RecordsetPtr b = conn->Execute(sql, nullptr, adCmdText);
        ASSERT_FALSE(a->GetEndOfFile());
        EXPECT_EQ(a->GetCollect(_variant_t(0L)).lVal, 1);
        a->MoveNext();
        EXPECT_EQ(a->GetCollect(_variant_t(0L)).lVal, 2);
        EXPECT_EQ(b->GetCollect(_variant_t(0L)).lVal, 1) << round;
        // a is closed before b finishes, and b must still read both rows and then reach end of
        // file; the later rounds run the kept statement.
        a->Close();
        b->MoveNext();
        b->MoveNext();
        EXPECT_TRUE(b->GetEndOfFile());
    }
    // The same text run before and after the ALTER must report the added column, so a kept
    // statement is not reused with the old column list.
    _RecordsetPtr before = conn->Execute(u"SELECT * FROM Item", nullptr, adCmdText);
    const long columns = before->GetFields()->GetCount();
    before->Close();
    Exec(conn, u"ALTER TABLE Item ADD extra INTEGER");
    _RecordsetPtr after = conn->Execute(u"SELECT * FROM Item", nullptr, adCmdText);
    EXPECT_EQ(after->GetFields()->GetCount(), columns + 1);
}

// The reads of a batch share one read transaction: another writer waits until the outermost
// batch ends. A write or a transaction of the connection's own inside the batch ends the read
// transaction first and lasts.
TEST_F(AdoTest, ReadBatchesHoldOneReadTransaction) {
    // A second, plain SQLite connection to the same file; a busy timeout of 0 makes a blocked
    // write fail at once instead of waiting.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "t.db").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(other, 0);
    auto otherWrites = [other] { return sqlite3_exec(other, "UPDATE Item SET small = small + 1", nullptr, nullptr, nullptr) == SQLITE_OK; };
    auto count = [this] {
        _RecordsetPtr rs = conn->Execute(u"SELECT count(*) FROM Item", nullptr, adCmdText);
        return rs->GetCollect(_variant_t(0L)).lVal;
    };

    // Nested twice: the read transaction lasts until the outer EndReadBatch, so the other
    // connection's write fails after the inner end as well.
    conn->BeginReadBatch();
    conn->BeginReadBatch();
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(otherWrites());
    conn->EndReadBatch();
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(otherWrites());
    conn->EndReadBatch();
    EXPECT_TRUE(otherWrites());

    // The INSERT from conn ends the read transaction and stays; the DELETE is rolled back, leaving
    // the SetUp row plus id 5, a count of 2.
    conn->BeginReadBatch();
    EXPECT_EQ(count(), 1);
    Exec(conn, u"INSERT INTO Item (id) VALUES (5)");
    conn->BeginTrans();
    Exec(conn, u"DELETE FROM Item");
    conn->RollbackTrans();
    EXPECT_EQ(count(), 2);
    conn->EndReadBatch();
    conn->EndReadBatch();  // unmatched: nothing
    EXPECT_TRUE(otherWrites());
    sqlite3_stmt* stmt = nullptr;
    // The other connection also counts 2, so the insert made inside the batch was committed.
    sqlite3_prepare_v2(other, "SELECT count(*) FROM Item", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
    sqlite3_finalize(stmt);
    sqlite3_close(other);
}

// Each bad statement throws with DB_E_ERRORSINCOMMAND and a non-empty description, and nothing
// runs: the DELETE after the semicolon must leave the count at 1.
TEST_F(AdoTest, BadStatementsRaiseWithoutRunningAnything) {
    struct Case {
        const char16_t* sql;
        HRESULT hr;
    } cases[] = {
        {u"SELEC * FROM Item", DB_E_ERRORSINCOMMAND},
        {u"SELECT * FROM NoSuchTable", DB_E_ERRORSINCOMMAND},
        {u"SELECT nosuchcolumn FROM Item", DB_E_ERRORSINCOMMAND},
        {u"", DB_E_ERRORSINCOMMAND},
        {u"SELECT * FROM Item WHERE name = 'x'; DELETE FROM Item", DB_E_ERRORSINCOMMAND},
    };
    // Execute returning normally counts as a failure for that case.
    for (const auto& c : cases) {
        try {
            conn->Execute(c.sql, nullptr, adCmdText);
            ADD_FAILURE() << CString(c.sql).ToUtf8();
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Error(), c.hr) << CString(c.sql).ToUtf8();
            EXPECT_FALSE(e.Description().IsEmpty());
        }
    }
    _RecordsetPtr rs = conn->Execute(u"SELECT count(*) FROM Item", nullptr, adCmdText);
    EXPECT_EQ(rs->GetCollect(_variant_t(0L)).lVal, 1);
}

// Texts read the same from a UTF-8 and a UTF-16 file: ASCII, other text, numbers in a text
// column, empty and NULL; invalid UTF-8 bytes and a BLOB read as they did before.
TEST(AdoText, UTF8AndUTF16FilesReadTheSameTexts) {
    qvtest::TempDir dir;
    std::vector<std::vector<CString>> read;
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        const std::filesystem::path file = dir / (std::string(encoding) + ".db");
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        const std::string setup = std::string("PRAGMA encoding = '") + encoding +
                                  "'; CREATE TABLE t (n INTEGER, v VARCHAR(20)); "
                                  "INSERT INTO t VALUES (1, 'plain ascii'), (2, '中文 mixed'), (3, CAST(x'61FF62' AS TEXT)), "
                                  "(4, 42), (5, x'41004200'), (6, ''), (7, NULL);";
        ASSERT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        _ConnectionPtr c = OpenFile(file);
        _RecordsetPtr rs = c->Execute(u"SELECT v FROM t ORDER BY n", nullptr, adCmdText);
        std::vector<CString> texts;
        for (; !rs->GetEndOfFile(); rs->MoveNext()) {
            const _variant_t v = rs->GetFields()->GetItem(_variant_t(0L))->GetValue();
            // NULL is recorded as a marker so it stays distinct from the empty text in row 6.
            texts.push_back(v.vt == VT_BSTR ? v.bstrVal : CString(u"<null>"));
        }
        read.push_back(texts);
    }
    ASSERT_EQ(read[0].size(), 7u);
    EXPECT_EQ(read[0][0], u"plain ascii");
    EXPECT_EQ(read[0][1], u"中文 mixed");
    EXPECT_EQ(read[0][3], u"42");
    EXPECT_EQ(read[0][5], u"");
    EXPECT_EQ(read[0][6], u"<null>");
    // A BLOB's bytes read as the engine converts them, as they always have.
    EXPECT_EQ(read[0][4], CString(std::u16string(u"A\0B\0", 4)));
    EXPECT_EQ(read[1][4], u"AB");
    // The same texts from both files where the files hold the same text.
    for (size_t i : {0u, 1u, 3u, 5u, 6u}) EXPECT_EQ(read[0][i], read[1][i]) << i;
}

// UTF-8 texts that the layer widens itself read exactly as the engine converts them, whatever the
// bytes; the field's text read into a string of the caller's is the text GetValue gives.
TEST(AdoText, TextsWidenedHereReadAsTheEngineConvertsThem) {
    qvtest::TempDir dir;
    const std::filesystem::path file = dir / "t.db";
    // Each entry is a hex literal cast to TEXT and stored as row n, with n counted from 0.
    const char* bytes[] = {
        "41", "",                                  // ASCII, empty
        "C3A9", "E4B8ADE69687", "E282AC",          // two and three bytes
        "F09F9880", "F48FBFBF", "EFBFBD",          // four bytes (a pair), the last character, U+FFFD
        "610062",                                  // a NUL inside
        "C0AF", "E080AF", "F08282AC",              // overlong
        "EDA080", "EDBFBF",                        // surrogates
        "EFBFBE", "EFBFBF",                        // U+FFFE, U+FFFF
        "F4908080", "F8888080", "FF",              // beyond U+10FFFF, no such lead
        "80", "E4B8", "C2", "E4B841", "E4ADB8AD",  // a lone continuation, cut short, one too many
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // w has no declared type, so the values in the later rows keep their own storage class.
    std::string sql = "CREATE TABLE t (n INTEGER, v VARCHAR(20), w); INSERT INTO t VALUES ";
    for (size_t n = 0; n < std::size(bytes); ++n)
        sql += (n ? ", (" : "(") + std::to_string(n) + ", CAST(x'" + bytes[n] + "' AS TEXT), NULL)";
    // The rows numbered 100 and up sort after the byte rows and hold integers, a NULL, a real and
    // padded text for the ReadText checks.
    sql += ", (100, 12, -2147483648), (101, NULL, 5000000000), (102, 'x', 2.5), (103, 'y', '  padded  ');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The engine's own UTF-16 of each text, read bare.
    std::vector<std::u16string> engine;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM t WHERE n < 100 ORDER BY n", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        engine.emplace_back(static_cast<const char16_t*>(sqlite3_column_text16(stmt, 0)), sqlite3_column_bytes16(stmt, 0) / 2);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_EQ(engine.size(), std::size(bytes));

    _ConnectionPtr c = OpenFile(file);
    _RecordsetPtr rs = c->Execute(u"SELECT v, w FROM t ORDER BY n", nullptr, adCmdText);
    // reused gets room for 64 units up front, and its buffer address is kept to check afterwards
    // that ReadText refills that buffer.
    CString reused;
    reused.Preallocate(64);
    const char16_t* storage = reused.GetString();
    size_t row = 0;
    for (; !rs->GetEndOfFile(); rs->MoveNext(), ++row) {
        const Field v = rs->GetFields()->GetItem(_variant_t(0L));
        const _variant_t value = v->GetValue();
        if (row < engine.size()) {
            ASSERT_EQ(value.vt, VT_BSTR) << row;
            EXPECT_EQ(value.bstrVal.str(), engine[row]) << "bytes " << bytes[row];
            ASSERT_TRUE(v->ReadText(reused)) << row;
            EXPECT_EQ(reused.str(), engine[row]) << "bytes " << bytes[row];
        }
    }
    // One row per byte entry plus the four rows numbered 100 and up.
    ASSERT_EQ(row, engine.size() + 4);
    // Row after row, the caller's string kept its room.
    EXPECT_EQ(reused.GetString(), storage);

    // Integers in 32 bits as their digits, NULL as empty; other values are left to GetValue.
    rs = c->Execute(u"SELECT v, w FROM t WHERE n >= 100 ORDER BY n", nullptr, adCmdText);
    // Whether ReadText returns true, and the text the string holds afterwards.
    struct Expect {
        bool textRead;
        const char16_t* text;
    };
    // One pair per row, for v and w: 32-bit integers (down to -2147483648) give their digits, NULL
    // gives empty, while 5000000000 and 2.5 give false and leave the string unchanged.
    const Expect expected[][2] = {
        {{true, u"12"}, {true, u"-2147483648"}},
        {{true, u""}, {false, u"untouched"}},
        {{true, u"x"}, {false, u"untouched"}},
        {{true, u"y"}, {true, u"  padded  "}},
    };
    for (const auto& cells : expected) {
        ASSERT_FALSE(rs->GetEndOfFile());
        for (long i = 0; i < 2; ++i) {
            // Reset before each cell, so a false return shows the string was not touched.
            CString text = u"untouched";
            EXPECT_EQ(rs->GetFields()->GetItem(_variant_t(i))->ReadText(text), cells[i].textRead) << CString(cells[i].text).ToUtf8();
            EXPECT_EQ(text, cells[i].text);
        }
        rs->MoveNext();
    }
}

TEST(AdoOpen, BadFilesRaiseAndAreNotWritten) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "text.mdb", "this is no database at all, only some text in a file");
    qvtest::WriteFile(dir / "empty.db", "");
    // A SQLite header followed by nothing: a file cut off after its first bytes.
    std::string cut("SQLite format 3\0\x10\0\x01\x01\0\x40\x20\x20", 24);
    cut.resize(100, '\0');
    qvtest::WriteFile(dir / "cut.db", cut);
    const char* names[] = {"missing.mdb", "text.mdb", "empty.db", "cut.db"};
    for (const char* name : names) {
        _ConnectionPtr c;
        c.CreateInstance();
        const std::string before = std::filesystem::exists(dir / name) ? qvtest::ReadFile(dir / name) : "<none>";
        EXPECT_THROW(c->Open(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + U(dir / name), u"", u"", 0), _com_error) << name;
        EXPECT_EQ(c->GetState(), adStateClosed);
        const std::string after = std::filesystem::exists(dir / name) ? qvtest::ReadFile(dir / name) : "<none>";
        EXPECT_EQ(before, after) << name;
    }
    // A connection that was never opened cannot execute.
    _ConnectionPtr c;
    c.CreateInstance();
    EXPECT_THROW(c->Execute(u"SELECT 1", nullptr, adCmdText), _com_error);
    try {
        // A server provider string is refused with REGDB_E_CLASSNOTREG and its standard message.
        c->Open(u"Provider=SQLOLEDB.1;SERVER=x;DATABASE=y;UID=u; PWD=p", u"", u"", 0);
        ADD_FAILURE();
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.ErrorMessage(), CString(u"Class not registered"));
    }
}

// Opening a missing file throws in the test above, so a successful open here means each string
// found the existing file.
TEST(AdoOpen, EveryProviderStringOpensTheFileAndWindowsPathsResolve) {
    qvtest::TempDir dir;
    std::filesystem::create_directories(dir / "Data");
    ASSERT_TRUE(qv::db::CreateDatabaseFile(U(dir / "Data" / "Cat.db")));
    // The file is Data/Cat.db, so this path needs backslashes read as separators and names matched
    // regardless of case.
    CString winPath = U(dir.path()) + u"\\DATA\\cat.DB";
    const CString strings[] = {
        u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + winPath + u";Persist Security Info=False;Jet OLEDB:Database Password=x",
        u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + winPath + u";UID=sa;PWD=x",
        u"DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=" + winPath + u";UID=sa;PWD=",
        u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + winPath + u";Jet OLEDB:Database Password=",
    };
    for (const CString& s : strings) {
        _ConnectionPtr c;
        c.CreateInstance();
        EXPECT_NO_THROW(c->Open(s, u"", u"", 0)) << s.ToUtf8();
        EXPECT_EQ(c->GetState(), adStateOpen);
    }
}

}  // namespace
