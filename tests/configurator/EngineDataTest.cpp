// The engine reads the product database only through the data its page gives it, and a click
// runs all its reads inside one read batch of that data.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// The page's data as a record: each read, and whether it ran inside a read batch.
class RecordingData : public IConfiguratorData {
public:
    explicit RecordingData(IConfiguratorData* inner) : m_inner(inner) {}
    int Query(const CString& sql, CUIIValueTable& table) override { return Note(m_inner->Query(sql, table)); }
    int QueryValues(const CString& sql, CStringArray* out) override { return Note(m_inner->QueryValues(sql, out)); }
    int QueryValue(const CString& sql, CString* out) override { return Note(m_inner->QueryValue(sql, out)); }
    void BeginReadBatch() override {
        if (depth++ == 0) ++batches;
    }
    void EndReadBatch() override { --depth; }

    int depth = 0, batches = 0, reads = 0, readsOutsideBatch = 0;

private:
    int Note(int rows) {
        ++reads;
        if (depth == 0) ++readsOutsideBatch;
        return rows;
    }
    IConfiguratorData* m_inner;
};

class EngineDataTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Product(1, u"<%A%>-<%B%>");
        Cstic(1, 11, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
        Cstic(1, 12, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}});
        Condition(1, 1, 0, 11, 111, {121, 122});
    }
};

TEST_F(EngineDataTest, AClickReadsInsideOneBatch) {
    RecordingData recording(&data);
    source = &recording;
    Open(1);
    const int readsToOpen = recording.reads;
    EXPECT_GT(readsToOpen, 0);
    EXPECT_EQ(recording.batches, 0);

    Click(11, "a1");
    EXPECT_EQ(List(12).Texts(), (Texts{"b1", "b2"}));
    EXPECT_GT(recording.reads, readsToOpen);
    EXPECT_EQ(recording.batches, 1);
    EXPECT_EQ(recording.depth, 0);
    EXPECT_EQ(recording.readsOutsideBatch, readsToOpen);  // only the opening ran outside

    Click(11, "a2");
    EXPECT_EQ(recording.batches, 2);
    EXPECT_EQ(recording.readsOutsideBatch, readsToOpen);
}

TEST_F(EngineDataTest, ReadsTheDatabaseItIsGivenNotTheProgramsOwn) {
    Flush();
    // The same product in a database of its own; the program's database is closed.
    CADOServer own;
    const std::filesystem::path copy = dir / "Own.db";
    std::filesystem::copy_file(dir / "Catalog.db", copy);
    g_adoServer.Close();
    ASSERT_TRUE(own.OpenAccessDb(U(copy), u"")) << own.LastError.ToUtf8();
    CProductDbData ownData(&own);
    source = &ownData;

    Open(1);
    EXPECT_EQ(List(11).Texts(), (Texts{"a1", "a2"}));
    Click(11, "a1");
    EXPECT_EQ(List(12).Texts(), (Texts{"b1", "b2"}));
    EXPECT_EQ(page->m_strDimText, CString(u"A1-"));
    page.reset();
    own.Close();
}

}  // namespace
}  // namespace enginetest
