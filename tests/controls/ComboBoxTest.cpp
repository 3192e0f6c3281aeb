// Combo boxes: the popup list through the mouse and the keys, the notifications in their order,
// the edit field's notices, item data and the CB_ messages the program uses.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

// Formats a notification as "id:code", the same way CNotifyParent::Notes writes its entries.
std::string N(int id, UINT code) { return std::to_string(id) + ":" + std::to_string(code); }

class ComboBoxTest : public ControlTest {
protected:
    // Creates a combo box 150 wide and 140 high with four items. Item i carries data 100 + i, so
    // item 2 holds 102.
    CComboBox* MakeList(DWORD kind, UINT id) {
        HWND h = parent.Add(u"ComboBox", u"", kind | WS_VSCROLL | WS_TABSTOP, CRect(10, 10, 160, 150), id);
        auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(h));
        for (const char16_t* s : {u"宋体", u"黑体", u"楷体", u"仿宋"}) combo->AddString(s);
        // Item data is set after the strings are added because SetItemData addresses rows by
        // index.
        for (int i = 0; i < combo->GetCount(); ++i) combo->SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        return combo;
    }
    // Walks the top-level windows for a visible "ComboLBox", the dropped list. It returns null
    // while the list is closed.
    static HWND PopupList() {
        for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            TCHAR name[16] = {};
            ::GetClassName(h, name, 16);
            if (CString(name) == u"ComboLBox" && ::IsWindowVisible(h)) return h;
        }
        return nullptr;
    }
};

TEST_F(ComboBoxTest, ChoosingWithTheMouseNotifiesInOrder) {
    CComboBox* combo = MakeList(CBS_DROPDOWNLIST, 70);
    CRect rc;
    combo->GetWindowRect(&rc);
    // The 140-pixel height from MakeList covers the dropped list. The window itself is just the
    // field.
    EXPECT_LT(rc.Height(), 40);   // the field's height, not the template's
    user.Click(combo);
    EXPECT_TRUE(combo->GetDroppedState());
    HWND list = PopupList();
    ASSERT_NE(nullptr, list);
    // The first click gives the focus first and then drops the list.
    EXPECT_EQ(N(70, CBN_SETFOCUS) + " " + N(70, CBN_DROPDOWN), parent.Notes());
    parent.Clear();
    int row = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // With row height h, y = 2h + 2 falls in the third row, so index 2 (楷体, data 102) is chosen.
    user.Click(list, CPoint(20, 2 * row + 2));
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(nullptr, PopupList());
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_EQ(102u, combo->GetItemData(2));
    CString text;
    combo->GetWindowText(text);
    EXPECT_EQ(CString(u"楷体"), text);
    EXPECT_EQ(N(70, CBN_SELCHANGE) + " " + N(70, CBN_SELENDOK) + " " + N(70, CBN_CLOSEUP), parent.Notes());

    // Opened and closed by a click outside: cancelled, the choice kept.
    parent.Clear();
    user.Click(combo);
    // A click well outside the combo's rectangle closes the list as a cancel: SELENDCANCEL instead
    // of SELENDOK.
    user.ClickAt(CPoint(rc.right + 100, rc.bottom + 100));
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_EQ(N(70, CBN_DROPDOWN) + " " + N(70, CBN_SELENDCANCEL) + " " + N(70, CBN_CLOSEUP), parent.Notes());
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionAndOpenTheList) {
    CComboBox* combo = MakeList(CBS_DROPDOWNLIST, 71);
    combo->SetFocus();
    // Cleared so the CBN_SETFOCUS from SetFocus is not counted.
    parent.Clear();
    // With nothing selected, the first down selects 0 and the second selects 1. Each step sends
    // CBN_SELCHANGE without opening the list.
    user.PressKey(VK_DOWN);
    user.PressKey(VK_DOWN);
    EXPECT_EQ(1, combo->GetCurSel());
    EXPECT_EQ(N(71, CBN_SELCHANGE) + " " + N(71, CBN_SELCHANGE), parent.Notes());
    parent.Clear();
    // F4 opens the list. Down then moves to 2, and Return closes it with SELENDOK.
    user.PressKey(VK_F4);
    EXPECT_TRUE(combo->GetDroppedState());
    user.PressKey(VK_DOWN);
    user.PressKey(VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_EQ(N(71, CBN_DROPDOWN) + " " + N(71, CBN_SELCHANGE) + " " + N(71, CBN_SELENDOK) + " " + N(71, CBN_CLOSEUP),
              parent.Notes());
    // Setting the selection from the program is silent.
    parent.Clear();
    EXPECT_EQ(0, combo->SetCurSel(0));
    // An index past the four items returns CB_ERR and leaves no selection at all.
    EXPECT_EQ(CB_ERR, combo->SetCurSel(9));
    EXPECT_EQ(CB_ERR, combo->GetCurSel());
    // Starting at -1 searches the whole list for the first item beginning with "仿", which is 仿宋 at
    // index 3.
    EXPECT_EQ(3, combo->SelectString(-1, u"仿"));
    EXPECT_EQ("", parent.Notes());
}

TEST_F(ComboBoxTest, EditFieldReportsTypingAndFocus) {
    CComboBox* combo = MakeList(CBS_DROPDOWN | CBS_AUTOHSCROLL, 72);
    HWND other = parent.Add(u"Edit", u"", ES_AUTOHSCROLL | WS_TABSTOP, CRect(200, 10, 300, 30), 73);
    // The point (10, 8) lands in the edit field of a CBS_DROPDOWN, which takes the focus without
    // opening the list.
    user.Click(combo, CPoint(10, 8));
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(N(72, CBN_SETFOCUS), parent.Notes());
    parent.Clear();
    user.Type(u"隶书");
    CString text;
    combo->GetWindowText(text);
    EXPECT_EQ(CString(u"隶书"), text);
    // Each of the two typed characters gives an EDITUPDATE followed by an EDITCHANGE.
    EXPECT_EQ(N(72, CBN_EDITUPDATE) + " " + N(72, CBN_EDITCHANGE) + " " + N(72, CBN_EDITUPDATE) + " " +
                  N(72, CBN_EDITCHANGE),
              parent.Notes());
    combo->SetEditSel(0, 1);
    // GetEditSel packs the start in the low word and the end in the high word.
    DWORD sel = combo->GetEditSel();
    EXPECT_EQ(0, LOWORD(sel));
    EXPECT_EQ(1, HIWORD(sel));
    // Choosing an item writes it into the field without edit notices.
    parent.Clear();
    combo->SetCurSel(1);
    combo->GetWindowText(text);
    EXPECT_EQ(CString(u"黑体"), text);
    EXPECT_EQ("", parent.Notes());
    user.Click(other);
    // Leaving sends the combo's KILLFOCUS before the edit box's EN_SETFOCUS.
    EXPECT_EQ(N(72, CBN_KILLFOCUS) + " " + N(73, EN_SETFOCUS), parent.Notes());
}

TEST_F(ComboBoxTest, SortedItemsAndDeletingTheSelection) {
    HWND h = parent.Add(u"ComboBox", u"", CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 10, 160, 150), 75);
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(h));
    // CBS_SORT orders the items without regard to case, giving alpha, Beta, Gamma.
    for (const char16_t* s : {u"Gamma", u"alpha", u"Beta"}) combo->AddString(s);
    CString text;
    combo->GetLBText(0, text);
    EXPECT_EQ(CString(u"alpha"), text);
    // FindStringExact also ignores case, so "GAMMA" finds Gamma at index 2.
    EXPECT_EQ(2, combo->FindStringExact(-1, u"GAMMA"));
    combo->SetCurSel(1);
    // Deleting the selected item leaves nothing selected.
    combo->DeleteString(1);
    EXPECT_EQ(CB_ERR, combo->GetCurSel());
    combo->GetWindowText(text);
    EXPECT_EQ(2, combo->GetCount());
    combo->SetCurSel(1);
    // Deleting the row above the selection shifts the selection up, from 1 to 0.
    combo->DeleteString(0);
    EXPECT_EQ(0, combo->GetCurSel());
    combo->ResetContent();
    EXPECT_EQ(0, combo->GetCount());
    EXPECT_EQ(CB_ERR, combo->GetCurSel());
    // None of these calls sent a notification.
    EXPECT_EQ("", parent.Notes());
}

TEST_F(ComboBoxTest, DroppedRectAndWidth) {
    CComboBox* combo = MakeList(CBS_DROPDOWNLIST, 74);
    CRect dropped;
    combo->GetDroppedControlRect(&dropped);
    // The dropped rectangle is the full one from MakeList: 150 - 10 = 140 high and 160 - 10 = 150
    // wide.
    EXPECT_EQ(140, dropped.Height());
    EXPECT_EQ(150, combo->GetDroppedWidth());
    combo->SetDroppedWidth(220);
    EXPECT_EQ(220, combo->GetDroppedWidth());
    combo->ShowDropDown(TRUE);
    CRect listRect;
    ::GetWindowRect(PopupList(), &listRect);
    // The open list takes the width set above, not the combo's own width.
    EXPECT_EQ(220, listRect.Width());
    combo->ShowDropDown(FALSE);
    EXPECT_EQ(nullptr, PopupList());
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(ComboBoxTest, TabLeavesTheEditFieldForTheNextControl) {
    HWND before = parent.Add(u"Edit", u"", ES_AUTOHSCROLL | WS_TABSTOP, CRect(10, 10, 100, 30), 76);
    HWND combo = parent.Add(u"ComboBox", u"", CBS_DROPDOWN | WS_TABSTOP, CRect(10, 40, 160, 150), 77);
    HWND after = parent.Add(u"Edit", u"", ES_AUTOHSCROLL | WS_TABSTOP, CRect(10, 80, 100, 100), 78);
    user.Click(before);
    user.PressKey(VK_TAB);
    // Tab lands in the combo's edit child, so the focus window's parent is the combo.
    EXPECT_EQ(combo, ::GetParent(::GetFocus()));
    user.PressKey(VK_TAB);
    EXPECT_EQ(after, ::GetFocus());
    user.PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(combo, ::GetParent(::GetFocus()));
    user.PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(before, ::GetFocus());
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(ComboBoxTest, TheWheelScrollsAnOpenListUnderThePointer) {
    CComboBox* combo = MakeList(CBS_DROPDOWNLIST, 75);
    // The extra 30 items give 34 rows, more than the open list shows, so it can scroll.
    for (int i = 0; i < 30; ++i) combo->AddString(CString(u"字号 ") + CString(std::to_string(i).c_str()));
    user.Click(combo);
    ASSERT_TRUE(combo->GetDroppedState());
    HWND list = PopupList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, ::SendMessage(list, LB_GETTOPINDEX, 0, 0));
    // A notch of -WHEEL_DELTA scrolls the open list down, and +WHEEL_DELTA brings it back to the
    // top. The list stays open throughout.
    user.Wheel(list, CPoint(20, 20), -WHEEL_DELTA);
    EXPECT_GT(::SendMessage(list, LB_GETTOPINDEX, 0, 0), 0) << "the open list scrolls";
    EXPECT_TRUE(combo->GetDroppedState());
    user.Wheel(list, CPoint(20, 20), WHEEL_DELTA);
    EXPECT_EQ(0, ::SendMessage(list, LB_GETTOPINDEX, 0, 0));
    combo->ShowDropDown(FALSE);
}

TEST_F(ComboBoxTest, TheWheelOverAClosedComboBoxChangesTheValueOnlyWhenItHasTheFocus) {
    // Both the list-only and the editable kind are checked. Each pass destroys its windows, so ids
    // 76 and 77 can be reused.
    for (DWORD kind : {static_cast<DWORD>(CBS_DROPDOWNLIST), static_cast<DWORD>(CBS_DROPDOWN)}) {
        SCOPED_TRACE(kind);
        CComboBox* combo = MakeList(kind, 76);
        combo->SetCurSel(1);
        // The button holds the focus, so the combo under the pointer is not the focused control.
        CWnd* other = CWnd::FromHandle(parent.Add(u"Button", u"确定", BS_PUSHBUTTON | WS_TABSTOP, CRect(200, 10, 280, 35), 77));
        other->SetFocus();
        parent.Clear();
        // wheels counts the WM_MOUSEWHEEL messages that reach the parent.
        parent.wheels = 0;
        // Scrolling over a page passes the closed box by: the value stays, the page gets the wheel.
        user.Wheel(combo->GetSafeHwnd(), CPoint(20, 8), -WHEEL_DELTA);
        user.Wheel(combo->GetSafeHwnd(), CPoint(20, 8), -WHEEL_DELTA);
        EXPECT_EQ(1, combo->GetCurSel());
        EXPECT_EQ("", parent.Notes());
        EXPECT_EQ(2, parent.wheels);
        // The box the user works in steps through its values.
        combo->SetFocus();
        parent.Clear();
        // Once focused, one notch down moves the selection from 1 to 2 and reports it.
        user.Wheel(combo->GetSafeHwnd(), CPoint(20, 8), -WHEEL_DELTA);
        EXPECT_EQ(2, combo->GetCurSel());
        EXPECT_EQ(N(76, CBN_SELCHANGE), parent.Notes());
        combo->DestroyWindow();
        other->DestroyWindow();
    }
}

}  // namespace
}  // namespace qvtest
