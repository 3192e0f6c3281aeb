// Edit controls through the scripted user: typed text (Chinese included) and its notifications,
// number-only, read-only, password, the clipboard, replacing the selection, focus notices.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

// Builds the "id:code" form that the parent records for each WM_COMMAND, so a chain of notices can
// be written as these strings joined by single spaces and compared with parent.Notes().
std::string N(int id, UINT code) { return std::to_string(id) + ":" + std::to_string(code); }

// Reads the control's whole text as it stands now, so each check sees what the keys left behind.
CString TextOf(HWND h) {
    CString s;
    CWnd::FromHandle(h)->GetWindowText(s);
    return s;
}

// Adds nothing of its own; each test uses the inherited parent window and the scripted user.
class EditTest : public ControlTest {};

// Each typed character is its own edit, so every one of them sends EN_UPDATE and then EN_CHANGE.
TEST_F(EditTest, TypedChineseTextArrivesWithUpdateThenChangePerCharacter) {
    HWND e = parent.Add(u"Edit", u"", ES_AUTOHSCROLL | WS_TABSTOP, CRect(10, 10, 210, 32), 50, WS_EX_CLIENTEDGE);
    user.Click(e);
    // The click gives the field the focus, so EN_SETFOCUS is the only notice so far; clearing it
    // keeps the typing notices on their own.
    EXPECT_EQ(N(50, EN_SETFOCUS), parent.Notes());
    parent.Clear();
    user.Type(u"模块");
    EXPECT_EQ(CString(u"模块"), TextOf(e));
    EXPECT_EQ(N(50, EN_UPDATE) + " " + N(50, EN_CHANGE) + " " + N(50, EN_UPDATE) + " " + N(50, EN_CHANGE), parent.Notes());
    // A character outside the basic plane comes as two units and stays whole.
    user.Type(u"\U00020BB7");
    // Two units for 模块 and two for the surrogate pair make 4.
    EXPECT_EQ(4, TextOf(e).GetLength());
    // One Backspace takes out both units of the pair, so no lone half is left behind.
    user.PressKey(VK_BACK);
    EXPECT_EQ(CString(u"模块"), TextOf(e));
    user.PressKey(VK_HOME);
    user.Type(u"PLC");
    EXPECT_EQ(CString(u"PLC模块"), TextOf(e));
    user.PressKey(VK_END);
    // End leaves the caret at 5, after the five units of "PLC模块". Two Shift+Left steps move the
    // selection's start back to 3, so the selection 3..5 covers 模块.
    user.PressKey(VK_LEFT, {VK_SHIFT});
    user.PressKey(VK_LEFT, {VK_SHIFT});
    DWORD start = 0, end = 0;
    ::SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(3u, start);
    EXPECT_EQ(5u, end);
    // Typing while text is selected replaces the selection, not the text after it.
    user.Type(u"机架");
    EXPECT_EQ(CString(u"PLC机架"), TextOf(e));
}

TEST_F(EditTest, KindsOfFieldsRefuseWhatTheyMust) {
    HWND number = parent.Add(u"Edit", u"", ES_NUMBER | ES_AUTOHSCROLL, CRect(10, 10, 210, 32), 51);
    HWND readOnly = parent.Add(u"Edit", u"只读", ES_READONLY | ES_AUTOHSCROLL, CRect(10, 40, 210, 62), 52);
    HWND upper = parent.Add(u"Edit", u"", ES_UPPERCASE | ES_AUTOHSCROLL, CRect(10, 70, 210, 92), 53);
    HWND narrow = parent.Add(u"Edit", u"", 0, CRect(10, 100, 40, 122), 54);
    // ES_NUMBER drops the 'a' and the '-', and only the digits arrive.
    user.Click(number);
    user.Type(u"12a3-");
    EXPECT_EQ(CString(u"123"), TextOf(number));
    // Neither the typed character nor the Backspace changes a read-only field.
    user.Click(readOnly);
    user.Type(u"x");
    user.PressKey(VK_BACK);
    EXPECT_EQ(CString(u"只读"), TextOf(readOnly));
    user.Click(upper);
    user.Type(u"qpr");
    EXPECT_EQ(CString(u"QPR"), TextOf(upper));
    // Without automatic scrolling the field takes no more than it can show.
    user.Click(narrow);
    user.Type(u"一二三四五六七八九十");
    EXPECT_LT(TextOf(narrow).GetLength(), 10);
    EXPECT_GT(TextOf(narrow).GetLength(), 0);
    // With it the field scrolls and takes everything; the caret's end of the text stays in view.
    HWND scrolling = parent.Add(u"Edit", u"", ES_AUTOHSCROLL, CRect(50, 100, 80, 122), 63);
    user.Click(scrolling);
    user.Type(u"一二三四五六七八九十");
    EXPECT_EQ(CString(u"一二三四五六七八九十"), TextOf(scrolling));
    // The 30 x 22 scan covers the whole client area, since this field has no client edge. More
    // than 10 text-coloured pixels shows that characters are still drawn after the scroll.
    qv::WindowImage image(scrolling);
    int ink = 0;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 22; ++y) ink += image.ClientPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(ink, 10);
}

TEST_F(EditTest, ClipboardCopyCutPasteThroughTheHost) {
    HWND e = parent.Add(u"Edit", u"产品目录", ES_AUTOHSCROLL, CRect(10, 10, 210, 32), 55);
    HWND pw = parent.Add(u"Edit", u"secret", ES_PASSWORD | ES_AUTOHSCROLL, CRect(10, 40, 210, 62), 56);
    // The clipboard is read and written through Host(), so the test sees what the field's copy put
    // there.
    user.Click(e);
    ::SendMessage(e, EM_SETSEL, 0, 2);
    user.PressKey('C', {VK_CONTROL});
    CString clip;
    ASSERT_TRUE(Host().GetClipboardText(clip));
    EXPECT_EQ(CString(u"产品"), clip);
    user.PressKey(VK_END);
    // The caret is at the end, so the paste appends the copied "产品".
    user.PressKey('V', {VK_CONTROL});
    EXPECT_EQ(CString(u"产品目录产品"), TextOf(e));
    ::SendMessage(e, EM_SETSEL, 0, 2);
    user.PressKey('X', {VK_CONTROL});
    EXPECT_EQ(CString(u"目录产品"), TextOf(e));
    // A password is never copied out.
    Host().SetClipboardText(u"keep");
    user.Click(pw);
    ::SendMessage(pw, EM_SETSEL, 0, -1);
    user.PressKey('C', {VK_CONTROL});
    ASSERT_TRUE(Host().GetClipboardText(clip));
    EXPECT_EQ(CString(u"keep"), clip);
    // Pasting several lines into one line keeps the first.
    Host().SetClipboardText(u"第一行\r\n第二行");
    // The whole text is selected before the paste, so whatever the single-line field keeps of the
    // two lines replaces all of it.
    user.Click(e);
    ::SendMessage(e, EM_SETSEL, 0, -1);
    user.PressKey('V', {VK_CONTROL});
    EXPECT_EQ(CString(u"第一行"), TextOf(e));
}

TEST_F(EditTest, ReplaceSelAndSetTextNotifyAndKillFocusIsReported) {
    // The edit gets no focus and no keys here, so the notices below come from the messages alone.
    HWND rule = parent.Add(u"Edit", u"长度=", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(10, 10, 210, 80), 57);
    HWND other = parent.Add(u"Edit", u"", ES_AUTOHSCROLL, CRect(10, 90, 210, 112), 58);
    ::SendMessage(rule, EM_SETSEL, 3, 3);
    ::SendMessage(rule, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"<%宽度%> "));
    // The selection 3..3 is a caret right after "长度=", and the insert goes there.
    EXPECT_EQ(CString(u"长度=<%宽度%> "), TextOf(rule));
    EXPECT_EQ(N(57, EN_UPDATE) + " " + N(57, EN_CHANGE), parent.Notes());
    DWORD start = 0, end = 0;
    ::SendMessage(rule, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The caret ends after the inserted text: 3 units of "长度=" plus 6 of "<%宽度%>" plus the space
    // makes 10.
    EXPECT_EQ(10u, start);
    EXPECT_EQ(10u, end);
    parent.Clear();
    ::SetWindowText(rule, u"新");
    // Setting the text from code also sends EN_UPDATE and then EN_CHANGE.
    EXPECT_EQ(N(57, EN_UPDATE) + " " + N(57, EN_CHANGE), parent.Notes());

    // Enter in a want-return field makes a new line; the line count follows.
    user.Click(rule);
    user.PressKey(VK_END, {VK_CONTROL});
    // ES_WANTRETURN keeps Enter in the field as a line break instead of letting the dialog keys
    // take it.
    user.PressKey(VK_RETURN);
    user.Type(u"行");
    EXPECT_EQ(CString(u"新\r\n行"), TextOf(rule));
    EXPECT_EQ(2, ::SendMessage(rule, EM_GETLINECOUNT, 0, 0));
    EXPECT_EQ(3, ::SendMessage(rule, EM_LINEINDEX, 1, 0));

    parent.Clear();
    user.Click(other);
    // Moving the focus reports the old field's EN_KILLFOCUS before the new field's EN_SETFOCUS.
    EXPECT_EQ(N(57, EN_KILLFOCUS) + " " + N(58, EN_SETFOCUS), parent.Notes());
}

TEST_F(EditTest, TabIntoAFieldSelectsItsTextAndCentredTextSitsInTheMiddle) {
    HWND first = parent.Add(u"Edit", u"甲", ES_AUTOHSCROLL | WS_TABSTOP, CRect(10, 10, 210, 32), 60);
    HWND centred = parent.Add(u"Edit", u"居中", ES_CENTER | WS_TABSTOP, CRect(10, 40, 210, 62), 61);
    user.Click(first);
    user.PressKey(VK_TAB);
    EXPECT_EQ(centred, ::GetFocus());
    // The 9s are there so that a call which writes nothing cannot pass as the selection 0..0.
    DWORD start = 9, end = 9;
    ::SendMessage(centred, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    // Tabbing in selects all the text; 居中 is two units long.
    EXPECT_EQ(2u, end);
    // Typing replaces the selection.
    user.Type(u"中");
    qv::WindowImage image(centred);
    int left = -1, right = -1;
    // The field is 200 pixels wide and has no client edge, so the text's middle column should sit
    // near 100, within 8 pixels either way.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 22; ++y)
            if (image.ClientPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
                if (left < 0) left = x;
                right = x;
            }
    EXPECT_NEAR(100, (left + right) / 2, 8);
}

TEST_F(EditTest, FocusedFieldShowsSelectionInHighlight) {
    HWND e = parent.Add(u"Edit", u"选择的文字", ES_AUTOHSCROLL, CRect(10, 10, 210, 32), 59);
    user.Click(e);
    ::SendMessage(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(e, ::GetFocus());
    qv::WindowImage image(e);
    // On row 11, the middle of the 22-pixel field, the left columns lie in the selected text.
    // Column 190 lies past the end of the five characters, so it keeps the window colour.
    int highlighted = 0;
    for (int x = 2; x < 30; ++x) highlighted += image.ClientPixel(x, 11) == GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(highlighted, 8);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), image.ClientPixel(190, 11));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(EditTest, MultiLineTextWrapsAtTheWidthAndKeepsItsLineEnds) {
    // A multi-line field without ES_AUTOHSCROLL wraps at its width of 120 pixels.
    HWND e = parent.Add(u"Edit", u"", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, CRect(10, 10, 130, 120), 62);
    CString paragraph;
    // 2000 copies of a seven-character phrase make 14000 units, far more than fit on a line.
    for (int i = 0; i < 2000; ++i) paragraph += u"模块兼容性检查";
    ::SetWindowText(e, (u"第一行\r\n" + paragraph).GetString());
    int lines = static_cast<int>(::SendMessage(e, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 100);
    EXPECT_EQ(0, ::SendMessage(e, EM_LINEINDEX, 0, 0));
    EXPECT_EQ(5, ::SendMessage(e, EM_LINEINDEX, 1, 0));   // after "第一行\r\n"
    EXPECT_EQ(3, ::SendMessage(e, EM_LINELENGTH, 0, 0));
    int previous = 0;
    // Each line must start strictly after the one before it; an empty or backward line would break
    // this.
    for (int i = 1; i < lines; ++i) {
        int start = static_cast<int>(::SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
        EXPECT_GT(start, previous);
        previous = start;
    }
    // Wrapping adds no breaks to the text itself; the text comes back exactly as it was set.
    EXPECT_EQ(CString(u"第一行\r\n" + paragraph), TextOf(e));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The first and last client columns holding the text colour, -1 when none.
std::pair<int, int> InkColumns(HWND h) {
    // Each column is scanned from the top only until its first text-coloured pixel, since one
    // pixel is enough to mark the column as inked.
    qv::WindowImage image(h);
    CRect client;
    ::GetClientRect(h, &client);
    int first = -1, last = -1;
    for (int x = 0; x < client.Width(); ++x)
        for (int y = 0; y < client.Height(); ++y)
            if (image.ClientPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(EditTest, TextKeepsTheFontsMarginsAndTheCaretStandsBeforeItsCharacter) {
    CFont font;
    font.CreatePointFont(90, u"宋体");
    for (DWORD style : {DWORD(ES_AUTOHSCROLL), DWORD(ES_MULTILINE | ES_AUTOVSCROLL)}) {
        // Both the single-line and the multi-line style go through the same checks; the trace
        // names the style that failed. The id can be reused because each field is destroyed at the
        // end of its pass.
        SCOPED_TRACE(style);
        HWND e = parent.Add(u"Edit", u"", style | WS_TABSTOP, CRect(10, 10, 210, 40), 63);
        ::SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        // A 9-point SimSun field: three pixels each side, as the font's half average width.
        const LRESULT margins = ::SendMessage(e, EM_GETMARGINS, 0, 0);
        EXPECT_EQ(3, LOWORD(margins));
        EXPECT_EQ(3, HIWORD(margins));
        CRect format;
        ::SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        // The formatting rectangle begins at the left margin.
        EXPECT_EQ(3, format.left);

        user.Click(e);
        ASSERT_EQ(e, ::GetFocus());
        // Empty and focused: the caret is all there is, inside the margin, off the border.
        auto [caret, caretEnd] = InkColumns(e);
        // With no text and the focus, the only ink is the one-pixel caret at column 2, one column
        // before the margin's edge at 3.
        EXPECT_EQ(2, caret);
        EXPECT_EQ(caret, caretEnd);

        user.Type(u"HMI 面板");
        ::SendMessage(e, EM_SETSEL, 0, 0);
        // The caret stands in the column before the character's position, for the first
        // character and the end alike, and the first letter starts after it.
        const int start = GET_X_LPARAM(::SendMessage(e, EM_POSFROMCHAR, 0, 0));
        // Character 0 sits at the formatting rectangle's left edge, 3.
        EXPECT_EQ(format.left, start);
        ::SendMessage(e, EM_SETSEL, 0, 0);
        // The caret is drawn at start − 1, which is column 2.
        EXPECT_EQ(start - 1, InkColumns(e).first);
        ::SetFocus(nullptr);
        // With the focus gone the caret is not drawn, so the first ink is the text itself.
        auto [text, textEnd] = InkColumns(e);
        EXPECT_GE(text, start);
        ::SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(6, 1));
        EXPECT_EQ(MAKELONG(6, 1), ::SendMessage(e, EM_GETMARGINS, 0, 0));
        // The left margin grew from 3 to 6, so the text moves 3 columns to the right.
        EXPECT_EQ(text + 3, InkColumns(e).first);
        // The text's last column stays short of the field's right edge at 199.
        EXPECT_LT(textEnd, 200 - 1);
        ::DestroyWindow(e);
    }
}

}  // namespace
}  // namespace qvtest
