// The engine behind real list controls: the user clicks rows with the mouse, the parent window
// hands each click to the engine as the list page does, and the lists narrow.
#include "EngineTestSupport.h"

#include "configurator/CListCtrlValueList.h"
#include "platform/Afx.h"
#include "platform/controls/CListCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"

namespace enginetest {
namespace {

// The page's part in a click: the notifying list, its focus, the engine.
class ClickParent : public CWnd {
public:
    // Only NM_CLICK notifications whose control id lies between IDC_PARAM_LIST_FIRST and
    // IDC_PARAM_CONTROL_FIRST reach the engine. Every other notification is still answered with 0
    // and TRUE, so none of them gets default handling.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == NM_CLICK && header->idFrom >= IDC_PARAM_LIST_FIRST && header->idFrom <= IDC_PARAM_CONTROL_FIRST) {
            // The adapters are searched by the id of their list. Focus moves to the clicked list
            // before OnParamListClick runs, which is the order the page uses.
            for (auto& adapter : adapters)
                if (adapter->GetListCtrl()->GetDlgCtrlID() == static_cast<int>(header->idFrom)) {
                    adapter->GetListCtrl()->SetFocus();
                    engine->OnParamListClick(adapter.get());
                }
        }
        if (result) *result = 0;
        return TRUE;
    }
    // Set by OpenWithLists to the engine it creates. Until then it is null, and a click in that
    // range would dereference it.
    CConfiguratorEngine* engine = nullptr;
    // Owns the adapters. The list controls they wrap are owned by the fixture's controls vector
    // and must outlive them.
    std::vector<std::unique_ptr<CListCtrlValueList>> adapters;
};

class ListCtrlClickTest : public EngineFixture {
protected:
    // The engine goes first, so it no longer refers to lists or adapters while they are destroyed.
    // After that the lists, then their parent, and last the messages their destruction queued.
    void TearDown() override {
        page.reset();
        for (auto& list : controls) list->DestroyWindow();
        parent.DestroyWindow();
        qv::PumpMessages();
        qv::Headless().Reset();
        EngineFixture::TearDown();
    }
    // Builds one report list per characteristic that ReadCharacteristics returns, placed left to
    // right 100 pixels apart, and hands each one to the engine through an adapter.
    void OpenWithLists(int offer) {
        Flush();
        qv::Headless().Reset();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr));
        page = std::make_unique<CConfiguratorEngine>(&view, &data, offer);
        view.engine = page.get();
        parent.engine = page.get();
        CArray<CParamItem*> items = page->ReadCharacteristics();
        int nextId = IDC_PARAM_LIST_FIRST;
        for (int i = 0; i < items.GetSize(); ++i) {
            auto list = std::make_unique<CListCtrl>();
            // A multi-valued item keeps its index but moves into the multi-list id range. nextId
            // counts every item, so the third characteristic M (index 2) gets
            // IDC_PARAM_MULTI_LIST_FIRST + 2, as the test checks.
            const int id = items[i]->m_bMultiValued ? nextId + (IDC_PARAM_MULTI_LIST_FIRST - IDC_PARAM_LIST_FIRST) : nextId;
            ++nextId;
            ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                     CRect(3 + i * 100, 10, 93 + i * 100, 160), &parent, id));
            // Only multi-valued lists get checkboxes, which is how a click on one of their rows
            // can tick it.
            list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | (items[i]->m_bMultiValued ? LVS_EX_CHECKBOXES : 0));
            list->InsertColumn(0, items[i]->m_strCharacteristicName, LVCFMT_LEFT, 86);
            // The adapter is added to the parent before CreateParamList, so the engine fills the
            // list through an adapter that click routing can already find.
            parent.adapters.push_back(std::make_unique<CListCtrlValueList>(list.get()));
            page->CreateParamList(items[i], parent.adapters.back().get());
            controls.push_back(std::move(list));
        }
        // Run once all lists exist, so the dimension text sees every characteristic.
        page->BuildDimensionText();
        qv::PumpMessages();
    }
    // The cast holds because every list this fixture gives the engine is a CListCtrlValueList.
    CListCtrl& Ctrl(int characteristicId) {
        return *static_cast<CListCtrlValueList*>(page->FindListByCharacteristic(characteristicId))->GetListCtrl();
    }
    Texts Rows(int characteristicId) {
        Texts out;
        CListCtrl& list = Ctrl(characteristicId);
        for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0).ToUtf8());
        return out;
    }
    // Clicks the centre of the row's label, so the click goes through the control and its NM_CLICK
    // notification to ClickParent, as a real mouse click would.
    void UserClicks(int characteristicId, int row) {
        CListCtrl& list = Ctrl(characteristicId);
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_LABEL));
        user.Click(&list, r.CenterPoint());
        qv::PumpMessages();
    }

    ClickParent parent;
    std::vector<std::unique_ptr<CListCtrl>> controls;
    qv::ScriptedUser user;
};

TEST_F(ListCtrlClickTest, MouseClicksNarrowAndCheck) {
    Product(1, u"<%A%> <%M%>");
    Cstic(1, 11, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
    Cstic(1, 12, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}});
    Cstic(1, 13, u"M", {{u"m1", u"P"}, {u"m2", u"Q"}}, 1);
    // Choosing A's second value (112) leaves B only its first two values (121, 122), as the
    // assertions after the first click show.
    Condition(1, 1, 0, 11, 112, {121, 122});
    OpenWithLists(1);
    EXPECT_EQ(Ctrl(13).GetDlgCtrlID(), IDC_PARAM_MULTI_LIST_FIRST + 2);

    UserClicks(11, 1);
    EXPECT_EQ(Choice(11), 112);
    EXPECT_EQ(Rows(12), (Texts{"b1", "b2"}));
    EXPECT_EQ(Ctrl(11).GetNextItem(-1, LVNI_SELECTED), 1);
    // After narrowing, B has no selection and stays enabled.
    EXPECT_EQ(Ctrl(12).GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_TRUE(Ctrl(12).IsWindowEnabled());

    // A click on a multiple-choice row ticks it.
    UserClicks(13, 1);
    EXPECT_TRUE(Ctrl(13).GetCheck(1));
    EXPECT_FALSE(Ctrl(13).GetCheck(0));
    // The rule "<%A%> <%M%>" becomes "A2 Q": the codes of the chosen a2 and of the ticked m2.
    EXPECT_EQ(page->m_strDimText, CString(u"A2 Q"));

    // The chosen value clicked again: the choice goes and B is whole again.
    UserClicks(11, 1);
    // -1 means A has no choice left.
    EXPECT_EQ(Choice(11), -1);
    EXPECT_EQ(Ctrl(11).GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(Rows(12), (Texts{"b1", "b2", "b3"}));
    EXPECT_TRUE(Ctrl(13).GetCheck(1));
}

}  // namespace
}  // namespace enginetest
