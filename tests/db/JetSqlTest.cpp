/*
 * Checks RewriteJetSql against pairs of Jet text and the SQLite text expected from it. TOP becomes
 * a trailing LIMIT, inside a subquery too, and SELECT INTO becomes CREATE TABLE AS. Left and Left$
 * become jet_left, & becomes || and True and False become -1 and 0, while a bracketed or qualified
 * True or False, and anything inside a literal, are left alone.
 */
#include "platform/db/JetSql.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using qv::db::RewriteJetSql;

// LEFT followed by an opening parenthesis, even after a space, is rewritten, while LEFT JOIN
// stays; a double-quoted string becomes single-quoted, with its inner apostrophe doubled.
TEST(JetSql, RewritesWhereSQLiteDiffers) {
    struct Case {
        const char16_t* jet;
        const char16_t* sqlite;
    } cases[] = {
        {u"select top 1 * from Folder", u"select * from Folder LIMIT 1"},
        {u"SELECT TOP 5 ID FROM Folder ORDER BY NameOrder;", u"SELECT ID FROM Folder ORDER BY NameOrder LIMIT 5;"},
        {u"SELECT DISTINCTROW TOP 2 a FROM t", u"SELECT DISTINCT a FROM t LIMIT 2"},
        {u"select * from t where id in (select top 3 id from u order by x) and y=1",
         u"select * from t where id in (select id from u order by x LIMIT 3) and y=1"},
        {u"select * into NewT from OldT", u"CREATE TABLE NewT AS select * from OldT"},
        {u"select a, b into [New T] from OldT where a = 1", u"CREATE TABLE [New T] AS select a, b from OldT where a = 1"},
        {u"SELECT Left$([Name],4), left (a, 1) FROM t LEFT JOIN u ON 1", u"SELECT jet_left([Name],4), jet_left (a, 1) FROM t LEFT JOIN u ON 1"},
        {u"SELECT a & '-' & b FROM t", u"SELECT a || '-' || b FROM t"},
        {u"SELECT * FROM t WHERE f = True OR g = false", u"SELECT * FROM t WHERE f = -1 OR g = 0"},
        {u"SELECT [True], t.False FROM t", u"SELECT [True], t.False FROM t"},
        {u"SELECT * FROM t WHERE n <> \"Msys\" AND m = \"it's\"", u"SELECT * FROM t WHERE n <> 'Msys' AND m = 'it''s'"},
        // Literals are left alone: a quote doubled inside them stays inside.
        {u"select * from t where a = 'x & y top 1 into'' true'", u"select * from t where a = 'x & y top 1 into'' true'"},
        {u"SELECT a.characteristicValueId\t\tFROM ItemCsticValue AS a", u"SELECT a.characteristicValueId\t\tFROM ItemCsticValue AS a"},
    };
    // The Jet text is printed with any failing case.
    for (const auto& c : cases) EXPECT_EQ(RewriteJetSql(c.jet), CString(c.sqlite)) << CString(c.jet).ToUtf8();
}
