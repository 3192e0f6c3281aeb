// The input widgets under typed keys: numbers in edit fields and combo boxes, the history combo
// box with its history kept in real files, and the list that drops when the pointer rests.
#include "tests/platform/win/WinTestSupport.h"

#include "tests/support/TestSupport.h"

#include <cstdlib>
#include "ui/CAutoListComboBox.h"
#include "ui/CDoubleComboBox.h"
#include "ui/CDoubleEdit.h"
#include "ui/CFitWidthComboBox.h"
#include "ui/CHistoryCombo.h"
#include "ui/CUintComboBox.h"

namespace qvtest {
namespace {

class InputWidgetTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // SetUp creates the popup page first, because the bordered edit `other` is its child. The
        // ASSERTs end the test if either window cannot be made. `other` lies clear of every widget
        // rectangle and serves only as a place to move the focus, so widgets see the focus leave.
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"page", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300,
                                  nullptr, nullptr));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(200, 250, 300, 272), &page, 99));
    }
    // Works for any of the combo classes here. `kind` picks the dropdown style. The 190-pixel
    // height leaves room for the dropped list. Tests that put two combos on the page pass
    // different ids.
    template <class Combo>
    void MakeCombo(Combo& combo, DWORD kind = CBS_DROPDOWN, int id = 10) {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind, CRect(10, 10, 150, 200), &page,
                                 static_cast<UINT>(id)));
    }
    CString TextOf(CWnd& w) {
        CString text;
        w.GetWindowText(text);
        return text;
    }
    CWnd page;
    CEdit other;
};

// Each case starts from some text with the caret at the end, types keys and expects the whole
// result. For example, "7" followed by "a.2.x" gives "7.2": the letters are refused, the first
// point is kept, and "12" followed by "-" stays "12" because the minus would not be leading.
TEST_F(InputWidgetTest, DoubleEditJudgesKeysByTheWholeText) {
    struct Case {
        const char16_t* start;
        const char16_t* typed;
        const char16_t* expected;
    } cases[] = {
        {u"3.5", u".", u"3.5"},      {u"", u"-", u"-"},        {u"12", u"-", u"12"},
        {u"", u"+1.5", u"+1.5"},     {u"7", u"a.2.x", u"7.2"}, {u"", u".5", u".5"},
        {u"1.5", u"\b9", u"1.9"},    {u"-", u"-", u"-"},
    };
    // A new edit is made and destroyed for every case, so the same id 11 is reused without two
    // windows sharing it.
    for (const Case& c : cases) {
        CDoubleEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), &page, 11));
        edit.SetWindowText(c.start);
        edit.SetFocus();
        edit.SetSel(-1, -1);
        int n = edit.GetWindowTextLength();
        // The caret is placed after the last character, so the typed keys append to the start text
        // rather than replace it.
        edit.SetSel(n, n);
        user.Type(c.typed);
        EXPECT_EQ(CString(c.expected), TextOf(edit)) << CString(c.start).ToUtf8() << " + " << CString(c.typed).ToUtf8();
        edit.DestroyWindow();
    }
}

// An edit that never gets any text reads "0" once the focus leaves it. A typed value is kept as it
// is.
TEST_F(InputWidgetTest, DoubleEditReadsZeroWhenLeftEmpty) {
    CDoubleEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), &page, 11));
    edit.SetFocus();
    // Moving the focus to the other edit is what makes the widget react to losing the focus.
    other.SetFocus();
    EXPECT_EQ(CString(u"0"), TextOf(edit));
    edit.SetFocus();
    // Selecting all of the text lets the typed "2.5" replace the "0" instead of appending to it.
    edit.SetSel(0, -1);
    user.Type(u"2.5");
    other.SetFocus();
    EXPECT_EQ(CString(u"2.5"), TextOf(edit));
}

// The static filters are called directly on strings, with no window. A double keeps one leading
// sign and one point, while a uint keeps only ASCII digits. So "+-1" becomes "+1" and "1", and
// full-width digits are dropped entirely.
TEST_F(InputWidgetTest, NumberFiltersKeepWhatTheRulesAllow) {
    struct Case {
        const char16_t* in;
        const char16_t* asDouble;
        const char16_t* asUint;
    } cases[] = {
        {u"a1b.2.3", u"1.23", u"123"}, {u"-12", u"-12", u"12"},  {u".5.", u".5", u"5"},
        {u"+-1", u"+1", u"1"},         {u"1-2", u"12", u"12"},   {u"", u"", u""},
        {u"１２", u"", u""},           {u"3.1.4", u"3.14", u"314"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.asDouble), CDoubleComboBox::FilterText(c.in)) << CString(c.in).ToUtf8();
        EXPECT_EQ(CString(c.asUint), CUintComboBox::FilterText(c.in)) << CString(c.in).ToUtf8();
    }
}

TEST_F(InputWidgetTest, NumberCombosFilterWhatIsTypedAndPasted) {
    CDoubleComboBox dbl;
    CUintComboBox uint;
    MakeCombo(dbl, CBS_DROPDOWN, 10);
    MakeCombo(uint, CBS_DROPDOWN, 12);
    // Moves the uint combo to the right of the double combo so the two controls do not overlap.
    uint.MoveWindow(160, 10, 100, 22);

    dbl.SetFocus();
    user.Type(u"a1b.2.3");
    EXPECT_EQ(CString(u"1.23"), TextOf(dbl));
    // The caret stays at the end, so typing goes on there.
    user.Type(u"4");
    EXPECT_EQ(CString(u"1.234"), TextOf(dbl));

    uint.SetFocus();
    // Taking the focus away leaves a non-empty field unchanged; only an emptied one is turned into
    // "0".
    EXPECT_EQ(CString(u"1.234"), TextOf(dbl));
    Host().SetClipboardText(u"a1b.2.3");
    // 1001 is the id Windows gives the edit child of a dropdown combo box. Sending it WM_PASTE
    // pastes the clipboard through the same filter that typed keys go through.
    uint.GetDlgItem(1001)->SendMessage(WM_PASTE);
    EXPECT_EQ(CString(u"123"), TextOf(uint));

    // Emptied fields read "0" when the focus leaves.
    uint.SetWindowText(u"");
    other.SetFocus();
    EXPECT_EQ(CString(u"0"), TextOf(uint));
    dbl.SetFocus();
    // Setting "x" as window text goes around the key filter, yet losing the focus still turns the
    // field into "0".
    dbl.SetWindowText(u"x");
    other.SetFocus();
    EXPECT_EQ(CString(u"0"), TextOf(dbl));
}

// The expected dropped width is the longest entry's text width in the combo's font, plus a
// vertical scroll bar's width, plus the width of one "0".
TEST_F(InputWidgetTest, DroppedListIsAsWideAsTheLongestEntry) {
    CFitWidthComboBox combo;
    MakeCombo(combo, CBS_DROPDOWNLIST);
    combo.AddString(u"短");
    combo.AddString(u"一个很长很长很长很长的选项名称，比控件宽得多");
    // The text is measured with the combo's own font selected into the DC. The old font is
    // restored afterwards so the DC is left as it was found.
    CClientDC dc(&combo);
    CFont* old = dc.SelectObject(combo.GetFont());
    int longest = dc.GetTextExtent(CString(u"一个很长很长很长很长的选项名称，比控件宽得多")).cx;
    int zero = dc.GetTextExtent(CString(u"0")).cx;
    dc.SelectObject(old);
    combo.ShowDropDown(TRUE);
    EXPECT_EQ(longest + GetSystemMetrics(SM_CXVSCROLL) + zero, combo.GetDroppedWidth());
    combo.ShowDropDown(FALSE);
}

// The list drops after the pointer has rested for 300 ms. Here the pointer moves at 200 ms, which
// restarts the wait, so the list opens 300 ms after that second move and not 100 ms after it.
TEST_F(InputWidgetTest, AutoListDropsWhenThePointerRestsAndClosesWhenItLeaves) {
    CAutoListComboBox combo;
    MakeCombo(combo, CBS_DROPDOWNLIST);
    for (const char16_t* s : {u"甲", u"乙", u"丙"}) combo.AddString(s);
    user.MoveTo(&combo, CPoint(20, 8));
    Host().AdvanceClock(200);
    user.MoveTo(&combo, CPoint(30, 8));  // moving restarts the wait
    Host().AdvanceClock(299);
    EXPECT_FALSE(combo.GetDroppedState());
    Host().AdvanceClock(1);
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_TRUE(combo.IsListDropped());

    // Over the open list it stays; past the list's entries it closes.
    CRect field;
    combo.GetWindowRect(&field);
    // Ten pixels below the field is inside the open list, so the list stays open.
    user.MoveTo(CPoint(field.left + 20, field.bottom + 10));
    EXPECT_TRUE(combo.GetDroppedState());
    user.MoveTo(CPoint(field.right + 80, field.bottom + 120));
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_FALSE(combo.IsListDropped());

    // A pointer that only passes over the control drops nothing.
    user.MoveTo(&combo, CPoint(20, 8));
    user.MoveTo(&page, CPoint(380, 280));
    Host().AdvanceClock(1000);
    EXPECT_FALSE(combo.GetDroppedState());
}

// ---- the history combo box ----

std::vector<CString> Entries(CHistoryCombo& combo) {
    // Collects the list strings in index order, top entry first.
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString s;
        combo.GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}

// With a maximum of 3, adding a, b, c, d keeps only the newest three. The newest is on top.
TEST_F(InputWidgetTest, HistoryKeepsTheMostRecentOnTopAndAtMostTheMaximum) {
    CHistoryCombo combo;
    MakeCombo(combo);
    combo.SetMaxHistoryItems(3);
    for (const char16_t* s : {u"a", u"b", u"c", u"d"}) combo.AddString(s);
    EXPECT_EQ((std::vector<CString>{u"d", u"c", u"b"}), Entries(combo));
    // "  b " is trimmed and matches the existing "b". The entry moves to the top and becomes
    // selected instead of being added a second time.
    combo.AddString(u"  b ");
    EXPECT_EQ((std::vector<CString>{u"b", u"d", u"c"}), Entries(combo));
    EXPECT_EQ(0, combo.GetCurSel());
    combo.SetMaxHistoryItems(2);
    EXPECT_EQ((std::vector<CString>{u"b", u"d"}), Entries(combo));
}

TEST_F(InputWidgetTest, HistorySavedToASettingsFileComesBackInOrder) {
    TempDir dir;
    CString file = CString::FromUtf8((dir / "history.ini").string());
    {
        // The inner scope destroys the combo before the file is read back.
        CHistoryCombo combo;
        MakeCombo(combo);
        for (const char16_t* s : {u"三号", u"二号", u"一号"}) combo.AddString(s);
        combo.SetWindowText(u"新的");
        combo.SaveToIni(u"查询", file);
        combo.DestroyWindow();
    }
    std::string saved = ReadFile(dir / "history.ini");
    // The saved file is expected to hold the entries joined by '^' with the current text first,
    // and to hold the current text again under its own key.
    EXPECT_NE(std::string::npos, saved.find("选项=新的^一号^二号^三号")) << saved;
    EXPECT_NE(std::string::npos, saved.find("当前选择=新的")) << saved;

    CHistoryCombo again;
    MakeCombo(again);
    // LoadFromIni returns the saved current text, fills the list with it first, and selects it.
    EXPECT_EQ(CString(u"新的"), again.LoadFromIni(u"查询", file));
    EXPECT_EQ((std::vector<CString>{u"新的", u"一号", u"二号", u"三号"}), Entries(again));
    EXPECT_EQ(0, again.GetCurSel());
    // A section that is not there leaves the list as it is.
    EXPECT_EQ(CString(), again.LoadFromIni(u"没有", file));
    // After loading a missing section the list still holds its four entries.
    EXPECT_EQ(4, again.GetCount());
}

TEST_F(InputWidgetTest, HistoryInTheApplicationProfile) {
    TempDir dir;
    CString profile = CString::FromUtf8((dir / "APP.INI").string());
    CWinApp app(u"app");
    // The profile name points into `profile`'s buffer. `profile` is declared before `app`, so it
    // outlives it.
    app.m_pszProfileName = profile.GetString();
    {
        CHistoryCombo combo;
        MakeCombo(combo);
        // On an empty profile LoadHistory returns nothing. Its section and prefix are still
        // remembered, because SaveHistory is later called without them.
        EXPECT_EQ(CString(), combo.LoadHistory(u"Find", u"Word"));
        for (const char16_t* s : {u"x", u"y", u"z"}) combo.AddString(s);
        combo.SetWindowText(u"typed");
        combo.SaveHistory(TRUE);
        combo.DestroyWindow();
    }
    EXPECT_EQ(CString(u"typed"), app.GetProfileString(u"Find", u"Word0"));
    // The typed text is saved as Word0 and the entries after it, so x, added first, ends up as
    // Word3.
    EXPECT_EQ(CString(u"x"), app.GetProfileString(u"Find", u"Word3"));
    EXPECT_EQ(CString(u"typed"), app.GetProfileString(u"Find", u"Word"));  // the last value under the prefix

    CHistoryCombo combo;
    MakeCombo(combo);
    // The maximum is set before loading, so only the first two saved values come back.
    combo.SetMaxHistoryItems(2);
    EXPECT_EQ(CString(u"typed"), combo.LoadHistory(u"Find", u"Word"));
    EXPECT_EQ((std::vector<CString>{u"typed", u"z"}), Entries(combo));
    // Saving the shorter history removes the entries beyond it (the maximum + 1 stay).
    combo.SaveHistory(FALSE);
    // Word1 still holds z, and the y that was stored in Word2 has been removed.
    EXPECT_EQ(CString(u"z"), app.GetProfileString(u"Find", u"Word1"));
    EXPECT_EQ(CString(), app.GetProfileString(u"Find", u"Word2"));
    // ClearHistory(TRUE) empties the list and also deletes the numbered profile values and the
    // bare prefix value.
    combo.ClearHistory(TRUE);
    EXPECT_EQ(0, combo.GetCount());
    EXPECT_EQ(CString(), app.GetProfileString(u"Find", u"Word0"));
    EXPECT_EQ(CString(), app.GetProfileString(u"Find", u"Word"));
}

TEST_F(InputWidgetTest, HistoryTextListsAndArchives) {
    CHistoryCombo combo;
    MakeCombo(combo);
    // Lines are split on line breaks by default and the empty line is skipped. "b;c" stays a
    // single entry, and because it equals the current text it is selected.
    combo.SetHistoryText(u"a\r\n\r\nb;c", u"b;c");
    EXPECT_EQ((std::vector<CString>{u"a", u"b;c"}), Entries(combo));
    EXPECT_EQ(1, combo.GetCurSel());
    // With ';' as the separator the list becomes a, b, c. "zz" matches no entry, so nothing is
    // selected and it remains only as the edit text.
    combo.SetHistoryText(u"a;b;c", u"zz", u";");
    EXPECT_EQ(-1, combo.GetCurSel());
    EXPECT_EQ(CString(u"zz"), TextOf(combo));
    CString out;
    // With TRUE the current text is placed first in the joined output, and the same text is also
    // returned.
    EXPECT_EQ(CString(u"zz"), combo.GetHistoryText(out, TRUE, u"|"));
    EXPECT_EQ(CString(u"zz|a|b|c"), out);

    TempDir dir;
    CString path = CString::FromUtf8((dir / "history.dat").string());
    combo.SetWindowText(u"当前");
    ASSERT_TRUE(combo.SaveToFile(path));
    // count 5, then "当前" as the framework writes a Unicode string
    std::string bytes = ReadFile(dir / "history.dat");
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::string("\x05\x00\xFF\xFE\xFF\x02", 6), bytes.substr(0, 6));

    CHistoryCombo loaded;
    MakeCombo(loaded, CBS_DROPDOWN, 13);
    ASSERT_TRUE(loaded.LoadFromFile(path));
    // The loaded list matches the saved one, and its first entry, the saved current text, is
    // selected.
    EXPECT_EQ(Entries(combo), Entries(loaded));
    EXPECT_EQ(0, loaded.GetCurSel());

    // Missing and damaged files change nothing.
    EXPECT_FALSE(loaded.LoadFromFile(CString::FromUtf8((dir / "none.dat").string())));
    // A header whose bytes LoadFromFile refuses must leave the already loaded list untouched.
    WriteFile(dir / "bad.dat", std::string("\x09\x00\xFF\xFE\xFF\x7F", 6));
    EXPECT_FALSE(loaded.LoadFromFile(CString::FromUtf8((dir / "bad.dat").string())));
    EXPECT_EQ(Entries(combo), Entries(loaded));
}

// Typing a prefix of an entry fills in the rest and selects the added part. In this test "ab"
// becomes "abcd" with characters 2 to 4 selected.
TEST_F(InputWidgetTest, TypingCompletesFromTheHistory) {
    CHistoryCombo combo;
    MakeCombo(combo);
    combo.AddString(u"abcd");
    combo.AddString(u"xyz");
    combo.SetWindowText(u"");
    combo.SetFocus();
    user.Type(u"ab");
    EXPECT_EQ(CString(u"abcd"), TextOf(combo));
    // GetEditSel packs the selection start into the low word and the end into the high word.
    DWORD sel = combo.GetEditSel();
    EXPECT_EQ(2, LOWORD(sel));
    EXPECT_EQ(4, HIWORD(sel));
    // Backspace removes the completed part and does not bring it back.
    user.PressKey(VK_BACK);
    EXPECT_EQ(CString(u"ab"), TextOf(combo));
    // Text no entry starts with stays as typed.
    user.Type(u"q");
    // No entry starts with "abq", so no completion is added.
    EXPECT_EQ(CString(u"abq"), TextOf(combo));
}

// Draws the edit, a history combo and a dropped auto list on one page. The picture is written out
// only when QV_RENDER_PNG names a folder.
TEST_F(InputWidgetTest, WidgetsDrawnOnAPage) {
    CDoubleEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), &page, 11));
    edit.SetWindowText(u"-12.5");
    CHistoryCombo history;
    MakeCombo(history, CBS_DROPDOWN, 12);
    history.MoveWindow(10, 50, 200, 200);
    for (const char16_t* s : {u"断路器", u"接触器", u"继电器"}) history.AddString(s);
    CAutoListComboBox autoList;
    MakeCombo(autoList, CBS_DROPDOWNLIST, 13);
    autoList.MoveWindow(220, 50, 150, 200);
    for (const char16_t* s : {u"甲", u"乙", u"丙"}) autoList.AddString(s);
    autoList.SetCurSel(1);
    user.MoveTo(&autoList, CPoint(20, 8));
    // A rest of 300 ms drops the auto list, so the captured image shows it open.
    Host().AdvanceClock(300);
    ASSERT_TRUE(autoList.GetDroppedState());
    qv::WindowImage image(page.m_hWnd);
    if (const char* out = std::getenv("QV_RENDER_PNG")) image.SavePng(std::string(out) + "/input-widgets.png");
    // The history combo box shows its most recent entry.
    EXPECT_EQ(CString(u"继电器"), TextOf(history));
}

}  // namespace
}  // namespace qvtest
