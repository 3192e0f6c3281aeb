/*
 * These tests build a fresh product database in a temporary directory, open it, and add a Kinds
 * table with one column per value type plus two offerItem rows. They then check query results read
 * as text, the query and fill helpers, error text in LastError, batches, table and column changes,
 * recordsets and shared connections. Messages meant for the user go through SetDbMessageSink into
 * g_messages so tests can count them. With a null sink they become message boxes on the headless
 * host. The Access tests open files from the real test data with the cache location pointed at a
 * fresh directory.
 */
#include "data/CADOServer.h"
#include "data/DbMessage.h"
#include "data/ProductSchema.h"
#include "platform/host/HeadlessHost.h"
#include "platform/win/CWinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Shared by every test here. The fixture clears it in SetUp, and tests outside the fixture clear
// it themselves.
std::vector<CString> g_messages;
// Keeps only the message text and drops the caption.
void Capture(const CString& text, const CString&) { g_messages.push_back(text); }

class CADOServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is installed first, and clearing afterwards drops messages left by earlier
        // tests.
        SetDbMessageSink(Capture);
        g_messages.clear();
        CString error;
        ASSERT_TRUE(CreateProductDatabase(U(dir / "Catalog.db"), &error)) << error.ToUtf8();
        ASSERT_TRUE(db.OpenAccessDb(U(dir / "Catalog.db"), u""));
        // One column per type lets ValuesReadAsTheirTexts check each conversion. The second row is
        // mostly NULL.
        ASSERT_TRUE(db.Execute(u"CREATE TABLE Kinds (id INTEGER, flag BIT, price CURRENCY, d DATETIME, dec DECIMAL(10,2), "
                               u"big BIGINT, r DOUBLE, n TEXT, b BYTE)"));
        ASSERT_TRUE(db.Execute(u"INSERT INTO Kinds VALUES (40000, -1, 3.5, '2013-05-07 09:05:03', 2.5, 5000000001, 2.5, '  padded  ', 7)"));
        ASSERT_TRUE(db.Execute(u"INSERT INTO Kinds VALUES (NULL, 0, NULL, NULL, 3.5, -1, NULL, NULL, NULL)"));
        // offerItem comes from the schema CreateProductDatabase makes. Only id and name are set.
        ASSERT_TRUE(db.Execute(u"INSERT INTO offerItem (offerItemId, name) VALUES (1, 'QVB1-63')"));
        ASSERT_TRUE(db.Execute(u"INSERT INTO offerItem (offerItemId, name) VALUES (2, 'QVM3')"));
    }
    void TearDown() override { SetDbMessageSink(nullptr); }
    qvtest::TempDir dir;
    CADOServer db;
};

TEST_F(CADOServerTest, ValuesReadAsTheirTexts) {
    CUIIValueTable t;
    // Query returns the number of rows read.
    ASSERT_EQ(db.Query(u"SELECT * FROM Kinds", t), 2);
    // Each field's expected text for both rows, where NULL reads as empty. -1 in a BIT reads as 1,
    // the hour loses its leading zero, a double shows six decimals, and text is trimmed of
    // surrounding spaces.
    struct Case {
        const char16_t* field;
        const char16_t* row0;
        const char16_t* row1;
    } cases[] = {
        {u"id", u"40000", u""},
        {u"flag", u"1", u"0"},
        {u"price", u"", u""},  // currency has no text
        {u"d", u"2013-05-07 9:05:03", u""},
        {u"dec", u"2", u"4"},  // decimals round half to even
        {u"big", u"705032705", u"-1"},  // the low 32 bits of 5000000001
        {u"r", u"2.500000", u""},
        {u"n", u"padded", u""},
        {u"b", u"", u""},  // bytes have no text
    };
    for (const auto& c : cases) {
        // The field name is printed when a case fails.
        EXPECT_EQ(t.GetValue(c.field, 0), CString(c.row0)) << CString(c.field).ToUtf8();
        EXPECT_EQ(t.GetValue(c.field, 1), CString(c.row1)) << CString(c.field).ToUtf8();
    }
}

TEST_F(CADOServerTest, QueryFamily) {
    CUIIValueTable t;
    // A query with no rows still sets the field count.
    EXPECT_EQ(db.Query(u"SELECT offerItemId, name FROM OfferItem WHERE name = 'nothing'", t), 0);
    EXPECT_EQ(t.GetFieldCount(), 2);
    EXPECT_EQ(db.Query(u"SELECT offerItemId, name FROM offerItem ORDER BY offerItemId", t), 2);
    EXPECT_EQ(db.Query(u"SELECT offerItemId, name FROM offerItem ORDER BY offerItemId", t), 2);
    // Query appends to the table rather than replacing it: 0 + 2 + 2 = 4 rows.
    EXPECT_EQ(t.GetRowCount(), 4);

    CString value = u"unchanged";
    // With no row found, QueryValue returns 0 and leaves the output untouched.
    EXPECT_EQ(db.QueryValue(u"SELECT name FROM offerItem WHERE offerItemId = 9", &value), 0);
    EXPECT_EQ(value, CString(u"unchanged"));
    // Both the column name and the text comparison ignore case here, so 'qvm3' matches QVM3.
    EXPECT_EQ(db.QueryValue(u"SELECT name FROM offerItem WHERE NAME = 'qvm3'", &value), 1);
    EXPECT_EQ(value, CString(u"QVM3"));

    CStringArray values;
    values.Add(u"kept");
    // Appends every field of every row after the existing entry, 1 + 2 rows x 2 fields = 5, and
    // returns the row count.
    EXPECT_EQ(db.QueryValues(u"SELECT offerItemId, name FROM offerItem ORDER BY 1", &values), 2);
    EXPECT_EQ(values.GetSize(), 5);

    std::vector<std::pair<std::string, std::string>> first;
    // No row gives -1 here, unlike QueryValue's 0. On success it returns the field count and fills
    // name-value pairs in column order.
    EXPECT_EQ(db.QueryFirstRow(u"SELECT name FROM offerItem WHERE offerItemId = 9", first), -1);
    EXPECT_EQ(db.QueryFirstRow(u"SELECT offerItemId, name FROM offerItem ORDER BY 1", first), 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], std::make_pair(std::string("name"), std::string("QVB1-63")));

    CMapStringToString map;
    // Maps the first column's text to the second's, keyed by id.
    EXPECT_EQ(db.QueryMap(u"SELECT offerItemId, name FROM offerItem", &map), 2);
    CString name;
    EXPECT_TRUE(map.Lookup(u"2", name));
    EXPECT_EQ(name, CString(u"QVM3"));
    // A single-column query cannot form pairs and returns -1.
    EXPECT_EQ(db.QueryMap(u"SELECT offerItemId FROM offerItem", &map), -1);
    CMapStringToString row;
    // Maps column names to the first row's values.
    EXPECT_EQ(db.QueryFirstRowMap(u"SELECT offerItemId, name FROM offerItem ORDER BY 1", &row), 2);
    EXPECT_TRUE(row.Lookup(u"name", name));
    EXPECT_EQ(name, CString(u"QVB1-63"));
}

// Records every call the fill templates make, so results can be inspected without real windows.
struct FakeList {
    std::vector<CString> strings;
    std::vector<std::pair<int, CString>> columns;
    std::vector<std::tuple<int, int, CString>> cells;
    int AddString(const CString& s) {
        strings.push_back(s);
        return static_cast<int>(strings.size()) - 1;
    }
    int InsertColumn(int i, const CString& name, int, int) {
        columns.emplace_back(i, name);
        return i;
    }
    // Counts only InsertItem calls. SetItemText adds a cell but no item.
    int items = 0;
    int GetItemCount() const { return items; }
    int InsertItem(int i, const CString& text) {
        cells.emplace_back(i, 0, text);
        ++items;
        return i;
    }
    BOOL SetItemText(int i, int sub, const CString& text) {
        cells.emplace_back(i, sub, text);
        return TRUE;
    }
};

TEST_F(CADOServerTest, FillControls) {
    FakeList list;
    // A null list returns -1. The template argument is spelled out because nullptr cannot deduce
    // it.
    EXPECT_EQ(db.FillListBox<FakeList>(u"SELECT 1", nullptr), -1);
    EXPECT_EQ(db.FillListBox(u"SELECT offerItemId, name FROM offerItem ORDER BY 1", &list), 2);
    // Two rows added four strings.
    EXPECT_EQ(list.strings.size(), 4u);
    EXPECT_EQ(db.FillListCtrl(u"SELECT offerItemId, name FROM offerItem ORDER BY 1", &list), 2);
    ASSERT_EQ(list.columns.size(), 2u);
    EXPECT_EQ(list.columns[1].second, CString(u"name"));
    // Each row gives one InsertItem for its first column and one SetItemText for its second, so
    // cells[3] is row 2's name.
    EXPECT_EQ(list.cells.size(), 4u);
    EXPECT_EQ(std::get<2>(list.cells[3]), CString(u"QVM3"));
}

TEST_F(CADOServerTest, ErrorsAreKeptAsText) {
    CUIIValueTable t;
    // A failed query returns -1, and LastError starts with the Error header and the code.
    EXPECT_EQ(db.Query(u"SELECT missingcol FROM offerItem", t), -1);
    EXPECT_EQ(db.LastError.Find(u"Error:\n\tCode = 80040e14\n\tCode meaning = "), 0) << db.LastError.ToUtf8();
    // The SQL line is empty for a failed query. ExecuteBatch fills it in.
    EXPECT_NE(db.LastError.Find(u"\n\tDescription = no such column: missingcol\n\tSQL = \n"), -1) << db.LastError.ToUtf8();
    // Execute returns 0 on failure.
    EXPECT_EQ(db.Execute(u"DELETE FROM NoTable"), 0);
    EXPECT_EQ(db.Query(u"SELECT name FROM offerItem", t), 2);  // success leaves LastError as it was
    EXPECT_NE(db.LastError.Find(u"NoTable"), -1);
    // Errors on an open connection go only to LastError, never to the sink.
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(CADOServerTest, BatchRollsBackAtTheFirstFailure) {
    CStringArray batch;
    batch.Add(u"INSERT INTO offerItem (offerItemId, name) VALUES (3, 'a')");
    // The empty statement in the middle does not count as a failure, as the second run shows.
    batch.Add(u"");
    batch.Add(u"INSERT INTO offerItem (offerItemId, name) VALUES (4, 'b')");
    batch.Add(u"INSERT INTO NoTable VALUES (1)");
    // The fourth statement fails, so the first and third inserts are rolled back and the count
    // stays 2.
    EXPECT_EQ(db.ExecuteBatch(batch), 0);
    EXPECT_NE(db.LastError.Find(u"SQL = INSERT INTO NoTable VALUES (1)\n"), -1) << db.LastError.ToUtf8();
    CString count;
    db.QueryValue(u"SELECT count(*) FROM offerItem", &count);
    EXPECT_EQ(count, CString(u"2"));
    // Without the failing statement the batch commits both inserts: 2 + 2 = 4.
    batch.RemoveAt(3);
    EXPECT_EQ(db.ExecuteBatch(batch), 1);
    db.QueryValue(u"SELECT count(*) FROM offerItem", &count);
    EXPECT_EQ(count, CString(u"4"));
}

TEST_F(CADOServerTest, TablesAndColumns) {
    CArray<CColumnInfo> columns;
    CColumnInfo id;
    id.m_strName = u"ID";
    id.m_strType = u"adInteger";
    id.m_bPrimaryKey = 1;
    CColumnInfo name;
    name.m_strName = u"Title";
    name.m_strType = u"adVarWChar";
    name.m_nLength = 40;
    name.m_bNullable = 1;
    // CreateTable leaves this adDate column out, and GetColumns reads back only two columns.
    CColumnInfo skipped;
    skipped.m_strName = u"When";
    skipped.m_strType = u"adDate";
    columns.Add(id);
    columns.Add(name);
    columns.Add(skipped);
    EXPECT_EQ(db.CreateTable(u"Notes", &columns), TRUE);
    // Table names ignore case, so creating "notes" again fails.
    EXPECT_EQ(db.CreateTable(u"notes", &columns), FALSE);
    EXPECT_TRUE(db.TableExists(u"NOTES", u"TABLE"));

    CArray<CColumnInfo> read;
    EXPECT_EQ(db.GetColumns(u"Notes", &read), 1);
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[0].m_strType, CString(u"adInteger"));
    // adVarWChar reads back as adVarChar with its length of 40 kept.
    EXPECT_EQ(read[1].m_strType, CString(u"adVarChar"));
    EXPECT_EQ(read[1].m_nLength, 40);

    CColumnInfo extra;
    extra.m_strName = u"Remark";
    extra.m_strType = u"adVarChar";
    extra.m_nLength = 20;
    // AddColumn returns 1, and the table now has three columns.
    EXPECT_EQ(db.AddColumn(u"Notes", extra), 1);
    CStringArray names;
    db.GetColumnNames(names, u"Notes");
    EXPECT_EQ(names.GetSize(), 3);

    EXPECT_EQ(db.CopyTable(u"Notes2", u"Notes"), 1);
    // Copying onto an existing name fails, and so does renaming onto one.
    EXPECT_EQ(db.CopyTable(u"Notes2", u"Notes"), FALSE);
    EXPECT_EQ(db.RenameTable(u"Notes2", u"Notes"), FALSE);
    // A name with a space is passed bare to RenameTable and RenameColumn, but in brackets to
    // GetColumnNames and DropTable.
    EXPECT_EQ(db.RenameTable(u"Notes2", u"Old Notes"), 1);
    EXPECT_EQ(db.RenameColumn(u"Old Notes", u"Title", u"Heading"), 1);
    db.GetColumnNames(names, u"[Old Notes]");
    EXPECT_EQ(names[1], CString(u"Heading"));
    EXPECT_EQ(db.DropTable(u"[Old Notes]"), 1);
    EXPECT_EQ(db.DropTable(u"[Old Notes]"), 1);  // whatever the outcome
    EXPECT_FALSE(db.TableExists(u"Old Notes", u"TABLE"));
    EXPECT_EQ(db.CopySqlServerTable(u"db", u"Notes", u"Notes3", TRUE, nullptr), 0);
}

TEST_F(CADOServerTest, ProceduresRecordsetsAndAttachedConnections) {
    ASSERT_TRUE(db.Execute(u"CREATE VIEW Products AS SELECT offerItemId, name FROM offerItem"));
    // A view runs as a procedure. An unknown name returns 0 and is named in LastError.
    EXPECT_EQ(db.ExecuteProcedure(u"Products", _variant_t()), 1);
    EXPECT_EQ(db.ExecuteProcedure(u"NoSuchQuery", _variant_t()), 0);
    EXPECT_NE(db.LastError.Find(u"NoSuchQuery"), -1);

    // Execute on a SELECT returns 1 and keeps the recordset for GetRecordset.
    ASSERT_EQ(db.Execute(u"SELECT name FROM offerItem ORDER BY offerItemId"), 1);
    _RecordsetPtr rs = db.GetRecordset();
    ASSERT_TRUE(rs != nullptr);
    // Column 0 of the first row, in offerItemId order.
    EXPECT_EQ(VariantToText(rs->GetCollect(_variant_t(0L))), CString(u"QVB1-63"));

    CArray<CColumnInfo> columns;
    CColumnInfo a, b;
    a.m_strName = u"Extra1";
    a.m_strType = u"adInteger";
    b.m_strName = u"Extra2";
    b.m_strType = u"adDouble";
    columns.Add(a);
    columns.Add(b);
    ASSERT_EQ(db.AddColumns(u"Kinds", &columns), 1);
    // Dropping Extra1 leaves Extra2 as the last column.
    EXPECT_EQ(db.DropColumn(u"Kinds", u"Extra1"), 1);
    CStringArray names;
    db.GetColumnNames(names, u"Kinds");
    EXPECT_EQ(names[names.GetSize() - 1], CString(u"Extra2"));
    CStringArray tables;
    tables.Add(u"Kinds");
    tables.Add(u"NoSuchTable");
    // Returns 1 even though one of the tables does not exist.
    EXPECT_EQ(db.DropTables(u"ignored", tables), 1);
    EXPECT_FALSE(db.TableExists(u"Kinds", u"TABLE"));
    // The recordsets still open when the table was dropped read on from memory.
    rs->MoveNext();
    EXPECT_EQ(VariantToText(rs->GetCollect(_variant_t(0L))), CString(u"QVM3"));
    rs->MoveNext();
    // Two rows read, so the recordset is now at its end.
    EXPECT_TRUE(rs->GetEndOfFile());

    // Another object takes over this one's connection.
    CADOServer other;
    // The second object takes the same connection, reports Connected as 1 and reads the same data.
    EXPECT_EQ(other.AttachConnection(db.GetConnection()), 1);
    EXPECT_EQ(other.Connected, 1);
    CString name;
    EXPECT_EQ(other.QueryValue(u"select name from offerItem where offerItemId = 2", &name), 1);
    EXPECT_EQ(name, CString(u"QVM3"));
}

TEST(CADOServerLifecycle, NoConnectionAndClose) {
    g_messages.clear();
    SetDbMessageSink(Capture);
    CADOServer db;
    // Without a connection Execute returns 0 and sends exactly one message to the sink.
    EXPECT_EQ(db.Execute(u"DELETE FROM x"), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString(u"数据库没有正常连接..."));
    CStringArray tables;
    EXPECT_EQ(db.ListTables(&tables), -1);
    CUIIValueTable t;
    EXPECT_EQ(db.Query(u"SELECT 1", t), -1);
    // ListTables and Query together add one more message.
    EXPECT_EQ(g_messages.size(), 2u);
    CStringArray batch;
    batch.Add(u"SELECT 1");
    EXPECT_EQ(db.ExecuteBatch(batch), 0);

    // Opening a missing file fails, records the cause in LastError and creates no file.
    EXPECT_EQ(db.OpenAccessDb(u"/no/such/file.mdb", u""), 0);
    EXPECT_EQ(db.Connected, 0);
    EXPECT_NE(db.LastError.Find(u"Could not find file"), -1);
    EXPECT_FALSE(fs::exists("/no/such/file.mdb"));
    EXPECT_EQ(db.Execute(u"DELETE FROM x"), 0);  // a closed connection object: a COM error, no message
    EXPECT_EQ(g_messages.size(), 2u);
    // Close returns 1 even when called a second time.
    EXPECT_EQ(db.Close(), 1);
    EXPECT_EQ(db.Close(), 1);
    SetDbMessageSink(nullptr);
}

TEST(CADOServerAccess, RealAccessFileOpensReadOnly) {
    qvtest::TempDir cache;
    // Points the cache location at a fresh directory for this test only.
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    CADOServer db;
    ASSERT_EQ(db.OpenAccessDb(U(qvtest::RealTestData() / "access" / "ace-types.accdb"), u""), 1);
    CUIIValueTable t;
    ASSERT_EQ(db.Query(u"select top 1 * from Table1 order by E desc", t), 1);
    // A date with no time shows as 0:00:00, and a double with six decimals.
    EXPECT_EQ(t.GetValue(u"g", 0), CString(u"1974-09-21 0:00:00"));
    EXPECT_EQ(t.GetValue(u"I", 0), CString(u"1"));
    EXPECT_EQ(t.GetValue(u"H", 0), CString(u""));
    EXPECT_EQ(t.GetValue(u"F", 0), CString(u"444.555000"));
    // Writes to this file are refused, and LastError says read-only.
    EXPECT_EQ(db.Execute(u"UPDATE Table1 SET A = 'x'"), 0);
    EXPECT_NE(db.LastError.Find(u"read-only"), -1);
    CStringArray tables;
    EXPECT_EQ(db.ListTables(&tables), 4);
}

// An Access file with columns the import cannot read (attachments and multi-value columns) opens
// with those columns empty, and says so once: at the open that imports it. A file without such
// columns says nothing.
TEST(CADOServerAccess, ColumnsTheImportLeavesEmptyAreToldOnceAndOldDatesShowAsDates) {
    qvtest::TempDir cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    SetDbMessageSink(Capture);
    g_messages.clear();
    const fs::path file = qvtest::RealTestData() / "access-more" / "complexDataTestV2007.accdb";
    // The file is opened twice in a fresh cache, yet only one message appears, so only the first
    // open reports it.
    for (int open = 0; open < 2; ++open) {
        CADOServer db;
        ASSERT_EQ(db.OpenAccessDb(U(file), u""), 1) << db.LastError.ToUtf8();
        CUIIValueTable t;
        ASSERT_EQ(db.Query(u"SELECT id, [attach-data], [memo-data] FROM Table1 ORDER BY id", t), 4);
        // Joining the fields with '|' checks three of them in one comparison. The attachment
        // column reads as empty.
        EXPECT_EQ(t.GetValue(u"id", 2) + u"|" + t.GetValue(u"attach-data", 2) + u"|" + t.GetValue(u"memo-data", 2),
                  CString(u"row3||row3-memo"));
    }
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_GE(g_messages[0].Find(U(file)), 0) << g_messages[0].ToUtf8();
    // Dates before 1899-12-30 show as every other date does.
    CADOServer db;
    ASSERT_EQ(db.OpenAccessDb(U(qvtest::RealTestData() / "access-more" / "oldDatesV2007.accdb"), u""), 1);
    CUIIValueTable t;
    ASSERT_EQ(db.Query(u"SELECT DateField FROM Table1 ORDER BY ID DESC", t), 4);
    EXPECT_EQ(t.GetValue(u"DateField", 0), CString(u"1392-01-10 0:00:00"));
    // The second file has no such columns and adds no message.
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_GE(g_messages[0].Find(u"table \"Table1\", column \"attach-data\""), 0) << g_messages[0].ToUtf8();
    SetDbMessageSink(nullptr);
}

TEST(CADOServerLifecycle, WithoutSinkTheMessagesAreMessageBoxes) {
    SetDbMessageSink(nullptr);
    qv::Headless().Reset();
    CADOServer db;
    // Without a sink, the no-connection message becomes a message box captioned with the
    // application name, with MB_OK.
    EXPECT_EQ(db.Execute(u"DELETE FROM x"), 0);
    // ShowDbMessage passes its text and caption straight to the box.
    ShowDbMessage(u"SQLITE_ERROR", u"CSqlStatement::Execute");
    const auto& boxes = qv::Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, CString(u"数据库没有正常连接..."));
    EXPECT_EQ(boxes[0].caption, CString(AfxGetAppName()));
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[1].text, CString(u"SQLITE_ERROR"));
    EXPECT_EQ(boxes[1].caption, CString(u"CSqlStatement::Execute"));
    qv::Headless().Reset();
}

}  // namespace
