// The engine's row-driven flow on hand-made products, for the two pages that show several offer
// items at once: what a pick, a second pick of the same row, a refill to one value and Reselect
// do under each page's policy.
#include "EngineTestSupport.h"

#include "common/CIniFile.h"

namespace enginetest {
namespace {

enum class PageKind { Tabbed, MatchTable };
void PrintTo(PageKind kind, std::ostream* os) { *os << (kind == PageKind::Tabbed ? "tabbed page" : "match-table page"); }

// Product 1: A (a1 a2), B (b1 b2 b3), C (c1 c2), M (multiple choice m1 m2).
class RowDrivenFlowTest : public EngineFixture, public ::testing::WithParamInterface<PageKind> {
protected:
    static constexpr int A = 11, B = 12, C = 13, M = 14;
    void SetUp() override {
        EngineFixture::SetUp();
        Product(1, u"<%A%>-<%B%>-<%C%> <%M%>");
        Cstic(1, A, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
        Cstic(1, B, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}});
        Cstic(1, C, u"C", {{u"c1", u"C1"}, {u"c2", u"C2"}});
        Cstic(1, M, u"M", {{u"m1", u"P"}, {u"m2", u"Q"}}, 1);
        // a2 has a curve of its own.
        Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (1, 'jpg', 'a2.jpg', '')");
        Exec(u"insert into CharacteristicValueAttachment (offerItemId, characteristicValueId, resId, Position, Descrip) values (1, 112, 1, 'Curve', 'a2 曲线')");
    }
    void OpenRowDriven(PageKind kind) {
        Flush();
        page = std::make_unique<CConfiguratorEngine>(&view, source, 1);
        view.engine = page.get();
        page->SetPolicies(kind == PageKind::Tabbed ? CEnginePolicies::TabbedPage() : CEnginePolicies::MatchTablePage());
        CArray<CParamItem*> items = page->ReadCharacteristicsOf(1);
        lists.clear();
        for (int i = 0; i < items.GetSize(); ++i) {
            items[i]->m_nOwner = 1;
            lists.push_back(std::make_unique<TestList>(items[i]->m_bMultiValued));
            page->CreateParamList(items[i], lists.back().get(), 1);
        }
        page->LoadAttachments(-1);
        page->BuildDimensionText();
    }
    // A pick as the page hands it over: the row selected, then the flow.
    void Pick(int characteristicId, const std::string& rowText) {
        TestList& list = List(characteristicId);
        int row = -1;
        for (int i = 0; i < list.GetRowCount(); ++i)
            if (list.rows[i].text.ToUtf8() == rowText) row = i;
        ASSERT_GE(row, 0) << rowText;
        list.SelectRow(row);
        if (list.HasCheckBoxes()) page->OnParamListItemChanged(&list, row);
        else page->OnRowListClick(&list);
    }
    int Recorded(int characteristicId) {
        int row = -1;
        page->m_mapRows.Lookup(page->FindListByCharacteristic(characteristicId), row);
        return row;
    }
    bool CurveShown() { return view.shown[IDC_CURVE_BUTTON]; }
};

TEST_P(RowDrivenFlowTest, ASecondPickOfTheRecordedRowClearsIt) {
    Condition(1, 1, 0, A, 112, {121, 122});
    OpenRowDriven(GetParam());
    // Rows selected at start count at once.
    EXPECT_EQ(page->m_strDimText, CString(u"A1-B1-C1"));

    Pick(A, "a2");
    EXPECT_EQ(Recorded(A), 1);
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2"}));
    EXPECT_TRUE(CurveShown());
    EXPECT_EQ(view.GetControlText(IDC_CURVE_BUTTON), CString(u"a2 曲线"));
    EXPECT_EQ(page->m_strDimText, CString(u"A2--C1"));

    Pick(A, "a2");
    EXPECT_EQ(Recorded(A), -1);
    EXPECT_EQ(List(A).Selected(), "");
    EXPECT_EQ(page->m_strDimText, CString(u"--C1"));
    // The narrowed list stays narrowed either way.
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2"}));
    // The tabbed page runs the passes again and reloads the attachments without the pick; the
    // match-table page only rebuilds the text.
    EXPECT_EQ(CurveShown(), GetParam() == PageKind::MatchTable);
}

TEST_P(RowDrivenFlowTest, ARefillToOneValueSelectsItAndOnTheMatchTableConstrainsOn) {
    Condition(1, 1, 0, A, 112, {122});
    Condition(1, 2, 0, B, 122, {131});
    OpenRowDriven(GetParam());
    Pick(A, "a2");
    EXPECT_EQ(List(B).Texts(), Texts{"b2"});
    EXPECT_EQ(List(B).Selected(), "b2");
    if (GetParam() == PageKind::MatchTable) {
        EXPECT_EQ(Recorded(B), 0);
        EXPECT_EQ(List(C).Texts(), Texts{"c1"});
        EXPECT_EQ(List(C).Selected(), "c1");
    } else {
        EXPECT_EQ(Recorded(B), -1);
        EXPECT_EQ(List(C).Texts(), (Texts{"c1", "c2"}));
    }
    EXPECT_EQ(page->m_strDimText, CString(u"A2-B2-C1"));
}

TEST_P(RowDrivenFlowTest, NarrowedListsStayUntilReselectShowsEveryValueAgain) {
    Condition(1, 1, 0, A, 112, {121, 122});
    OpenRowDriven(GetParam());
    Pick(A, "a2");
    Pick(C, "c2");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2"}));
    EXPECT_EQ(Recorded(C), 1);

    page->OnReselectRows();
    for (int c : {A, B, C}) {
        EXPECT_EQ(List(c).GetRowCount(), c == B ? 3 : 2) << c;
        EXPECT_EQ(List(c).Selected(), "") << c;
    }
    EXPECT_TRUE(page->m_mapRows.IsEmpty());
    EXPECT_EQ(page->m_strDimText, CString());
}

TEST_P(RowDrivenFlowTest, APickInAMultipleChoiceListFlipsItsCheckOnce) {
    OpenRowDriven(GetParam());
    Pick(M, "m2");
    EXPECT_EQ(List(M).Checked(), Texts{"m2"});
    Pick(M, "m1");
    EXPECT_EQ(List(M).Checked(), (Texts{"m1", "m2"}));
    Pick(M, "m2");
    EXPECT_EQ(List(M).Checked(), Texts{"m1"});
    EXPECT_EQ(page->m_strDimText, CString(u"A1-B1-C1 P"));
}

TEST_P(RowDrivenFlowTest, TheRowsShownAtCloseComeBackFromThePagesSection) {
    // Tabbed: one section per characteristic; match table: one per product.
    const CString section = GetParam() == PageKind::Tabbed ? CString(u"设备默认初始化参数12") : CString(u"设备默认初始化参数1");
    CIniFile::WriteInt(section, u"B", 2, g_strUserIni);
    OpenRowDriven(GetParam());
    EXPECT_EQ(List(B).Selected(), "b3");
    List(C).SelectRow(1);
    page->SaveSelectedRows();
    const CString cSection = GetParam() == PageKind::Tabbed ? CString(u"设备默认初始化参数13") : CString(u"设备默认初始化参数1");
    EXPECT_EQ(CIniFile::GetInt(cSection, u"C", 99, g_strUserIni), 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, RowDrivenFlowTest, ::testing::Values(PageKind::Tabbed, PageKind::MatchTable),
                         [](const ::testing::TestParamInfo<PageKind>& info) {
                             return std::string(info.param == PageKind::Tabbed ? "Tabbed" : "MatchTable");
                         });

// The tabbed page's rule editor offers the names of every sub-product, visible tab or not, once.
TEST_F(EngineFixture, TheRuleEditorOfTheTabbedPageOffersTheSubProductsNamesOnce) {
    Product(1, u"");
    Cstic(1, 11, u"S1", {{u"S1", u"S1"}});
    Cstic(1, 12, u"S2", {{u"S2", u"S2"}}, 0, 0);
    Cstic(1, 13, u"None", {{u"n", u"N"}});
    Product(2, u"");
    Cstic(2, 21, u"X", {{u"x", u"X"}});
    Cstic(2, 22, u"Y", {{u"y", u"Y"}});
    Product(3, u"rule of 3");
    Cstic(3, 31, u"Y", {{u"y", u"Y"}});
    Cstic(3, 32, u"Z", {{u"z", u"Z"}});
    Exec(u"update offerItem set characteristicGroupCode = 'S1' where offerItemId = 2");
    Exec(u"update offerItem set characteristicGroupCode = 'S2' where offerItemId = 3");
    Flush();
    page = std::make_unique<CConfiguratorEngine>(&view, source, 3);
    view.engine = page.get();
    page->SetPageOfferItemId(1);
    page->SetPolicies(CEnginePolicies::TabbedPage());
    page->OnDimSetting();
    EXPECT_EQ(view.editorSaw.offerItemId, 3);
    ASSERT_EQ(view.editorSaw.names.GetSize(), 3);
    EXPECT_EQ(view.editorSaw.names[0], CString(u"X"));
    EXPECT_EQ(view.editorSaw.names[1], CString(u"Y"));
    EXPECT_EQ(view.editorSaw.names[2], CString(u"Z"));
    // The rule offered is the shown sub-product's.
    EXPECT_EQ(view.editorSaw.rule, CString(u"rule of 3"));
    EXPECT_EQ(page->FindSubProduct(u"S1"), 2);
    EXPECT_EQ(page->FindSubProduct(u"S1' or '1'='1"), -1);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// Two matched products with a characteristic of the same name: the text takes the value of the
// product shown, also when its list shows none; the other's list counts for names the shown one lacks.
TEST_F(EngineFixture, TheShownProductsListSpeaksForANameTwoProductsShare) {
    Product(1, u"<%A%>/<%B%>");
    Cstic(1, 11, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
    Cstic(1, 12, u"B", {{u"b1", u"B1"}});
    Product(2, u"<%A%>/<%B%>");
    Cstic(2, 21, u"A", {{u"x1", u"X1"}, {u"x2", u"X2"}});
    Flush();
    page = std::make_unique<CConfiguratorEngine>(&view, source, 1);
    view.engine = page.get();
    page->SetPolicies(CEnginePolicies::MatchTablePage());
    for (int product : {1, 2}) {
        CArray<CParamItem*> items = page->ReadCharacteristicsOf(product);
        for (int i = 0; i < items.GetSize(); ++i) {
            items[i]->m_nOwner = product;
            lists.push_back(std::make_unique<TestList>(FALSE));
            page->CreateParamList(items[i], lists.back().get(), product);
        }
    }
    page->BuildDimensionText();
    EXPECT_EQ(page->m_strDimText, CString(u"A1/B1"));
    page->SetOfferItemId(2);
    TestList& x = List(21);
    x.SelectRow(1);
    page->OnRowListClick(&x);
    EXPECT_EQ(page->m_strDimText, CString(u"X2/B1"));
    x.SelectRow(1);
    page->OnRowListClick(&x);  // taken back: product 1's a1 does not stand in for it
    EXPECT_EQ(page->m_strDimText, CString(u"/B1"));
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// The tabbed page opens a missing local PDF's remote address in its own viewer; the list page
// leaves every PDF to the desktop.
TEST_F(EngineFixture, TheTabbedPageShowsAMissingPdfsRemoteAddressInItsViewer) {
    Product(1, u"");
    Flush();
    page = std::make_unique<CConfiguratorEngine>(&view, source, 1);
    CEnginePolicies policies;
    policies.remotePdfInViewer = true;
    page->SetPolicies(policies);
    CStringArray triple;
    triple.Add(u"PDF");
    triple.Add(u"<%InstallPath%>没有.pdf");
    triple.Add(u"http://example.invalid/s.pdf");
    page->OpenAttachment(triple, u"样本");
    EXPECT_EQ(view.opened, std::vector<std::string>{"html http://example.invalid/s.pdf | 样本"});
    triple.RemoveAt(2);
    page->OpenAttachment(triple, u"样本");  // fewer than three strings: nothing
    EXPECT_EQ(view.opened.size(), 1u);
}

}  // namespace
}  // namespace enginetest
