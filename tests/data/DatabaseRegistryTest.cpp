/*
 * Exercises the path-keyed database registry with real files. OpenDatabase accepts only an
 * existing .mdb and registers one CADOServer per path, whatever password later opens pass.
 * GetDatabase returns that same object, and CloseDatabase and CloseAllDatabases remove entries
 * from g_mapDatabases.
 */
#include "data/DatabaseRegistry.h"
#include "data/ProductSchema.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

CString U(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

TEST(DatabaseRegistry, OpensEachFileOnce) {
    qvtest::TempDir dir;
    ASSERT_TRUE(CreateProductDatabase(U(dir / "a.mdb"), nullptr));
    ASSERT_TRUE(CreateProductDatabase(U(dir / "b.accdb"), nullptr));
    qvtest::WriteFile(dir / "c.txt", "text");
    EXPECT_FALSE(OpenDatabase(U(dir / "missing.mdb"), u""));
    EXPECT_FALSE(OpenDatabase(U(dir / "b.accdb"), u""));
    EXPECT_FALSE(OpenDatabase(U(dir / "c.txt"), u""));
    EXPECT_TRUE(OpenDatabase(U(dir / "a.mdb"), u"pw"));
    CADOServer* first = GetDatabase(U(dir / "a.mdb"), u"");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(OpenDatabase(U(dir / "a.mdb"), u"other"));
    EXPECT_EQ(GetDatabase(U(dir / "a.mdb"), u""), first);
    EXPECT_EQ(g_mapDatabases.GetCount(), 1);
    CUIIValueTable t;
    // A freshly created product database has an empty Folder table.
    EXPECT_EQ(first->Query(u"select * from Folder", t), 0);
    EXPECT_EQ(CloseDatabase(U(dir / "a.mdb")), 1);
    EXPECT_EQ(g_mapDatabases.GetCount(), 0);
    // Closing a path that was never opened still returns 1.
    EXPECT_EQ(CloseDatabase(U(dir / "missing.mdb")), 1);
    // With these arguments no SQL Server connection is made, and nullptr comes back.
    EXPECT_EQ(OpenSqlServerDatabase(u"server", u"db", u"sa", u""), nullptr);
    EXPECT_EQ(GetDatabase(U(dir / "c.txt"), u""), nullptr);
    EXPECT_TRUE(OpenDatabase(U(dir / "a.mdb"), u""));
    // A registered path whose file has gone is refused; the registered object stays.
    std::filesystem::rename(dir / "a.mdb", dir / "gone.mdb");
    EXPECT_FALSE(OpenDatabase(U(dir / "a.mdb"), u""));
    EXPECT_EQ(g_mapDatabases.GetCount(), 1);
    CloseAllDatabases();
    EXPECT_EQ(g_mapDatabases.GetCount(), 0);
}

}  // namespace
