/*
 * Checks the demo catalogue that ships beside the program, and the query plans of the product
 * schema. The fixture finds the catalogue as start-up does, by reading DbConnect from the
 * program's ini and filling its placeholders, then opens it with CADOServer. Values runs
 * QueryValues, which returns every row's columns one after another in a single array. Set turns
 * that array into a std::set for membership checks. Separate tests build a fresh schema to confirm
 * that its frequent statements use indexes, and open damaged copies of the catalogue to check that
 * failures carry their text and the file is never written.
 */
#include "common/Base64.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// The demo catalogue as the program finds it: through "Quarvelin.Ini" [common] DbConnect.
class DemoCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string ini = qvtest::ReadFile(qvtest::ProgramDir() / "Quarvelin.Ini");
        const size_t at = ini.find("DbConnect=");
        ASSERT_NE(at, std::string::npos);
        // "DbConnect=" is 10 characters, so the value runs from just past it to the next carriage
        // return. Without one, substr takes the rest of the file.
        CString path = CString::FromUtf8(ini.substr(at + 10, ini.find('\r', at) - at - 10));
        EXPECT_NE(path.Find(u"<%InstallPath%>"), -1);
        EXPECT_NE(path.Find(u"<%Country%>"), -1);
        // Start-up names the program directory in upper case, ending in a backslash.
        CString appDir = U(qvtest::ProgramDir()) + u"\\";
        appDir.MakeUpper();
        path.Replace(u"<%InstallPath%>", appDir);
        // The country part is filled with cn, so the path leads to that country's catalogue.
        path.Replace(u"<%Country%>", u"cn");
        ASSERT_TRUE(db.OpenAccessDb(path, u"")) << db.LastError.ToUtf8();
    }
    CStringArray Values(const CString& sql) {
        CStringArray out;
        // A negative count marks a failed query, and the statement and last error are then
        // printed.
        EXPECT_GE(db.QueryValues(sql, &out), 0) << sql.ToUtf8() << db.LastError.ToUtf8();
        return out;
    }
    std::set<CString> Set(const CString& sql) {
        const CStringArray v = Values(sql);
        return std::set<CString>(v.begin(), v.end());
    }
    CADOServer db;
};

TEST_F(DemoCatalogTest, EveryNodeTypeAndControlKind) {
    std::set<CString> types = Set(u"select Type from Folder where ParentId >= 0 group by Type");
    // Every type number from 0 to 23 must occur among nodes whose ParentId is 0 or more.
    for (int t = 0; t <= 23; ++t) {
        CString s;
        s.Format(u"%d", t);
        EXPECT_TRUE(types.count(s)) << t;
    }
    // Six columns are selected, so at least 18 values means at least three top-level nodes.
    EXPECT_GE(Values(u"select ID,Image,Type,Link,Url,FolderName from Folder where ParentId = 0 order by NameOrder").GetSize(), 3 * 6);
    const std::set<CString> kinds = Set(u"select ClassName from Control");
    for (const char16_t* k : {u"CListCtrl", u"ComboBox", u"CheckBox", u"RadioButton", u"EditBox", u"Button", u"Picture", u"GroupBox", u"StaticText"})
        EXPECT_TRUE(kinds.count(k)) << CString(k).ToUtf8();
    // Exactly one radio button carries WS_GROUP.
    EXPECT_EQ(Values(u"select Style from Control where ClassName = 'RadioButton' and Style = 'WS_GROUP'").GetSize(), 1);
}

TEST_F(DemoCatalogTest, EveryRootOfTheNavigationTreeHasATypeTheDispatcherKnows) {
    // The tree shows every node without a parent (ParentId 0 or -1) as a root; a type without an
    // entry (negative, 21, above 23) would answer the user's first click with an error.
    const CStringArray rows = Values(u"select Type from Folder where ParentId <= 0");
    ASSERT_GE(rows.GetSize(), 4);
    for (const CString& t : rows) {
        const int type = std::stoi(t.ToUtf8());
        EXPECT_TRUE(type >= 0 && type <= 23 && type != 21) << t.ToUtf8();
    }
    // Node 901 is a type 3 node whose Link names itself.
    const CStringArray first = Values(u"select Type,Link from Folder where ID = 901");
    ASSERT_EQ(2, first.GetSize());
    EXPECT_EQ(CString(u"3"), first[0]);   // its own document page
    EXPECT_EQ(CString(u"901"), first[1]);
}

TEST_F(DemoCatalogTest, EveryRowAPageLinksToHasAParent) {
    // A document node's page shows the row its Link names, and that page's details button opens
    // the row again as a page of its own; the back button of such a page returns to the page of
    // the row's parent, so a linked row without one is a dead end.
    const CStringArray linked = Values(
        u"select d.ID, d.ParentId, (select count(*) from Folder p where p.ID = d.ParentId) from Folder d "
        u"where cast(d.ID as text) in (select Link from Folder where Type in (3, 5, 14) and Link <> '') order by d.ID");
    ASSERT_GE(linked.GetSize(), 3 * 4);  // 901, 902, 903, 905
    // Each row arrives as three values: ID, ParentId and the number of rows with that parent's ID,
    // which must be exactly 1. The loop steps by 3 and stops before an incomplete triple.
    for (int i = 0; i + 2 < linked.GetSize(); i += 3)
        EXPECT_EQ(CString(u"1"), linked[i + 2]) << linked[i].ToUtf8() << " has parent " << linked[i + 1].ToUtf8();
    // Nor does any other row hang below a node that does not exist: the tree would leave it out.
    EXPECT_EQ(0, Values(u"select ID from Folder where ParentId <> 0 and ParentId not in (select ID from Folder)").GetSize());
}

TEST_F(DemoCatalogTest, NamesDecodeAndValuesComeInOrder) {
    CUIIValueTable cstics;
    // Query returns the row count. Characteristic names are stored Base64-encoded, so reading one
    // back needs Base64Decode, and the module-kind lookups below encode their search text for the
    // same reason.
    ASSERT_GT(db.Query(u"SELECT characteristicId, characteristicName,multiValued,ReadOnly FROM characteristic WHERE offerItemId = 1001 and Visable <> 0 ORDER BY characteristicOrder", cstics), 0);
    EXPECT_EQ(Base64Decode(cstics.GetValue(u"characteristicName", 0)), CString(u"极数"));
    EXPECT_EQ(cstics.GetRowCount(), 5);  // the composite characteristic is hidden
    CUIIValueTable values;
    CString sql;
    sql.Format(u"SELECT a.characteristicValueId, b.characteristicValueName,b.valueCode, a.valueOrder \t\t\t\t   FROM ItemCsticValue AS a, CharacteristicValue AS b \t\t\t\t   WHERE a.offerItemId=%d And b.characteristicId=%d And a.characteristicValueId=b.characteristicValueId \t\t\t\t   GROUP BY a.characteristicValueId, b.characteristicValueName,b.valueCode, a.valueOrder \t\t\t\t   ORDER BY a.valueOrder",
               1001, 100103);
    // The nine values of characteristic 100103 come back ordered by valueOrder, from 6A at index 0
    // to 63A at index 8.
    ASSERT_EQ(db.Query(sql, values), 9);
    EXPECT_EQ(values.GetValue(u"characteristicValueName", 0), CString(u"6A"));
    EXPECT_EQ(values.GetValue(u"characteristicValueName", 8), CString(u"63A"));
    // Every module kind of the rack menu names one module, stored as characteristics are (Base64).
    for (const char16_t* kind : {u"处理器", u"DI/DO模块", u"以太网模块", u"AI/AO模块", u"温度输入模块"})
        EXPECT_EQ(Values(u"select offerItemId from Characteristic where  characteristicName = '" + Base64Encode(kind) + u"'").GetSize(), 1)
            << CString(kind).ToUtf8();
    EXPECT_EQ(Values(u"select name from offerItem where offerItemId = 2775").GetSize(), 1);
    CString sub;
    db.QueryValue(u"select offerItemId from offerItem where characteristicGroupCode = '脱扣单元'", &sub);
    EXPECT_EQ(sub, CString(u"1022"));
    // Folder node 104 reaches four offer items through MatchTable.
    EXPECT_EQ(Values(u"SELECT b.OfferItemID FROM Folder as a , MatchTable as b WHERE a.Link = b.MatchID and a.Id = 104 ORDER BY b.Sequence").GetSize(), 4);
    // select * flattens each row into the array, so the total must be a multiple of 7, the number
    // of values per row the test expects.
    EXPECT_EQ(Values(u"select * from ETIM_Product where Partnumber in (select Partnumber from ETIM_Resource where  CatalogName = '小型断路器' and Node_Id = '5001' Group by Partnumber) order by TypeOrder ,FeatureOrder ,ValueOrder ").GetSize() % 7, 0);
}

TEST_F(DemoCatalogTest, RulesNarrowTheChoices) {
    // 63 A (value 10010309) allows only the 10 kA breaking capacity (characteristic 100104).
    CUIIValueTable conditions;
    // The first step finds the condition row for value 10010309. Its ID is then used as
    // compositeID in both following queries.
    ASSERT_EQ(db.Query(u"select ID,ParentId \t\t\t\t\tfrom CompositeCharacteristicConstituent \t\t\t\t\twhere OfferItemID = 1001 and characteristicId=100103 and characteristicValueId = 10010309", conditions), 1);
    const CString id = conditions.GetValue(u"ID", 0);
    CUIIValueTable rules;
    CString sql;
    sql.Format(u"SELECT a.characteristicName, a.characteristicId,b.compositeID \t\t\t\t\t\t   FROM Characteristic AS a, CompositeCharacteristicValue AS b, CharacteristicValue AS c \t\t\t\t\t\t   WHERE a.offerItemId=%d And b.characteristicValueId=%d And a.characteristicId=c.characteristicId \t\t\t\t\t\t   and c.characteristicValueId=b.CompositeCharacteristicValueId and b.compositeID = %s \t\t\t\t\t\t   Group by a.characteristicName, a.characteristicId,b.compositeID",
               1001, 10010309, id);
    // Two characteristics are constrained by that composite.
    ASSERT_EQ(db.Query(sql, rules), 2);
    sql.Format(u"SELECT a.characteristicValueId, a.valueCode, a.characteristicValueName \t\t\t\t\t\tFROM CharacteristicValue AS a, CompositeCharacteristicValue AS b \t\t\t\t\t\tWHERE b.compositeID=%s and a.characteristicId=%d And b.CompositeCharacteristicValueId=a.characteristicValueId \t\t\t\t\t\tGroup by a.characteristicValueId, a.valueCode, a.characteristicValueName",
               id, 100104);
    CUIIValueTable allowed;
    // Of characteristic 100104, exactly one value stays allowed.
    ASSERT_EQ(db.Query(sql, allowed), 1);
    EXPECT_EQ(allowed.GetValue(u"characteristicValueName", 0), CString(u"10kA"));
    // A nested condition below 63 A, and combination rules onto the hidden series characteristic.
    EXPECT_EQ(Values(u"select ParentId from CompositeCharacteristicConstituent where ParentId <> 0 and OfferItemID = 1001").GetSize(), 1);
    // The QVM3 trip unit's currents are nested beneath the frame chosen in the body's tab.
    EXPECT_EQ(Values(u"select ParentId from CompositeCharacteristicConstituent where ParentId <> 0 and OfferItemID = 1022").GetSize(), 6);
    // Item 1001 has two distinct composite IDs.
    EXPECT_EQ(Values(u"select ID from CompositeCharacteristic where OfferItemID = 1001 group by ID").GetSize(), 2);
}

TEST_F(DemoCatalogTest, AttachmentsAndTheirFilesExist) {
    // Positions from item and value attachments are pooled, so each label need only occur in one
    // of the two tables.
    std::set<CString> positions = Set(u"select [Position] from ItemAttachment");
    for (const CString& p : Set(u"select [Position] from CharacteristicValueAttachment")) positions.insert(p);
    for (const char16_t* p : {u"产品图片", u"ProductPic", u"脱扣曲线", u"Curve", u"PDF", u"pdf", u"备用1", u"Standard1", u"备用2", u"Standard2",
                              u"尺寸", u"Size", u"描述", u"Desc", u"尺寸按钮"})
        EXPECT_TRUE(positions.count(p)) << CString(p).ToUtf8();
    const std::set<CString> types = Set(u"select resType from Resource");
    for (const char16_t* t : {u"pdf", u"jpg", u"png", u"gif", u"bmp", u"dwg", u"html", u"htm", u"link"}) EXPECT_TRUE(types.count(t)) << CString(t).ToUtf8();

    // In LIKE, % is a wildcard, so the escaped \% matches the literal percent signs. Only values
    // that begin with <%InstallPath%> are taken.
    CStringArray paths = Values(u"select resCode from Resource where resCode like '<\\%InstallPath\\%>%' escape '\\'");
    const CStringArray images = Values(u"select Image from Folder where Image like '<\\%InstallPath\\%>%' escape '\\'");
    for (const CString& p : images) paths.Add(p);
    EXPECT_GT(paths.GetSize(), 40);
    for (CString p : paths) {
        if (p.Find(u"缺少的图片") >= 0) continue;  // the thumbnail page's missing-picture case
        // Removing the placeholder and turning backslashes into slashes leaves a path relative to
        // the program directory.
        p.Replace(u"<%InstallPath%>", u"");
        p.Replace(u'\\', u'/');
        EXPECT_TRUE(fs::exists(qvtest::ProgramDir() / p.ToUtf8())) << p.ToUtf8();
    }
    for (const char* f : {"Image/RackDefault.bmp", "Image/Rack4.bmp", "Image/SoltEmpty.bmp", "Image/SoltPower.bmp", "Image/unknow.jpg",
                          "Image/new.gif", "UP.bmp", "Start.ini", "net.ini", "UpDwg.Ini", "resouce_chs.ini", "UserDb.mdb"})
        EXPECT_TRUE(fs::exists(qvtest::ProgramDir() / f)) << f;
}

TEST(ProductSchemaPlans, HotStatementsReadNoWholeTable) {
    qvtest::TempDir dir;
    ASSERT_TRUE(CreateProductDatabase(U(dir / "p.db"), nullptr));
    CADOServer db;
    ASSERT_TRUE(db.OpenAccessDb(U(dir / "p.db"), u""));
    const char16_t* hot[] = {
        u"SELECT ID,ParentId,Type,Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=5 ORDER BY NameOrder",
        u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE Id=5",
        u"SELECT a.characteristicValueId, b.characteristicValueName,b.valueCode, a.valueOrder FROM ItemCsticValue AS a, CharacteristicValue AS b "
        u"WHERE a.offerItemId=1 And b.characteristicId=2 And a.characteristicValueId=b.characteristicValueId "
        u"GROUP BY a.characteristicValueId, b.characteristicValueName,b.valueCode, a.valueOrder ORDER BY a.valueOrder",
        u"select ID,ParentId from CompositeCharacteristicConstituent where OfferItemID = 1 and characteristicId=2 and characteristicValueId = 3",
        u"select ParentId,characteristicId,characteristicValueId from CompositeCharacteristicConstituent where id=4",
        u"SELECT a.characteristicName, a.characteristicId,b.compositeID FROM Characteristic AS a, CompositeCharacteristicValue AS b, "
        u"CharacteristicValue AS c WHERE a.offerItemId=1 And b.characteristicValueId=2 And a.characteristicId=c.characteristicId and "
        u"c.characteristicValueId=b.CompositeCharacteristicValueId and b.compositeID = 3 Group by a.characteristicName, a.characteristicId,b.compositeID",
        u"SELECT a.characteristicValueId, a.valueCode, a.characteristicValueName FROM CharacteristicValue AS a, CompositeCharacteristicValue AS b "
        u"WHERE b.compositeID=1 and a.characteristicId=2 And b.CompositeCharacteristicValueId=a.characteristicValueId "
        u"Group by a.characteristicValueId, a.valueCode, a.characteristicValueName",
        u"select ID from CompositeCharacteristic where OfferItemID = 1 group by ID",
        u"select characteristicId,characteristicValueId from CompositeCharacteristic where id = 1",
        u"select compositeCharacteristicId,compositeCharacteristicValueId from CompositeCharacteristic where id = 1 "
        u"group by compositeCharacteristicId,compositeCharacteristicValueId",
        u"SELECT characteristicId, characteristicName,multiValued FROM characteristic WHERE offerItemId = 1 and Visable <> 0 ORDER BY characteristicOrder",
        u"select a.[Position],a.[Descrip],b.resType,b.resCode,b.resRemote from ItemAttachment as a,Resource as b where a.offerItemId=1 and a.resId=b.resId",
        u"select a.resId,a.[Position],a.Descrip,b.resType,b.resCode,b.resRemote from CharacteristicValueAttachment as a,Resource as b "
        u"where a.offerItemId = 1 and a.characteristicValueId = 2 and a.resId = b.resId",
        u"select * from Control where OfferItemID = 1 order by CtrlOrder",
        u"SELECT b.OfferItemID FROM Folder as a , MatchTable as b WHERE a.Link = b.MatchID and a.Id = 1 ORDER BY b.Sequence",
        u"select * from ETIM_Product where Partnumber in (select Partnumber from ETIM_Resource where  CatalogName = 'x' and Node_Id = '1' "
        u"Group by Partnumber) order by TypeOrder ,FeatureOrder ,ValueOrder ",
        u"select offerItemId from offerItem where characteristicGroupCode = 'x'",
    };
    for (const char16_t* sql : hot) {
        CUIIValueTable plan;
        // SQLite's EXPLAIN QUERY PLAN gives one row per step, with its text in detail. Every
        // statement must yield at least one plan row.
        ASSERT_GT(db.Query(CString(u"EXPLAIN QUERY PLAN ") + sql, plan), 0) << db.LastError.ToUtf8();
        // Find returns 0 only when detail begins with SCAN, SQLite's mark for reading a whole
        // table. A step that reads through an index begins with SEARCH and passes.
        for (int r = 0; r < plan.GetRowCount(); ++r)
            EXPECT_NE(plan.GetValue(u"detail", r).Find(u"SCAN"), 0) << CString(sql).ToUtf8() << "\n" << plan.GetValue(u"detail", r).ToUtf8();
    }
}

}  // namespace

namespace {

// Copies of the demo catalogue cut short or overwritten in the middle: each statement either
// answers or fails with its text, and the damaged file is never written.
TEST(DamagedCatalogue, StatementsFailWithTheirTextAndTheFileStaysAsItWas) {
    qvtest::TempDir dir;
    // More than 8192 bytes makes the half copy longer than the 4096-byte one and leaves bytes past
    // 4096 to alter.
    const std::string good = qvtest::ReadFile(qvtest::ProgramDir() / "Data" / "cn" / "Catalog.mdb");
    ASSERT_GT(good.size(), 8192u);
    std::string noisy = good;
    // From offset 4096 on, every 97th byte is XORed with a fixed mask, so the first 4096 bytes
    // stay intact.
    for (size_t i = 4096; i < noisy.size(); i += 97) noisy[i] = static_cast<char>(noisy[i] ^ 0x5A);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"half.mdb", good.substr(0, good.size() / 2)}, {"page.mdb", good.substr(0, 4096)}, {"noisy.mdb", noisy}};
    const char16_t* statements[] = {
        u"SELECT ID,ParentId,Type,Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=10 ORDER BY NameOrder",
        u"select * from Control where OfferItemID = 1004 order by CtrlOrder",
        u"select * from ETIM_Product",
        u"select count(*) from ItemCsticValue",
    };
    for (const auto& f : files) {
        qvtest::WriteFile(dir / f.name, f.bytes);
        CADOServer db;
        // Refusing to open is accepted, but only together with an error message.
        if (!db.OpenAccessDb(CString::FromUtf8((dir / f.name).string()), u"")) {
            EXPECT_FALSE(db.LastError.IsEmpty());
        } else {
            for (const char16_t* sql : statements) {
                CUIIValueTable t;
                // Clearing LastError first ties any message found to this statement.
                db.LastError.Empty();
                // A negative result marks a failure, and its message must contain "Description =
                // ".
                if (db.Query(sql, t) < 0) {
                    EXPECT_NE(db.LastError.Find(u"Description = "), -1) << f.name;
                }
            }
            // After any failures the connection still runs a trivial statement and reports 1.
            EXPECT_EQ(db.Execute(u"select 1"), 1);
        }
        db.Close();
        // Once closed, the file must hold exactly the bytes written, so neither the reads nor the
        // failures changed it.
        EXPECT_EQ(qvtest::ReadFile(dir / f.name), f.bytes) << f.name;
    }
}

}  // namespace
