// The engine under the policies of the pages whose controls hold the choice, without windows:
// what each named difference from the list page changes.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class PagePoliciesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Product(30, u"");
        Cstic(30, 31, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
        Cstic(30, 32, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}});
        Cstic(30, 33, u"C", {{u"c1", u"C1"}, {u"c2", u"C2"}});
        // a1 together with b1 implies c2.
        Combination(30, 1, {{31, 311}, {32, 321}}, 33, 332);
        // a2 holds a condition that names no allowed value of its own characteristic.
        Condition(30, 7, 0, 31, 312);
    }
    // Opens the product and leaves every list without a selection, under the policies given.
    void OpenWith(const CEnginePolicies& policies) {
        Open(30);
        page->SetPolicies(policies);
        for (auto& list : lists)
            for (auto& row : list->rows) row.selected = false;
    }
    void Select(int characteristicId, int row) { List(characteristicId).SelectRow(row); }
};

TEST_F(PagePoliciesTest, ACombinationRuleHoldsOnAnyOneOfItsConditionsWhereThePageSaysSo) {
    OpenWith(CEnginePolicies::DynamicPage());
    Select(31, 0);  // a1 alone
    CCompositeValueMap composites;
    page->GetCompositeValues(composites);
    int implied = -1;
    EXPECT_TRUE(composites.Lookup(33, implied));
    EXPECT_EQ(implied, 332);

    OpenWith(CEnginePolicies::PlcRackPage());  // every condition, read from the selected rows
    Select(31, 0);
    composites.RemoveAll();
    page->GetCompositeValues(composites);
    EXPECT_EQ(composites.GetCount(), 0);
    Select(32, 0);
    page->GetCompositeValues(composites);
    EXPECT_EQ(composites.GetCount(), 1);
}

TEST_F(PagePoliciesTest, AConditionWithoutValuesEmptiesItsCharacteristicWhereThePageSaysSo) {
    OpenWith(CEnginePolicies::DynamicPage());
    CAllowedValueMap allowed;
    ASSERT_TRUE(page->GetAllowedValues(31, 312, allowed));
    CValueIdArray ids;
    ASSERT_TRUE(allowed.Lookup(31, ids));
    EXPECT_EQ(ids.GetSize(), 0);
    // An empty set keeps no value; the list stays enabled, its characteristic has values.
    page->RefillAllowedValues(&List(31), ids);
    EXPECT_TRUE(List(31).Texts().empty());
    EXPECT_TRUE(List(31).enabled);

    OpenWith(CEnginePolicies());  // the list page: such a condition narrows nothing
    allowed.RemoveAll();
    EXPECT_FALSE(page->GetAllowedValues(31, 312, allowed));
    page->RefillAllowedValues(&List(31), CValueIdArray());
    EXPECT_EQ(List(31).Texts(), (Texts{"a1", "a2"}));
}

TEST_F(PagePoliciesTest, TheRackPageSelectsALoneRowAndTheListPageDoesNot) {
    CValueIdArray only;
    only.Add(322);
    OpenWith(CEnginePolicies::PlcRackPage());
    page->RefillAllowedValues(&List(32), only);
    EXPECT_EQ(List(32).Selected(), "b2");
    OpenWith(CEnginePolicies());
    page->RefillAllowedValues(&List(32), only);
    EXPECT_EQ(List(32).Selected(), "");
}

TEST_F(PagePoliciesTest, ARowPickedTwiceIsTakenBack) {
    OpenWith(CEnginePolicies::PlcRackPage());
    Select(32, 1);
    page->OnRowPicked(&List(32));
    int remembered = -1;
    EXPECT_TRUE(page->m_mapRows.Lookup(&List(32), remembered));
    EXPECT_EQ(remembered, 1);
    page->OnRowPicked(&List(32));
    EXPECT_EQ(List(32).Selected(), "");
    EXPECT_FALSE(page->m_mapRows.Lookup(&List(32), remembered));
}

}  // namespace
}  // namespace enginetest
