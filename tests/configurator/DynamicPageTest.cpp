// The dynamic configurator page on a hand-made product under the scripted user: controls of
// every kind made from Control rows, their ids and first choices, the choice each kind makes
// when clicked, narrowing across kinds, rules that lead back to where they started, and rows
// that are not what they should be.
#include "tests/platform/win/WinTestSupport.h"

#include "EngineTestSupport.h"
#include "PageFixtures.h"

#include "common/Globals.h"
#include "configurator/CDlgDynamicParam.h"
#include "platform/controls/CComboBox.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdlib>
#include <utility>

namespace enginetest {
namespace {

constexpr int kOffer = 20;
enum { L = 21, M = 22, C = 23, K = 24, R = 25, E = 26, B = 27, N = 28 };

class DynamicPageTest : public PageFixture<CDlgDynamicParam> {
protected:
    void SetUp() override {
        StartPageTest();
        Exec(F(u"insert into offerItem (offerItemId, name, Description, OrderTemplet, DimensionRule, ShowDimSetting, ShowDim, ShowPutCAD, ShowDimDesc) values (%d, '动态产品', '说明文字', 'Templet\\X.xlt', '<%%L%%> <%%C%%> <%%K%%> <%%R%%> <%%M%%> <%%N%%>', '1', '', NULL, '1')",
               kOffer));
        Cstic(kOffer, L, u"L", {{u"l1", u"L1"}, {u"l2", u"L2"}, {u"l3", u"L3"}});
        Cstic(kOffer, M, u"M", {{u"m1", u"M1"}, {u"m2", u"M2"}}, 1);
        Cstic(kOffer, C, u"C", {{u"c1", u"C1"}, {u"c2", u"C2"}, {u"c3", u"C3"}});
        Cstic(kOffer, K, u"K", {{u"k1", u"K1"}, {u"k2", u"K2"}});
        Cstic(kOffer, R, u"R", {{u"r1", u"R1"}, {u"r2", u"R2"}});
        Cstic(kOffer, E, u"E", {{u"e1", u"E1"}});
        Cstic(kOffer, B, u"B", {{u"b1", u"B1"}});
        Cstic(kOffer, N, u"N", {{u"n1", u"N1"}, {u"n2", u"N2"}});
        Condition(kOffer, 1, 0, L, 211, {232});  // l1: C only c2 (a list narrows a combo box)
        Condition(kOffer, 2, 0, C, 232, {242});  // c2: K only k2 (a combo box narrows a check box)
        // A cycle: l3 leaves N one value, n1 leaves L one value, l2 leaves N one value again.
        Condition(kOffer, 3, 0, L, 213, {281});
        Condition(kOffer, 4, 0, N, 281, {212});
        Condition(kOffer, 5, 0, L, 212, {281});
        WriteBmp(dir / "Image" / "Pic.bmp", 8, 8, RGB(255, 0, 0));
        Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (1, 'bmp', '<%InstallPath%>Image\\Pic.bmp', '')");
        Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (2, 'bmp', '<%InstallPath%>Image\\Missing.bmp', '')");
        Row(u"GroupBox", 10, 60, 420, 210, 0, u"", u"'组'");
        Row(u"StaticText", 20, 80, 80, 18, 0, u"", u"'静态'");
        Row(u"CListCtrl", 20, 100, 90, 100, L, u"", u"NULL", 212);
        Row(u"CListCtrl", 120, 100, 90, 80, M, u"", u"NULL", 0, 1);
        Row(u"ComboBox", 220, 100, 90, 120, C, u"", u"NULL", 231);
        Row(u"CheckBox", 220, 140, 90, 20, K, u"", u"NULL", 241);
        Row(u"RadioButton", 220, 170, 90, 20, R, u"WS_GROUP", u"NULL", 251);
        Row(u"RadioButton", 220, 195, 90, 20, R, u"", u"NULL", 252);
        Row(u"EditBox", 320, 100, 80, 22, E, u"", u"NULL", 261);
        Row(u"Button", 320, 130, 80, 24, B, u"", u"NULL", 271);
        Row(u"Picture", 320, 160, 60, 40, 0, u"", u"NULL", 0, 0, 1);
        Row(u"Picture", 390, 160, 30, 40, 0, u"", u"NULL", 0, 0, 2);
        Row(u"CListCtrl", 120, 190, 90, 70, N, u"", u"NULL");
        Row(u"combobox", 0, 0, 50, 50, C);  // kinds compare exactly
        Row(u"Unknown", 0, 0, 50, 50, C);
        Row(u"RadioButton", 220, 220, 90, 20, R, u"ws_group", u"NULL", 251);  // not a group: exact
        // Bad cells: text where numbers belong, NULLs, a rectangle inside out and one too large.
        Exec(u"insert into Control (OfferItemID, CtrlOrder, ClassName, x, y, cx, cy, characteristicId, characteristicValueId, Caption) values (20, 900, 'StaticText', 'abc', -99999, -50, 2147483647, NULL, 'x', '坏行')");
        Exec(u"insert into Control (OfferItemID, CtrlOrder, ClassName) values (20, 901, NULL)");
        Flush();
        CreateMainStandIn();
        dlg.m_nOfferItemId = kOffer;
        ASSERT_TRUE(dlg.Create(IDD_DYNAMIC_PARAM, &parent));
        dlg.ShowWindow(SW_SHOW);
        qv::PumpMessages();
    }
    void Row(const CString& kind, int x, int y, int cx, int cy, int cstic, const CString& style = u"", const CString& caption = u"NULL",
             int value = 0, int multi = 0, int res = 0) {
        Exec(F(u"insert into Control (OfferItemID, CtrlOrder, ClassName, x, y, cx, cy, MoveSizeX, MoveSizeY, StretchSizeX, StretchSizeY, characteristicId, multiValued, ReadOnly, characteristicValueId, Style, Caption, resId) values (%d, %d, '%s', %d, %d, %d, %d, 0, 0, 0, 0, %d, %d, 0, %d, '%s', %s, %d)",
               kOffer, ++order, kind.GetString(), x, y, cx, cy, cstic, multi, value, style.GetString(), caption.GetString(), res));
    }
    CWnd* Ctl(int id) { return dlg.GetDlgItem(id); }
    CString Text(int id) {
        CString t;
        dlg.GetDlgItemText(id, t);
        return t;
    }
    std::string Dim() { return Text(IDC_DYN_DIM_TEXT).ToUtf8(); }
    CDynamicValueList* Values(int id) { return dlg.FindValueList(static_cast<UINT>(id)); }
    std::vector<std::string> Rows(int id) {
        std::vector<std::string> out;
        CDynamicValueList* v = Values(id);
        for (int i = 0; v && i < v->GetRowCount(); ++i) out.push_back(v->GetRowText(i).ToUtf8());
        return out;
    }
    std::string Chosen(int id) {
        CDynamicValueList* v = Values(id);
        const int row = v ? v->GetFirstSelectedRow() : -1;
        return row < 0 ? std::string() : v->GetRowText(row).ToUtf8();
    }
    void ClickRow(int id, int row) {
        auto* list = static_cast<CListCtrl*>(Ctl(id));
        CRect r;
        ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
    void ChooseInCombo(int id, int entry) {
        user.Click(Ctl(id));
        HWND popup = OpenComboList();
        ASSERT_NE(nullptr, popup);
        const int height = static_cast<int>(::SendMessage(popup, LB_GETITEMHEIGHT, 0, 0));
        user.Click(popup, CPoint(20, entry * height + height / 2));
        qv::PumpMessages();
    }
    void Click(int id) {
        user.Click(Ctl(id));
        qv::PumpMessages();
    }

    int order = 0;
    qv::ScriptedUser user;
};

TEST_F(DynamicPageTest, RowsMakeTheirControlsWithIdsTextsAndFirstChoices) {
    EXPECT_EQ(Text(IDC_DYN_NAME), CString(u"动态产品"));
    EXPECT_EQ(Text(IDC_DYN_DESCRIPTION), CString(u"说明文字"));
    EXPECT_EQ(dlg.m_strOrderTemplate, CString(u"Templet\\X.xlt"));
    // Each kind draws from its own counter; kinds not in the table take none.
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST), CString(u"组"));
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 1), CString(u"静态"));
    EXPECT_EQ(Values(IDC_PARAM_LIST_FIRST)->GetItem()->m_nCharacteristicId, L);
    EXPECT_EQ(Values(IDC_PARAM_MULTI_LIST_FIRST)->GetItem()->m_nCharacteristicId, M);
    EXPECT_EQ(Values(IDC_PARAM_LIST_FIRST + 1)->GetItem()->m_nCharacteristicId, N);
    EXPECT_EQ(Values(IDC_PARAM_COMBO_FIRST)->GetItem()->m_nCharacteristicId, C);
    EXPECT_EQ(Values(IDC_PARAM_CONTROL_FIRST + 2)->GetKind(), CDynamicValueList::Kind::Check);
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 3), CString(u"r1"));
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 4), CString(u"r2"));
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 5), CString(u"b1"));
    EXPECT_EQ(Text(IDC_PARAM_EDIT_FIRST), CString(u"e1"));
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 8), CString(u"r1"));
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 9), CString(u"坏行"));
    EXPECT_EQ(nullptr, Ctl(IDC_PARAM_COMBO_FIRST + 1));
    EXPECT_EQ(nullptr, Ctl(IDC_PARAM_CONTROL_FIRST + 10));
    EXPECT_EQ(dlg.RowControls().size(), 15u);
    // "WS_GROUP" starts a radio group; the same word in other letters does not.
    EXPECT_TRUE(Ctl(IDC_PARAM_CONTROL_FIRST + 3)->GetStyle() & WS_GROUP);
    EXPECT_FALSE(Ctl(IDC_PARAM_CONTROL_FIRST + 4)->GetStyle() & WS_GROUP);
    EXPECT_FALSE(Ctl(IDC_PARAM_CONTROL_FIRST + 8)->GetStyle() & WS_GROUP);
    // The values of the characteristic, and the value of the row chosen.
    EXPECT_EQ(Rows(IDC_PARAM_LIST_FIRST), (Texts{"l1", "l2", "l3"}));
    EXPECT_EQ(Chosen(IDC_PARAM_LIST_FIRST), "l2");
    EXPECT_EQ(static_cast<CListCtrl*>(Ctl(IDC_PARAM_LIST_FIRST))->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(static_cast<CComboBox*>(Ctl(IDC_PARAM_COMBO_FIRST))->GetCurSel(), 0);
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 2), CString(u"k1"));
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 2), "k1");
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 3), "");  // radio buttons start with nothing chosen
    EXPECT_EQ(Chosen(IDC_PARAM_EDIT_FIRST), "e1");
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 5), "b1");
    EXPECT_EQ(Dim(), "");  // the first choice builds the text
    // The bad row: x read as 0, the rectangle held to sizes a dialog can have.
    CRect bad;
    ASSERT_NE(nullptr, Ctl(IDC_PARAM_CONTROL_FIRST + 9));
    Ctl(IDC_PARAM_CONTROL_FIRST + 9)->GetWindowRect(&bad);
    dlg.ScreenToClient(&bad);
    EXPECT_EQ(bad.left, 0);
    EXPECT_EQ(bad.Width(), 0);
    EXPECT_LE(bad.Height(), 4000);
    // Only an exact "0" hides a control; "1", empty and NULL keep it.
    EXPECT_TRUE(Ctl(IDC_DYN_COPY_TO_CURRENT)->IsWindowVisible());
    EXPECT_TRUE(Ctl(IDC_DYN_SHOW_DESCRIPTION)->IsWindowVisible());
    EXPECT_TRUE(Ctl(IDC_DYN_DIM_TEXT)->IsWindowVisible());
    EXPECT_FALSE(Ctl(IDC_DYN_BACK)->IsWindowVisible());  // no owner window
    // The missing picture leaves its frame empty without a word.
    EXPECT_TRUE(qv::Headless().MessageBoxes().empty());
    EXPECT_EQ(reinterpret_cast<CStatic*>(Ctl(IDC_PARAM_CONTROL_FIRST + 7))->GetBitmap(), nullptr);
    EXPECT_NE(reinterpret_cast<CStatic*>(Ctl(IDC_PARAM_CONTROL_FIRST + 6))->GetBitmap(), nullptr);
    if (const char* shot = std::getenv("QV_DYNAMIC_PAGE_PNG")) qv::RenderWindowToPng(dlg.m_hWnd, shot);
}

TEST_F(DynamicPageTest, RadioButtonsOfOneCharacteristicChooseInTurn) {
    Click(IDC_PARAM_CONTROL_FIRST + 3);
    EXPECT_EQ(static_cast<CButton*>(Ctl(IDC_PARAM_CONTROL_FIRST + 3))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 3), "r1");
    EXPECT_EQ(Dim(), "L2 C1 K1 R1");
    Click(IDC_PARAM_CONTROL_FIRST + 4);
    EXPECT_EQ(static_cast<CButton*>(Ctl(IDC_PARAM_CONTROL_FIRST + 3))->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 3), "");
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 4), "r2");
    EXPECT_EQ(Dim(), "L2 C1 K1 R2");
}

TEST_F(DynamicPageTest, ACheckBoxAlternatesBetweenItsFirstTwoValues) {
    Click(IDC_PARAM_CONTROL_FIRST + 2);
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 2), CString(u"k2"));
    EXPECT_EQ(Dim(), "L2 C1 K2");
    Click(IDC_PARAM_CONTROL_FIRST + 2);
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 2), CString(u"k1"));
    EXPECT_EQ(Dim(), "L2 C1 K1");
}

TEST_F(DynamicPageTest, TheChosenRowOfASingleChoiceListClickedAgainClearsTheChoice) {
    ClickRow(IDC_PARAM_LIST_FIRST, 0);
    EXPECT_EQ(Chosen(IDC_PARAM_LIST_FIRST), "l1");
    EXPECT_EQ(Dim(), "L1 K1");  // l1 left the combo box c2 alone, and nothing chosen there
    ClickRow(IDC_PARAM_LIST_FIRST, 0);
    EXPECT_EQ(Chosen(IDC_PARAM_LIST_FIRST), "");
    EXPECT_EQ(static_cast<CListCtrl*>(Ctl(IDC_PARAM_LIST_FIRST))->GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(Dim(), "K1");
}

TEST_F(DynamicPageTest, AChoiceNarrowsOtherKindsOfControls) {
    ChooseInCombo(IDC_PARAM_COMBO_FIRST, 1);
    EXPECT_EQ(Chosen(IDC_PARAM_COMBO_FIRST), "c2");
    // c2 leaves the check box k2 alone; its caption stays until it is clicked.
    EXPECT_EQ(Rows(IDC_PARAM_CONTROL_FIRST + 2), (Texts{"k2"}));
    EXPECT_EQ(Chosen(IDC_PARAM_CONTROL_FIRST + 2), "");
    EXPECT_EQ(Dim(), "L2 C2");
    Click(IDC_PARAM_CONTROL_FIRST + 2);
    EXPECT_EQ(Text(IDC_PARAM_CONTROL_FIRST + 2), CString(u"k2"));
    EXPECT_EQ(Dim(), "L2 C2 K2");

    // l1 leaves the combo box one entry, shown without a choice.
    ClickRow(IDC_PARAM_LIST_FIRST, 0);
    EXPECT_EQ(Rows(IDC_PARAM_COMBO_FIRST), (Texts{"c2"}));
    EXPECT_EQ(static_cast<CComboBox*>(Ctl(IDC_PARAM_COMBO_FIRST))->GetCurSel(), CB_ERR);
    EXPECT_EQ(Dim(), "L1 K2");
    ChooseInCombo(IDC_PARAM_COMBO_FIRST, 0);
    EXPECT_EQ(Dim(), "L1 C2");  // c2 again: the check box refilled, its choice gone
}

TEST_F(DynamicPageTest, TheWheelOverAClosedComboBoxTheUserLeftChangesNeitherItsValueNorTheText) {
    ChooseInCombo(IDC_PARAM_COMBO_FIRST, 1);
    auto* combo = static_cast<CComboBox*>(Ctl(IDC_PARAM_COMBO_FIRST));
    ASSERT_EQ(combo->GetCurSel(), 1);
    const std::string text = Dim();
    // The user goes on in another field and scrolls over the page, the pointer passing the box.
    Click(IDC_PARAM_EDIT_FIRST);
    ASSERT_NE(::GetFocus(), combo->GetSafeHwnd());
    for (int delta : {WHEEL_DELTA, -WHEEL_DELTA, -WHEEL_DELTA}) {
        user.Wheel(combo->GetSafeHwnd(), CPoint(10, 8), delta);
        qv::PumpMessages();
        EXPECT_EQ(combo->GetCurSel(), 1) << delta;
        EXPECT_EQ(Dim(), text) << delta;
    }
}

TEST_F(DynamicPageTest, AListOrComboBoxLeftWithoutValuesIsDisabledUntilValuesComeBack) {
    // r2 leaves the combo box C and the list N no value (conditions naming no rule row); r1
    // gives them values again.
    for (const auto& [id, target] : {std::pair{6, int(C)}, std::pair{7, int(N)}})
        Exec(F(u"insert into CompositeCharacteristicConstituent (ID, ParentId, OfferItemID, characteristicId, characteristicValueId, compositeCharacteristicId) values (%d, 0, %d, %d, 252, %d)",
               id, kOffer, int(R), target));
    Condition(kOffer, 8, 0, R, 251, {231, 232, 281, 282});
    Flush();
    Click(IDC_PARAM_CONTROL_FIRST + 4);
    EXPECT_EQ(Rows(IDC_PARAM_COMBO_FIRST), Texts{});
    EXPECT_EQ(Rows(IDC_PARAM_LIST_FIRST + 1), Texts{});
    EXPECT_FALSE(Ctl(IDC_PARAM_COMBO_FIRST)->IsWindowEnabled());
    EXPECT_FALSE(Ctl(IDC_PARAM_LIST_FIRST + 1)->IsWindowEnabled());
    user.Click(Ctl(IDC_PARAM_COMBO_FIRST));
    qv::PumpMessages();
    EXPECT_EQ(nullptr, OpenComboList()) << "an empty drop-down cannot be opened";
    // Other kinds only have their values changed: the check box keeps its state.
    EXPECT_TRUE(Ctl(IDC_PARAM_CONTROL_FIRST + 2)->IsWindowEnabled());

    Click(IDC_PARAM_CONTROL_FIRST + 3);
    EXPECT_EQ(Rows(IDC_PARAM_COMBO_FIRST), (Texts{"c1", "c2"}));
    EXPECT_EQ(Rows(IDC_PARAM_LIST_FIRST + 1), (Texts{"n1", "n2"}));
    EXPECT_TRUE(Ctl(IDC_PARAM_COMBO_FIRST)->IsWindowEnabled());
    EXPECT_TRUE(Ctl(IDC_PARAM_LIST_FIRST + 1)->IsWindowEnabled());
    ChooseInCombo(IDC_PARAM_COMBO_FIRST, 1);
    EXPECT_EQ(Chosen(IDC_PARAM_COMBO_FIRST), "c2");
}

TEST_F(DynamicPageTest, RulesThatLeadBackToTheirStartEnd) {
    // l3 leaves N one value, which is chosen and leaves L one value, whose rule leaves N one
    // value again: each list propagates once and the click returns.
    ClickRow(IDC_PARAM_LIST_FIRST, 2);
    EXPECT_EQ(Rows(IDC_PARAM_LIST_FIRST + 1), (Texts{"n1"}));
    EXPECT_EQ(Chosen(IDC_PARAM_LIST_FIRST + 1), "n1");
    EXPECT_EQ(Rows(IDC_PARAM_LIST_FIRST), (Texts{"l2"}));
    EXPECT_EQ(Chosen(IDC_PARAM_LIST_FIRST), "l2");
    EXPECT_EQ(Dim(), "L2 C1 K1 N1");
    // The page still answers.
    Click(IDC_PARAM_CONTROL_FIRST + 2);
    EXPECT_EQ(Dim(), "L2 C1 K2 N1");
}

TEST_F(DynamicPageTest, AMultipleChoiceListChecksTheSelectedRow) {
    ClickRow(IDC_PARAM_MULTI_LIST_FIRST, 1);
    auto* list = static_cast<CListCtrl*>(Ctl(IDC_PARAM_MULTI_LIST_FIRST));
    EXPECT_TRUE(list->GetCheck(1));
    EXPECT_FALSE(list->GetCheck(0));
    EXPECT_EQ(Chosen(IDC_PARAM_MULTI_LIST_FIRST), "m2");
    EXPECT_EQ(Dim(), "L2 C1 K1 M2");
    ClickRow(IDC_PARAM_MULTI_LIST_FIRST, 0);
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_EQ(Chosen(IDC_PARAM_MULTI_LIST_FIRST), "m1");
}

TEST_F(DynamicPageTest, TheOrderFormButtonNamesATemplateThatIsNotThere) {
    Click(IDC_DYN_ORDER_FORM);
    ASSERT_EQ(qv::Headless().MessageBoxes().size(), 1u);
    // Named as it is on disk: "/" between the folders.
    CString onDisk = g_strAppDir + u"Templet\\X.xlt";
    onDisk.Replace(u"\\", u"/");
    EXPECT_EQ(qv::Headless().MessageBoxes()[0].text, u"找不到文件 " + onDisk);
    EXPECT_EQ(Dim(), "");  // nothing else happened
}

}  // namespace
}  // namespace enginetest
