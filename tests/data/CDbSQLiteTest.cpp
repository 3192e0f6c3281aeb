/*
 * Runs CDbSQLite against a real file in a temporary directory. Each test's fixture sends database
 * messages to g_messages as caption|text, opens w.db and creates table t with integer, text and
 * blob columns. The tests then check both what each call returns and which failures reach the
 * message sink, since some failures are only returned.
 */
#include "data/CDbSQLite.h"
#include "data/DbMessage.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

std::vector<CString> g_messages;
// A message without a caption begins with the bar, as in the busy case below.
void Capture(const CString& text, const CString& caption) { g_messages.push_back(caption + u"|" + text); }

class CDbSQLiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        SetDbMessageSink(Capture);
        ASSERT_TRUE(db.Open(CString::FromUtf8((dir / "w.db").string())));
        ASSERT_TRUE(db.ExecuteSql(u"create table t (id integer, name text, data blob)"));
    }
    void TearDown() override { SetDbMessageSink(nullptr); }
    qvtest::TempDir dir;
    CDbSQLite db;
};

TEST_F(CDbSQLiteTest, StatementsBindStepAndRead) {
    CSqlStatement* insert = db.Prepare(u"insert into t values (?, ?, ?)");
    // Bind indexes start at 0. Binding again and running Execute a second time reuses the prepared
    // insert.
    EXPECT_TRUE(insert->BindInt(0, 1));
    EXPECT_TRUE(insert->BindText(1, u"断路器QV"));
    EXPECT_TRUE(insert->BindNull(2));
    EXPECT_TRUE(insert->Execute());
    EXPECT_TRUE(insert->BindInt(0, 2));
    EXPECT_TRUE(insert->BindText(1, u"(NULL)"));
    EXPECT_TRUE(insert->Execute());
    delete insert;
    EXPECT_TRUE(db.ExecuteSql(u"insert into t values (3, NULL, x'00')"));

    CSqlStatement* select = db.Prepare(u"select id, name, data from t order by id");
    // HasRow is already true before the first NextRow, and NextRow then moves onto the row with id
    // 1.
    EXPECT_TRUE(select->HasRow());
    EXPECT_EQ(select->ColumnCount(), 3);
    ASSERT_TRUE(select->NextRow());
    EXPECT_EQ(CString(select->ColumnName(1)), CString(u"name"));
    EXPECT_EQ(CString(select->ColumnText(1)), CString(u"断路器QV"));
    EXPECT_EQ(CString(select->ColumnTypeName(0)), CString(u"INTEGER"));
    ASSERT_TRUE(select->NextRow());
    // The literal text (NULL) reads back as an empty string, the same as the real NULL in row 3.
    EXPECT_EQ(CString(select->ColumnText(1)), CString(u""));
    ASSERT_TRUE(select->NextRow());
    EXPECT_EQ(CString(select->ColumnText(1)), CString(u""));
    EXPECT_EQ(CString(select->ColumnTypeName(2)), CString(u"BLOBL"));
    EXPECT_EQ(select->ColumnInt(0), 3);
    EXPECT_FALSE(select->NextRow());
    delete select;
    // A statement that yields a row counts as a failure for ExecuteSql, yet nothing reaches the
    // sink.
    EXPECT_FALSE(db.ExecuteSql(u"select 1"));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(CDbSQLiteTest, QueriesAndFailures) {
    db.BeginTransaction();
    db.ExecuteSql(u"insert into t (id, name) values (1, 'a')");
    db.ExecuteSql(u"insert into t (id, name) values (2, 'b')");
    db.Commit();
    CUIIValueTable table;
    EXPECT_EQ(db.Query(u"select id, name from t order by id", &table), 2);
    // NAME finds the lower-case column, so Query's field lookup ignores case.
    EXPECT_EQ(table.GetValue(u"NAME", 1), CString(u"b"));
    // Broken SQL returns 0 rows and shows no message.
    EXPECT_EQ(db.Query(u"selec broken", &table), 0);
    EXPECT_TRUE(g_messages.empty());
    CArray<CStringArray> rows;
    EXPECT_TRUE(db.ExecRows(u"select id, name, data from t order by id", rows));
    ASSERT_EQ(rows.GetSize(), 2);
    EXPECT_EQ(rows[1][1], CString(u"b"));
    EXPECT_EQ(rows[1][2], CString(u""));
    EXPECT_FALSE(db.ExecRows(u"select * from missing", rows));
    EXPECT_NE(CString(db.GetErrorMessage()).Find(u"missing"), -1);
    CStringArray names;
    EXPECT_TRUE(db.GetColumnNames(&names, u"t"));
    EXPECT_EQ(names.GetSize(), 3);
    CString v;
    EXPECT_EQ(db.QueryValue(u"select name from t where id = 2", &v), 1);
    EXPECT_EQ(v, CString(u"b"));
    EXPECT_FALSE(db.ExecuteSql(u"insert into missing values (1)"));
    // Only this failure reaches the sink, with the method as caption and the SQLite code as text.
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString(u"CSqlStatement::Execute|SQLITE_MISUSE"));
}

TEST_F(CDbSQLiteTest, LockedDatabaseStopsAtTheFirstBusyStep) {
    db.ExecuteSql(u"insert into t (id) values (1)");
    CDbSQLite other;
    ASSERT_TRUE(other.Open(CString::FromUtf8((dir / "w.db").string())));
    ASSERT_TRUE(other.ExecuteSql(u"begin exclusive"));
    CUIIValueTable table;
    // A second connection holds an exclusive lock, so Query returns 0 at the first busy step and
    // sends one message whose caption is empty.
    EXPECT_EQ(db.Query(u"select id from t", &table), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString(u"|CSqlStatement::NextRow SQLITE_BUSY"));
    other.Rollback();
}

}  // namespace
