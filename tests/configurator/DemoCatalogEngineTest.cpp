// The engine on the demo catalogue's list-configurator product QVB1-63: real rules narrow the lists.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class DemoCatalogEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_adoServer.OpenAccessDb(U(qvtest::ProgramDir() / "Data" / "cn" / "Catalog.mdb"), u"")) << g_adoServer.LastError.ToUtf8();
        // Settings and user rules go to a folder of the test's own.
        g_strAppDir = U(dir.path()) + u"\\";
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
        page = std::make_unique<CConfiguratorEngine>(&view, &data, 1001);
        view.engine = page.get();
        page->LoadAttachments(-1);
        page->LoadProductHeader();
        CArray<CParamItem*> items = page->ReadCharacteristics();
        for (int i = 0; i < items.GetSize(); ++i) {
            lists.push_back(std::make_unique<TestList>(items[i]->m_bMultiValued));
            names[items[i]->m_strCharacteristicName.ToUtf8()] = lists.back().get();
            page->CreateParamList(items[i], lists.back().get());
        }
        page->BuildDimensionText();
    }
    void TearDown() override {
        page.reset();
        g_adoServer.Close();
    }
    TestList& List(const std::string& name) { return *names.at(name); }
    void Click(const std::string& list, const std::string& row) {
        TestList& l = List(list);
        int at = -1;
        for (int i = 0; i < l.GetRowCount(); ++i)
            if (l.rows[i].text.ToUtf8() == row) at = i;
        ASSERT_GE(at, 0) << row;
        l.SelectRow(at);
        page->OnParamListClick(&l);
    }

    qvtest::TempDir dir;
    CProductDbData data;  // g_adoServer
    TestView view;
    std::unique_ptr<CConfiguratorEngine> page;
    std::vector<std::unique_ptr<TestList>> lists;
    std::map<std::string, TestList*> names;
};

TEST_F(DemoCatalogEngineTest, RatedCurrentAndPolesNarrowTheOtherLists) {
    EXPECT_EQ(page->m_strName, CString(u"QVB1-63 小型断路器"));
    ASSERT_EQ(names.size(), 5u);  // the composite characteristic has no list
    EXPECT_EQ(List("分断能力").Texts(), (Texts{"4.5kA", "6kA", "10kA"}));

    // 63 A: at least 10 kA (the only value left, chosen by itself) and a C or D curve.
    Click("额定电流", "63A");
    EXPECT_EQ(List("分断能力").Texts(), Texts{"10kA"});
    EXPECT_EQ(List("分断能力").Selected(), "10kA");
    EXPECT_EQ(List("脱扣曲线").Texts(), (Texts{"C 型", "D 型"}));
    EXPECT_EQ(List("附件").GetRowCount(), 3);

    // Four poles beneath 63 A: only the auxiliary contact.
    Click("脱扣曲线", "D 型");
    Click("极数", "4P");
    EXPECT_EQ(List("附件").Texts(), Texts{"辅助触头 OF"});
    EXPECT_EQ(List("脱扣曲线").Texts(), (Texts{"C 型", "D 型"}));
    EXPECT_EQ(page->m_strDimText, CString(u"QVB1-63 4P D63"));
    // The four-pole size, the D curve's own trip curve.
    EXPECT_EQ(page->m_strSizeValues, CString(u"72×81×73"));
    EXPECT_EQ(view.GetControlText(IDC_CURVE_BUTTON), CString(u"D 型曲线"));

    // Ticking the auxiliary contact: its width "B=9" names no size of 宽×高×深, so the sizes stay.
    Click("附件", "辅助触头 OF");
    EXPECT_EQ(List("附件").Checked(), Texts{"辅助触头 OF"});
    EXPECT_EQ(page->m_strSizeValues, CString(u"72×81×73"));
    EXPECT_EQ(page->m_strDimText, CString(u"QVB1-63 4P D63×OF"));

    // Back to 6 A: the rules of 63 A no longer apply.
    Click("额定电流", "6A");
    EXPECT_EQ(List("脱扣曲线").Texts(), (Texts{"B 型", "C 型", "D 型"}));
    EXPECT_EQ(List("附件").GetRowCount(), 3);
}

}  // namespace
}  // namespace enginetest
