// Constraint propagation driven by clicks on the lists of small hand-made products.
#include "EngineTestSupport.h"

#include "common/CIniFile.h"

namespace enginetest {
namespace {

// Product 1: A (a1 a2 a3), B (b1..b4), C (c1 c2), D (d1 d2 d3), E (values outside the product),
// K (hidden composite characteristic k1 k2).
class PropagationTest : public EngineFixture {
protected:
    static constexpr int A = 11, B = 12, C = 13, D = 14, E = 15, K = 16;
    void SetUp() override {
        EngineFixture::SetUp();
        Product(1, u"X<%A%>×<%B%>-<%D%><%K%>");
        Cstic(1, A, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}, {u"a3", u"A3"}});
        Cstic(1, B, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}, {u"b4", u"B4"}});
        Cstic(1, C, u"C", {{u"c1", u"C1"}, {u"c2", u"C2"}});
        Cstic(1, D, u"D", {{u"d1", u"D1"}, {u"d2", u"D2"}, {u"d3", u"D3"}});
        Cstic(1, K, u"K", {{u"k1", u"K1"}, {u"k2", u"K2"}}, 0, 0);
        // E's values exist but are not values of product 1: its list stays empty.
        Exec(u"insert into Characteristic (characteristicId, offerItemId, characteristicName, characteristicOrder, multiValued, ReadOnly, Visable) values (15, 1, 'RQ==', 15, 0, 0, 1)");
        Exec(u"insert into CharacteristicValue (characteristicValueId, characteristicId, characteristicValueName, valueCode) values (151, 15, 'e1', 'E1')");
    }
};

TEST_F(PropagationTest, TopLevelConditionNarrowsAndDeselectingRestores) {
    Condition(1, 1, 0, A, 111, {121, 122, 123});
    Open(1);
    // At start every list shows all values, row 0 selected but nothing chosen.
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3", "b4"}));
    EXPECT_EQ(List(A).Selected(), "a1");
    EXPECT_EQ(Choice(A), -1);
    EXPECT_EQ(page->m_strDimText, CString(u"XA1×B1-D1"));  // restored rows count for the text

    Click(A, "a1");
    EXPECT_EQ(Choice(A), 111);
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3"}));
    EXPECT_EQ(List(B).Selected(), "");  // the restored row is gone with the refill
    EXPECT_TRUE(List(B).enabled);
    // The reset took the restored rows away: only A's choice is left for the text.
    EXPECT_EQ(page->m_strDimText, CString(u"XA1-"));
    EXPECT_TRUE(page->m_mapPending.IsEmpty());

    // A second click on the chosen value clears the choice and deselects the row.
    Click(A, "a1");
    EXPECT_EQ(Choice(A), -1);
    EXPECT_EQ(List(A).Selected(), "");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3", "b4"}));
    EXPECT_EQ(page->m_strDimText, CString(u"X-"));
}

TEST_F(PropagationTest, AncestorConditionFiresOnlyUnderItsParentValue) {
    const int parent = Condition(1, 1, 0, A, 112);
    Condition(1, 2, parent, C, 131, {121, 122});
    Open(1);
    // A's selected row is a1: the condition under "A = a2" does not fire.
    Click(C, "c1");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3", "b4"}));
    Click(A, "a2");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2"}));
    // A missing ancestor row stops the walk.
    Exec(u"delete from CompositeCharacteristicConstituent where ID = 1");
    Flush();
    Click(C, "c2");
    Click(C, "c1");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3", "b4"}));
}

TEST_F(PropagationTest, TwoNarrowingRulesIntersectAndAnEmptyIntersectionShowsAll) {
    Condition(1, 1, 0, A, 111, {121, 122, 123});
    Condition(1, 2, 0, C, 131, {122, 123, 124});
    Condition(1, 3, 0, C, 132, {124});
    Condition(1, 4, 0, A, 112, {121, 122});
    Condition(1, 5, 0, D, 142, {123, 124});
    Open(1);
    Click(A, "a1");
    Click(C, "c1");
    EXPECT_EQ(List(B).Texts(), (Texts{"b2", "b3"}));
    EXPECT_EQ(Choice(B), -1);
    // a2 allows b1 b2, d2 allows b3 b4: nothing is left, and B shows every value again.
    Click(C, "c1");
    Click(A, "a2");
    Click(D, "d2");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3", "b4"}));
    EXPECT_EQ(Choice(B), -1);
}

TEST_F(PropagationTest, LaterRuleRowForTheSameCharacteristicReplacesTheEarlier) {
    Condition(1, 1, 0, A, 113, {121, 122});
    Condition(1, 2, 0, A, 113, {123, 124});
    Open(1);
    CAllowedValueMap allowed;
    ASSERT_TRUE(page->GetAllowedValues(A, 113, allowed));
    CValueIdArray ids;
    ASSERT_TRUE(allowed.Lookup(B, ids));
    EXPECT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 123);
    EXPECT_FALSE(page->GetAllowedValues(A, 111, allowed));
}

TEST_F(PropagationTest, SingleRemainingValueIsChosenAndPropagatesOn) {
    Condition(1, 1, 0, A, 113, {124});
    Condition(1, 2, 0, B, 124, {142, 143});
    Condition(1, 3, 0, D, 143, {151});  // E's only allowed value is no value of the product
    Open(1);
    Click(A, "a3");
    EXPECT_EQ(List(B).Texts(), Texts{"b4"});
    EXPECT_EQ(List(B).Selected(), "b4");
    EXPECT_EQ(Choice(B), 124);
    EXPECT_EQ(List(D).Texts(), (Texts{"d2", "d3"}));
    EXPECT_EQ(page->m_strDimText, CString(u"XA3×B4-"));
    // The chosen-by-itself value stays chosen on the next click elsewhere.
    Click(C, "c2");
    EXPECT_EQ(Choice(B), 124);
    EXPECT_EQ(List(D).Texts(), (Texts{"d2", "d3"}));
    // Choosing d3 narrows E, whose value query has no rows: the list is disabled.
    Click(D, "d3");
    EXPECT_TRUE(List(E).Texts().empty());
    EXPECT_FALSE(List(E).enabled);
    EXPECT_TRUE(List(D).enabled);
}

TEST_F(PropagationTest, CompositeRuleNeedsEveryCharacteristicAndNarrowsThroughItsValue) {
    // (A in {a1, a2}) and (C = c1) imply K = k2; K = k2 allows D d1 only.
    Combination(1, 1, {{A, 111}, {A, 112}, {C, 131}}, K, 162);
    Condition(1, 1, 0, K, 162, {141, 142});
    Open(1);
    CCompositeValueMap composites;
    Click(A, "a2");
    page->GetCompositeValues(composites);
    EXPECT_TRUE(composites.IsEmpty());  // C unchosen
    EXPECT_EQ(List(D).Texts(), (Texts{"d1", "d2", "d3"}));
    Click(C, "c2");
    page->GetCompositeValues(composites);
    EXPECT_TRUE(composites.IsEmpty());
    Click(C, "c1");
    page->GetCompositeValues(composites);
    int value = 0;
    ASSERT_TRUE(composites.Lookup(K, value));
    EXPECT_EQ(value, 162);
    EXPECT_EQ(List(D).Texts(), (Texts{"d1", "d2"}));
    // The composite value fills its placeholder although K has no list.
    EXPECT_EQ(page->m_strDimText, CString(u"XA2-K2"));
}

// A click reads the combination rules once, shared by propagation, attachments and annotation,
// and only the rules that name a value chosen now: rules that cannot apply add no statement.
TEST_F(PropagationTest, CombinationRulesAreReadOncePerClickAndOnlyWhereTheyCanApply) {
    Combination(1, 1, {{A, 112}, {C, 131}}, K, 162);
    Condition(1, 1, 0, K, 162, {141, 142});
    Open(1);
    Click(C, "c1");
    std::vector<CString> log;
    page->SetStatementObserver([&log](const CString& sql) { log.push_back(sql); });
    auto ruleReads = [&log] {
        int n = 0;
        for (const CString& sql : log)
            if (sql.Find(u"from CompositeCharacteristic ") >= 0) ++n;
        return n;
    };
    Click(A, "a2");
    EXPECT_EQ(ruleReads(), 1);
    EXPECT_EQ(List(D).Texts(), (Texts{"d1", "d2"}));
    EXPECT_EQ(page->m_strDimText, CString(u"XA2-K2"));
    const size_t statements = log.size();

    // A hundred rules on values nobody chose, and one whose other half is not chosen.
    page->SetStatementObserver({});
    for (int id = 2; id <= 101; ++id) Combination(1, id, {{B, 121 + id % 4}, {D, 141 + id % 3}}, K, 161);
    Combination(1, 102, {{A, 112}, {B, 124}}, K, 161);
    Flush();
    Click(A, "a2");  // deselect
    log.clear();
    page->SetStatementObserver([&log](const CString& sql) { log.push_back(sql); });
    Click(A, "a2");
    EXPECT_EQ(log.size(), statements);
    EXPECT_EQ(ruleReads(), 1);
    EXPECT_EQ(List(D).Texts(), (Texts{"d1", "d2"}));
    EXPECT_EQ(page->m_strDimText, CString(u"XA2-K2"));

    // Outside a click every call reads afresh.
    log.clear();
    CCompositeValueMap composites;
    page->GetCompositeValues(composites);
    page->GetCompositeValues(composites);
    EXPECT_EQ(ruleReads(), 2);
    int value = 0;
    ASSERT_TRUE(composites.Lookup(K, value));
    EXPECT_EQ(value, 162);
}

TEST_F(PropagationTest, MultipleChoiceKeepsCheckMarksThroughPropagation) {
    Cstic(1, 17, u"M", {{u"m1", u"P"}, {u"m2", u"Q"}, {u"m3", u"R"}}, 1);
    Exec(u"update offerItem set DimensionRule = 'M=<%M%>' where offerItemId = 1");
    Condition(1, 1, 0, A, 112, {171, 172});
    Open(1);
    TestList& m = List(17);
    EXPECT_TRUE(m.HasCheckBoxes());
    Click(17, "m1");
    Click(17, "m2");
    EXPECT_EQ(m.Checked(), (Texts{"m1", "m2"}));
    EXPECT_EQ(page->m_strDimText, CString(u"M=P Q"));
    Click(A, "a2");
    EXPECT_EQ(m.Texts(), (Texts{"m1", "m2"}));
    EXPECT_EQ(m.Checked(), (Texts{"m1", "m2"}));
    // Reselect: no choice, no check mark, no selection, every value back.
    page->OnReselect();
    EXPECT_TRUE(page->m_mapChoices.IsEmpty());
    EXPECT_EQ(m.Texts(), (Texts{"m1", "m2", "m3"}));
    EXPECT_TRUE(m.Checked().empty());
    EXPECT_EQ(List(A).Selected(), "");
    EXPECT_EQ(page->m_strDimText, CString());
}

TEST_F(PropagationTest, ApplyConstraintsExemptsEarlierListsThatShowAValue) {
    Condition(1, 1, 0, C, 131, {111, 112});
    Condition(1, 2, 0, C, 131, {141});
    Open(1);
    TestList& c = List(C);
    c.SelectRow(0);
    EXPECT_TRUE(page->ApplyConstraints(&c));
    EXPECT_EQ(List(A).Texts(), (Texts{"a1", "a2", "a3"}));  // A comes first and shows a value
    EXPECT_EQ(List(D).Texts(), Texts{"d1"});
    List(A).SelectRow(-1);
    EXPECT_TRUE(page->ApplyConstraints(&c));
    EXPECT_EQ(List(A).Texts(), (Texts{"a1", "a2"}));
    c.SelectRow(-1);
    EXPECT_FALSE(page->ApplyConstraints(&c));
}

TEST_F(PropagationTest, RowsAreRestoredAndSavedPerProduct) {
    Open(1);
    List(B).SelectRow(2);
    List(D).SelectRow(-1);
    page->SaveSelectedRows();
    EXPECT_TRUE(page->m_mapControls.IsEmpty());
    // Stored rows: 2 for B, -1 for D (first row shown), 0 for the others.
    Open(1);
    EXPECT_EQ(List(B).Selected(), "b3");
    EXPECT_EQ(List(D).Selected(), "d1");
    EXPECT_EQ(Choice(B), -1);
    EXPECT_EQ(CIniFile::GetInt(u"设备默认初始化参数1", u"B", 99, g_strUserIni), 2);
    EXPECT_EQ(CIniFile::GetInt(u"设备默认初始化参数1", u"D", 99, g_strUserIni), -1);
}

TEST_F(PropagationTest, CyclicConditionTreeEnds) {
    Condition(1, 1, 2, A, 111, {121});
    Condition(1, 2, 1, A, 111, {122});
    Open(1);
    Click(A, "a1");
    EXPECT_EQ(List(B).Texts(), (Texts{"b1", "b2", "b3", "b4"}));
}

TEST_F(PropagationTest, MissingProductOrDatabaseGivesAnEmptyPage) {
    Open(99);
    EXPECT_TRUE(lists.empty());
    EXPECT_TRUE(page->m_strName.IsEmpty());
    EXPECT_TRUE(page->m_strDimText.IsEmpty());
    g_adoServer.Close();
    Open(1);
    EXPECT_TRUE(lists.empty());
    EXPECT_TRUE(page->m_strDimText.IsEmpty());
    page->OnReselect();
    page->OnValueChanged();
}

}  // namespace
}  // namespace enginetest
