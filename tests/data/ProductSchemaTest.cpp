/*
 * Tests the product database builder and the user database preparation. The first test creates a
 * product database, checks that a second creation at the same path returns false, then runs one
 * SELECT per table naming every listed column, so a missing table or column shows up as a query
 * error. The second test prepares a user database twice with a row written in between and checks
 * the row survives. It then checks that an Access file lacking the expected table, and a file that
 * is not a database at all, both fail and keep their bytes unchanged.
 */
#include "data/CADOServer.h"
#include "data/ProductSchema.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Converts a path to CString through UTF-8 so non-ASCII folder names survive the conversion.
CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

TEST(ProductSchema, EveryTableAndColumnTheStatementsUse) {
    qvtest::TempDir dir;
    ASSERT_TRUE(CreateProductDatabase(U(dir / "p.db"), nullptr));
    // A second call on a path that already holds a database returns false.
    EXPECT_FALSE(CreateProductDatabase(U(dir / "p.db"), nullptr));
    CADOServer db;
    ASSERT_TRUE(db.OpenAccessDb(U(dir / "p.db"), u""));
    const char16_t* columns[] = {
        u"SELECT ID,ParentId,Type,Image,SmallImage,Link,Url,FolderName,NameOrder,IsNew FROM folder",
        u"SELECT offerItemId,[name],[Description],OrderTemplet,ShowDimSetting,ShowDim,ShowPutCAD,ShowDimDesc,MatchImg,"
        u"DimensionRule,characteristicGroupCode FROM OfferItem",
        u"SELECT characteristicId,offerItemId,characteristicName,characteristicOrder,multiValued,ReadOnly,Visable FROM characteristic",
        u"SELECT characteristicValueId,characteristicId,characteristicValueName,valueCode,FindValueCode,DimensionRule,AttachWidth "
        u"FROM CharacteristicValue",
        u"SELECT offerItemId,characteristicValueId,valueOrder FROM ItemCsticValue",
        u"SELECT ID,OfferItemID,characteristicId,characteristicValueId,compositeCharacteristicId,compositeCharacteristicValueId "
        u"FROM CompositeCharacteristic",
        u"SELECT ID,ParentId,OfferItemID,characteristicId,characteristicValueId,compositeCharacteristicId FROM "
        u"CompositeCharacteristicConstituent",
        u"SELECT compositeID,characteristicValueId,CompositeCharacteristicValueId FROM CompositeCharacteristicValue",
        u"SELECT OfferItemID,CtrlOrder,ClassName,x,y,cx,cy,MoveSizeX,MoveSizeY,StretchSizeX,StretchSizeY,characteristicId,"
        u"multiValued,ReadOnly,characteristicValueId,Style,Caption,resId FROM Control",
        u"SELECT resId,resType,resCode,resRemote FROM Resource",
        u"SELECT offerItemId,resId,[Position],Descrip FROM ItemAttachment",
        u"SELECT offerItemId,characteristicValueId,resId,[Position],Descrip FROM CharacteristicValueAttachment",
        u"SELECT MatchID,OfferItemID,Sequence FROM MatchTable",
        u"SELECT ID,CatalogName,JPG,Partnumber,Node_Id FROM ETIM_Resource",
        u"SELECT Partnumber,Type,Feature,Value,TypeOrder,FeatureOrder,ValueOrder FROM ETIM_Product",
    };
    // Each statement must run with a result of 0 on the freshly created, empty database; on
    // failure the statement and the server's last error are printed with the message.
    for (const char16_t* sql : columns) {
        CUIIValueTable t;
        EXPECT_EQ(db.Query(sql, t), 0) << CString(sql).ToUtf8() << db.LastError.ToUtf8();
    }
}

TEST(ProductSchema, UserDbIsCreatedKeptAndConvertedFromAccess) {
    qvtest::TempDir dir;
    qvtest::TempDir cache;
    // The cache home is pointed at an empty temporary folder so that anything written under it
    // during this test stays out of the real cache; the final 1 overwrites any value already set.
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const CString path = U(dir / "UserDb.mdb");
    CString error;
    ASSERT_TRUE(PrepareUserDb(path, &error)) << error.ToUtf8();
    {
        CADOServer db;
        ASSERT_TRUE(db.OpenAccessDb(path, u""));
        // The doubled quote is SQL escaping for one apostrophe, and the <%A%> marker checks the
        // rule text comes back exactly as written.
        EXPECT_TRUE(db.Execute(u"insert into CharacteristicValue (characteristicValueId, DimensionRule) values (7, 'it''s <%A%>')"));
    }
    // Preparing the same file a second time must keep the row inserted above.
    ASSERT_TRUE(PrepareUserDb(path, &error));
    CADOServer db;
    ASSERT_TRUE(db.OpenAccessDb(path, u""));
    CString rule;
    db.QueryValue(u"select DimensionRule from CharacteristicValue where characteristicValueId = 7", &rule);
    EXPECT_EQ(rule, CString(u"it's <%A%>"));

    // An Access file in the place of UserDb.mdb: it has no CharacteristicValue table, so the
    // conversion fails and the file stays as it was.
    fs::copy_file(qvtest::RealTestData() / "access" / "jet4-with-password.mdb", dir / "Old.mdb");
    const std::string before = qvtest::ReadFile(dir / "Old.mdb");
    EXPECT_FALSE(PrepareUserDb(U(dir / "Old.mdb"), &error));
    EXPECT_EQ(qvtest::ReadFile(dir / "Old.mdb"), before);
    // A file of plain text is not a database at all; it must fail the same way and keep its
    // contents.
    qvtest::WriteFile(dir / "Broken.mdb", "broken");
    EXPECT_FALSE(PrepareUserDb(U(dir / "Broken.mdb"), &error));
    EXPECT_EQ(qvtest::ReadFile(dir / "Broken.mdb"), "broken");
}

}  // namespace
