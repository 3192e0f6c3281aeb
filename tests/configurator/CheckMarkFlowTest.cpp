// The check-mark flow of the pages whose lists only show which values something has: a row that
// becomes selected turns its mark over on multiple-choice lists only, clearing leaves rows and
// selections, and neither runs a statement (nothing propagates, loads or is built).
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class CheckMarkFlowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        page = std::make_unique<CConfiguratorEngine>(&view, source, -1);
        page->SetStatementObserver([this](const CString&) { ++statements; });
        Bind(u"极数", {u"1P", u"2P", u"3P"}, TRUE);
        Bind(u"颜色", {u"白色", u"灰色"}, FALSE);
        statements = 0;
    }
    void Bind(const CString& name, std::vector<CString> values, BOOL multi) {
        auto* item = new CParamItem;
        item->m_strCharacteristicName = name;
        item->m_bMultiValued = multi;
        for (const CString& text : values) {
            auto* value = new CParamValueItem;
            value->m_strValueName = text;
            item->m_arrValues.Add(value);
        }
        lists.push_back(std::make_unique<TestList>(multi));
        page->CreateParamList(item, lists.back().get());
    }
    int statements = 0;
};

TEST_F(CheckMarkFlowTest, ASelectedRowTurnsItsMarkOverOnMultipleChoiceListsOnly) {
    TestList& poles = *lists[0];
    TestList& colour = *lists[1];
    struct Step {
        TestList* list;
        int row;
        Texts polesChecked;
    };
    const Step steps[] = {
        {&poles, 2, {"3P"}},
        {&poles, 0, {"1P", "3P"}},
        {&poles, 2, {"1P"}},
        {&poles, 7, {"1P"}},  // no such row
        {&colour, 1, {"1P"}},  // a single-choice list has no marks to turn
    };
    for (const Step& s : steps) {
        page->FlipCheckOnSelection(s.list, s.row);
        EXPECT_EQ(s.polesChecked, poles.Checked()) << s.row;
    }
    EXPECT_EQ(Texts{}, colour.Checked());
    TestList unbound(TRUE);
    unbound.AddRow(u"x", nullptr);
    page->FlipCheckOnSelection(&unbound, 0);
    EXPECT_EQ(Texts{}, unbound.Checked()) << "a list the engine does not know is left alone";
    EXPECT_EQ(0, statements);
}

TEST_F(CheckMarkFlowTest, ClearingLeavesRowsAndSelections) {
    TestList& poles = *lists[0];
    poles.SetCheck(0, TRUE);
    poles.SetCheck(2, TRUE);
    poles.SelectRow(1);
    page->ClearAllChecks();
    EXPECT_EQ(Texts{}, poles.Checked());
    EXPECT_EQ((Texts{"1P", "2P", "3P"}), poles.Texts());
    EXPECT_EQ("2P", poles.Selected());
    EXPECT_EQ(0, statements);
}

}  // namespace
}  // namespace enginetest
