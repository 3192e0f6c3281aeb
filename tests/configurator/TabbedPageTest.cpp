// The tabbed configurator page on a hand-made product of two sub-products under the scripted
// user: tabs from the product's characteristics, lists per sub-product, picks in both tabs whose
// rules narrow across the tabs, the active sub-product's attachments, the annotation text and the
// clipboard, the display-flag settings, the rule editor and the rows kept per characteristic.
#include "tests/platform/win/WinTestSupport.h"

#include "EngineTestSupport.h"
#include "PageFixtures.h"

#include "common/CIniFile.h"
#include "configurator/CDlgParamTab.h"
#include "platform/controls/CListBox.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdlib>

namespace enginetest {
namespace {

// Product 1 "QVM": tabs "本体", "幽灵" and "脱扣"; "本体" and "脱扣" are sub-products 2 and 3, "幽灵"
// is no group code. Sub-product 2: F (f1 f2), P (p3 p4). Sub-product 3: K (k1 k2), I (i1..i4), M (multiple
// choice m1 m2). Beneath F = f2 (the other tab), K = k2 allows I3 and I4; without it, I1 to I3.
class TabbedPageTest : public PageFixture<CDlgParamTab> {
protected:
    static constexpr int F = 21, P = 22, K = 31, I = 32, M = 33;
    void SetUp() override {
        StartPageTest();
        Product(1, u"T<%F%>/<%P%><%K%> <%I%> <%M%>");
        Cstic(1, 11, u"本体", {{u"本体", u"B"}});
        Cstic(1, 12, u"幽灵", {{u"幽灵", u"G"}});
        Cstic(1, 13, u"脱扣", {{u"脱扣", u"T"}});
        Product(2, u"");
        Cstic(2, F, u"F", {{u"f1", u"F1"}, {u"f2", u"F2"}});
        Cstic(2, P, u"P", {{u"p3", u"3"}, {u"p4", u"4"}});
        Product(3, u"");
        Cstic(3, K, u"K", {{u"k1", u"TM"}, {u"k2", u"E"}});
        Cstic(3, I, u"I", {{u"i1", u"I1"}, {u"i2", u"I2"}, {u"i3", u"I3"}, {u"i4", u"I4"}});
        Cstic(3, M, u"M", {{u"m1", u"X"}, {u"m2", u"Y"}}, 1);
        Exec(u"update offerItem set characteristicGroupCode = '本体' where offerItemId = 2");
        Exec(u"update offerItem set characteristicGroupCode = '脱扣' where offerItemId = 3");
        Condition(3, 1, 0, K, 312, {321, 322, 323});
        const int anchor = Condition(3, 2, 0, F, 212);
        Condition(3, 3, anchor, K, 312, {323, 324});
        // The product's sample, and the electronic trip unit's curve (of sub-product 3).
        Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (1, 'pdf', '<%InstallPath%>样本.pdf', 'http://example.invalid/s.pdf')");
        Exec(u"insert into ItemAttachment (offerItemId, resId, Position, Descrip) values (1, 1, 'PDF', '样本')");
        Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (2, 'jpg', '<%InstallPath%>e.jpg', '')");
        Exec(u"insert into CharacteristicValueAttachment (offerItemId, characteristicValueId, resId, Position, Descrip) values (3, 312, 2, 'Curve', '电子式曲线')");
        Flush();
        CreateMainStandIn();
    }
    void OpenPage() {
        dlg.m_nOfferItemId = 1;
        dlg.m_nFolderId = 77;
        ASSERT_TRUE(dlg.Create(IDD_PARAM_TAB, &parent));
        dlg.MoveWindow(0, 0, 800, 600);
        dlg.ShowWindow(SW_SHOW);
        qv::PumpMessages();
    }
    CListCtrl* ListOf(int characteristicId) { return dlg.FindList(characteristicId); }
    Texts Rows(int characteristicId) { return RowTexts(ListOf(characteristicId)); }
    std::string Selected(int characteristicId) { return SelectedRowText(ListOf(characteristicId)); }
    // The user clicks the row showing text.
    void UserPicks(int characteristicId, const char* text) {
        CListCtrl* list = ListOf(characteristicId);
        ASSERT_TRUE(list->IsWindowVisible()) << text;
        const Texts rows = Rows(characteristicId);
        const auto at = std::find(rows.begin(), rows.end(), text);
        ASSERT_NE(at, rows.end()) << text;
        CRect r;
        ASSERT_TRUE(list->GetItemRect(static_cast<int>(at - rows.begin()), &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
    void UserShowsTab(int tab) {
        CRect r;
        ASSERT_TRUE(dlg.m_tabCtrl.GetItemRect(tab, &r));
        user.Click(&dlg.m_tabCtrl, r.CenterPoint());
        qv::PumpMessages();
    }
    CString Text(int id) {
        CString t;
        dlg.GetDlgItemText(id, t);
        return t;
    }
    bool Shown(int id) { return dlg.GetDlgItem(id)->IsWindowVisible() != FALSE; }

    qv::ScriptedUser user;
};

TEST_F(TabbedPageTest, PicksInBothTabsNarrowAcrossTheTabsAndTheTextGoesToTheClipboard) {
    OpenPage();
    // A tab per characteristic of the product, the one that is no group code ("幽灵") too.
    ASSERT_EQ(dlg.m_tabCtrl.GetItemCount(), 3);
    EXPECT_EQ(dlg.m_tabCtrl.GetCurSel(), 0);
    EXPECT_EQ(dlg.m_nShownSubProductId, 2);
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString(u"P1"));
    // List ids run on across the tabs; the lists are children of the tab control.
    EXPECT_EQ(ListOf(F)->GetDlgCtrlID(), 2000);
    EXPECT_EQ(ListOf(P)->GetDlgCtrlID(), 2001);
    EXPECT_EQ(ListOf(K)->GetDlgCtrlID(), 2002);
    EXPECT_EQ(ListOf(M)->GetDlgCtrlID(), 2054);
    EXPECT_EQ(ListOf(F)->GetParent(), &dlg.m_tabCtrl);
    EXPECT_TRUE(ListOf(F)->IsWindowVisible());
    EXPECT_FALSE(ListOf(K)->IsWindowVisible());
    // The product's sample is there from the start; the rows shown at start make the text.
    EXPECT_TRUE(Shown(IDC_PARAM_PDF));
    EXPECT_EQ(Text(IDC_PARAM_PDF), CString(u"样本"));
    EXPECT_FALSE(Shown(IDC_PARAM_CURVE));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3TM I1"));

    // In the trip unit's tab, with frame f1 in the body's tab, k2 allows i1 to i3.
    UserShowsTab(2);
    EXPECT_EQ(dlg.m_nShownSubProductId, 3);
    EXPECT_FALSE(ListOf(F)->IsWindowVisible());
    EXPECT_TRUE(ListOf(K)->IsWindowVisible());
    UserPicks(K, "k2");
    EXPECT_EQ(Rows(I), (Texts{"i1", "i2", "i3"}));
    EXPECT_TRUE(Shown(IDC_PARAM_CURVE));
    EXPECT_EQ(Text(IDC_PARAM_CURVE), CString(u"电子式曲线"));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3E"));

    // Frame f2 in the body's tab: now k2 allows i3 and i4.
    UserShowsTab(0);
    EXPECT_EQ(dlg.m_nShownSubProductId, 2);
    EXPECT_FALSE(Shown(IDC_PARAM_CURVE));  // the body has no curve
    UserPicks(F, "f2");
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF2/3E"));
    UserShowsTab(2);
    EXPECT_EQ(Selected(K), "k2");  // the other tab's picks are kept
    UserPicks(K, "k1");
    UserPicks(K, "k2");
    EXPECT_EQ(Rows(I), (Texts{"i3", "i4"}));
    UserPicks(I, "i4");
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF2/3E I4"));

    // A second click on the row last picked takes the value back.
    UserPicks(I, "i4");
    EXPECT_EQ(Selected(I), "");
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF2/3E"));

    // Multiple choice: each pick flips its row's check once.
    UserPicks(M, "m2");
    UserPicks(M, "m1");
    EXPECT_TRUE(ListOf(M)->GetCheck(0));
    EXPECT_TRUE(ListOf(M)->GetCheck(1));
    UserPicks(M, "m2");
    EXPECT_TRUE(ListOf(M)->GetCheck(0));
    EXPECT_FALSE(ListOf(M)->GetCheck(1));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF2/3E X"));
    if (const char* shot = std::getenv("QV_PARAM_TAB_PNG")) qv::RenderWindowToPng(dlg.m_hWnd, shot);

    user.Click(dlg.GetDlgItem(IDC_PARAM_COPY_TO_CURRENT));
    qv::PumpMessages();
    CString clip;
    ASSERT_TRUE(qv::Headless().GetClipboardText(clip));
    EXPECT_EQ(clip, CString(u"TF2/3E X"));

    // Reselect: every list of every tab shows all its values again, none selected.
    user.Click(dlg.GetDlgItem(IDC_PARAM_RESELECT));
    qv::PumpMessages();
    EXPECT_EQ(Rows(I).size(), 4u);
    EXPECT_EQ(Selected(F), "");
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString());

    // The rows kept at close are per characteristic id.
    UserPicks(K, "k2");
    dlg.DestroyWindow();
    EXPECT_EQ(CIniFile::GetInt(u"设备默认初始化参数31", u"K", 99, g_strUserIni), 1);
    EXPECT_EQ(CIniFile::GetInt(u"设备默认初始化参数21", u"F", 99, g_strUserIni), -1);
}

// The tab of a name that is no group code is shown empty: it hides every list and leaves the
// previous tab's sub-product active, with its attachments.
TEST_F(TabbedPageTest, ATabThatNamesNoSubProductIsShownEmpty) {
    OpenPage();
    TCITEM tab{};
    tab.mask = TCIF_TEXT;
    char16_t text[32] = {};
    tab.pszText = text;
    tab.cchTextMax = 32;
    ASSERT_TRUE(dlg.m_tabCtrl.GetItem(1, &tab));
    EXPECT_EQ(CString(text), CString(u"幽灵"));
    UserShowsTab(2);
    UserPicks(K, "k2");
    ASSERT_TRUE(Shown(IDC_PARAM_CURVE));
    UserShowsTab(1);
    EXPECT_EQ(dlg.m_tabCtrl.GetCurSel(), 1);
    for (int c : {F, P, K, I, M}) EXPECT_FALSE(ListOf(c)->IsWindowVisible()) << c;
    EXPECT_EQ(dlg.m_nShownSubProductId, 3);
    EXPECT_TRUE(Shown(IDC_PARAM_CURVE));
    EXPECT_EQ(Text(IDC_PARAM_CURVE), CString(u"电子式曲线"));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3E"));
    UserShowsTab(0);
    EXPECT_EQ(dlg.m_nShownSubProductId, 2);
    EXPECT_TRUE(ListOf(F)->IsWindowVisible());
}

TEST_F(TabbedPageTest, AnEmptyTextIsReportedUnderErr) {
    Exec(u"update offerItem set DimensionRule = '' where offerItemId = 1");
    Flush();
    OpenPage();
    user.Click(dlg.GetDlgItem(IDC_PARAM_COPY_TO_CURRENT));
    qv::PumpMessages();
    ASSERT_EQ(qv::Headless().MessageBoxes().size(), 1u);
    EXPECT_EQ(qv::Headless().MessageBoxes()[0].text, CString(u"No Text!"));
    EXPECT_EQ(qv::Headless().MessageBoxes()[0].caption, CString(u"Err"));
}

TEST_F(TabbedPageTest, TheRuleEditorOffersEverySubProductsNames) {
    OpenPage();
    UserShowsTab(2);
    std::vector<std::string> names;
    qv::Headless().WhenIdle([&] {
        CWnd* editor = CWnd::GetActiveWindow();
        ASSERT_TRUE(editor);
        auto* list = static_cast<CListBox*>(editor->GetDlgItem(IDC_DIM_NAMES));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString name;
            list->GetText(i, name);
            names.push_back(name.ToUtf8());
        }
        user.Click(editor->GetDlgItem(IDCANCEL));
    });
    user.Click(dlg.GetDlgItem(IDC_PARAM_DIM_SETTING));
    qv::PumpMessages();
    EXPECT_EQ(names, (Texts{"F", "P", "K", "I", "M"}));
}

struct FlagCase {
    const char* name;
    const char16_t* key;   // nullptr: the key is not in the settings file
    int setting;
    const char16_t* cell;  // the product's flag for the control
    int control;
    bool shown;
};

class TabbedPageFlagTest : public TabbedPageTest, public ::testing::WithParamInterface<FlagCase> {};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

TEST_P(TabbedPageFlagTest, AControlIsHiddenOnlyWhenTheUserAndTheProductBothSaySo) {
    const FlagCase& c = GetParam();
    const char16_t* column = c.control == IDC_PARAM_COPY_TO_CURRENT ? u"ShowDimSetting" : u"ShowDim";
    Exec(enginetest::F(u"update offerItem set %s = '%s' where offerItemId = 1", column, c.cell));
    Flush();
    if (c.key) CIniFile::WriteInt(u"common", c.key, c.setting, g_strUserIni);
    OpenPage();
    EXPECT_EQ(Shown(c.control), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TabbedPageFlagTest,
    ::testing::Values(FlagCase{"OffAndAllowed", u"显示标到当前", 0, u"1", IDC_PARAM_COPY_TO_CURRENT, false},
                      FlagCase{"OffButNotAllowed", u"显示标到当前", 0, u"0", IDC_PARAM_COPY_TO_CURRENT, true},
                      FlagCase{"NoKey", nullptr, 0, u"1", IDC_PARAM_COPY_TO_CURRENT, true},
                      FlagCase{"On", u"显示标描述", 1, u"1", IDC_PARAM_SHOW_DESCRIPTION, true},
                      FlagCase{"DescriptionOff", u"显示标描述", 0, u"1", IDC_PARAM_SHOW_DESCRIPTION, false}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// A multiple-choice list narrowed to one value selects it, and the selection checks it once, as a
// pick of it would.
TEST_F(TabbedPageTest, AValueLeftAloneInAMultipleChoiceListIsSelectedAndCheckedOnce) {
    Condition(3, 4, 0, K, 311, {332});
    Flush();
    OpenPage();
    UserShowsTab(2);
    UserPicks(K, "k2");
    UserPicks(K, "k1");
    EXPECT_EQ(Rows(M), Texts{"m2"});
    EXPECT_EQ(Selected(M), "m2");
    EXPECT_TRUE(ListOf(M)->GetCheck(0));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3TM Y"));
}

TEST_F(TabbedPageTest, TheBoxAndTheSpaceBarTurnAMarkOverAndThePageHearsIt) {
    OpenPage();
    UserShowsTab(2);
    CListCtrl* list = ListOf(M);
    auto clickBox = [&](int row) {
        CRect bounds;
        ASSERT_TRUE(list->GetItemRect(row, &bounds, LVIR_BOUNDS));
        user.Click(list, CPoint(bounds.left + 6 + bounds.Height() / 2, bounds.CenterPoint().y));
        qv::PumpMessages();
    };
    // The row highlighted from the start is ticked on its box; the annotation takes its code.
    ASSERT_EQ(Selected(M), "m1");
    ASSERT_FALSE(list->GetCheck(0));
    clickBox(0);
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3TM I1 X"));
    // A ticked row is unticked on its box.
    clickBox(0);
    EXPECT_FALSE(list->GetCheck(0));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3TM I1"));
    // Another row's box: that row alone turns over.
    clickBox(0);
    clickBox(1);
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_TRUE(list->GetCheck(1));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3TM I1 X Y"));
    // The space bar turns the focused row over.
    user.PressKey(VK_SPACE);
    qv::PumpMessages();
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_FALSE(list->GetCheck(1));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"TF1/3TM I1 X"));
}

TEST_F(TabbedPageTest, TheSpaceBarKeepsTheHighlightAndThePlaceOfTheRowItTurnsOver) {
    OpenPage();
    UserShowsTab(2);
    CListCtrl* list = ListOf(M);
    ASSERT_EQ(Selected(M), "m1");
    CRect label;
    ASSERT_TRUE(list->GetItemRect(0, &label, LVIR_LABEL));
    user.Click(list, label.CenterPoint());
    qv::PumpMessages();
    ASSERT_EQ(list->GetSafeHwnd(), ::GetFocus());
    // Ticked and unticked again: the row stays highlighted and keeps the keyboard.
    const struct {
        bool checked;
        const char16_t* text;
    } presses[] = {{true, u"TF1/3TM I1 X"}, {false, u"TF1/3TM I1"}, {true, u"TF1/3TM I1 X"}};
    for (const auto& p : presses) {
        user.PressKey(VK_SPACE);
        qv::PumpMessages();
        EXPECT_EQ(p.checked, list->GetCheck(0) != FALSE);
        EXPECT_EQ(Selected(M), "m1");
        EXPECT_EQ(0, list->GetNextItem(-1, LVNI_FOCUSED));
        EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(p.text));
    }
    // The next arrow goes on from there.
    user.PressKey(VK_DOWN);
    qv::PumpMessages();
    EXPECT_EQ(Selected(M), "m2");
    EXPECT_EQ(1, list->GetNextItem(-1, LVNI_FOCUSED));
    EXPECT_TRUE(list->GetCheck(0));
}

TEST_F(TabbedPageTest, ListsAre90To200PixelsWide) {
    Cstic(2, 40, u"L", {{u"一个非常非常长的取值名称，比两百像素还要宽得多得多", u"L"}});
    Flush();
    OpenPage();
    CRect longList, shortList;
    ListOf(40)->GetWindowRect(&longList);
    ListOf(P)->GetWindowRect(&shortList);
    EXPECT_EQ(longList.Width(), 200);
    EXPECT_EQ(shortList.Width(), 90);
}

// More lists than the page can hear: the lists past the 50th are not made; those made have ids
// the page's handlers cover, none shared.
TEST_F(TabbedPageTest, APageMakesNoListItCannotHear) {
    for (int i = 0; i < 52; ++i) Cstic(2, 100 + i, enginetest::F(u"C%d", i), {{u"v", u"V"}}, i % 2);
    Flush();
    OpenPage();
    EXPECT_EQ(dlg.GetSkippedListCount(), 7);  // 2 + 52 in the body's tab, 5 in the trip unit's
    std::vector<int> ids;
    for (CToolTipListCtrl* list : dlg.Lists()) ids.push_back(list->GetDlgCtrlID());
    ASSERT_EQ(ids.size(), 50u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.front(), 2000);
    EXPECT_EQ(ids.back(), 2099);  // C47, the 50th list, multiple choice
    EXPECT_EQ(ListOf(100 + 47)->GetDlgCtrlID(), 2099);
    EXPECT_EQ(ListOf(100 + 48), nullptr);
    EXPECT_EQ(ListOf(K), nullptr);
}

}  // namespace
}  // namespace enginetest
