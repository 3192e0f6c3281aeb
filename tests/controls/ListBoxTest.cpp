// List boxes: sorted adding, item data, selection by mouse and keys with LBN_ notifications.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

// Formats one notification as id:code, the form in which parent.Notes() lists them, separated by
// spaces.
std::string N(int id, UINT code) { return std::to_string(id) + ":" + std::to_string(code); }

class ListBoxTest : public ControlTest {};

TEST_F(ListBoxTest, SortedItemsKeepTheirData) {
    HWND l = parent.Add(u"ListBox", u"", LBS_SORT | LBS_NOTIFY | WS_VSCROLL, CRect(10, 10, 200, 120), 60, WS_EX_CLIENTEDGE);
    for (const char16_t* s : {u"Gamma", u"alpha", u"Beta"}) {
        // LB_ADDSTRING returns the sorted position, so the data is set on the item just added;
        // ignoring case, the order is alpha, Beta, Gamma.
        int i = static_cast<int>(::SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
        ::SendMessage(l, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(CString(s).GetLength() * 10 + s[0]));
    }
    TCHAR text[32];
    ::SendMessage(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(CString(u"alpha"), CString(text));
    // Data is length * 10 + first character: alpha gives 5 * 10 + 'a'.
    EXPECT_EQ(50 + 'a', ::SendMessage(l, LB_GETITEMDATA, 0, 0));
    EXPECT_EQ(50 + 'G', ::SendMessage(l, LB_GETITEMDATA, 2, 0));
    // LB_FINDSTRING matches a prefix without regard to case, finding Beta at 1; the exact search
    // needs the whole text and fails.
    EXPECT_EQ(1, ::SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"be")));
    EXPECT_EQ(LB_ERR, ::SendMessage(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"be")));
    // Deleting returns the number of items left.
    EXPECT_EQ(2, ::SendMessage(l, LB_DELETESTRING, 0, 0));
    EXPECT_EQ(LB_ERR, ::SendMessage(l, LB_GETITEMDATA, 5, 0));
    // None of these programmatic calls notify the parent.
    EXPECT_EQ("", parent.Notes());
}

TEST_F(ListBoxTest, MouseAndKeysSelectAndNotify) {
    HWND l = parent.Add(u"ListBox", u"", LBS_NOTIFY | WS_VSCROLL, CRect(10, 10, 200, 120), 61, WS_EX_CLIENTEDGE);
    for (const char16_t* s : {u"机架", u"电源", u"CPU 模块", u"通讯模块"}) ::SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    int rowHeight = static_cast<int>(::SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    // Two pixels into the second row, so item 1.
    user.Click(l, CPoint(20, rowHeight + 2));
    EXPECT_EQ(1, ::SendMessage(l, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(N(61, LBN_SETFOCUS) + " " + N(61, LBN_SELCHANGE), parent.Notes());
    // The same item again: no change to report.
    parent.Clear();
    user.Click(l, CPoint(20, rowHeight + 2));
    EXPECT_EQ("", parent.Notes());
    // The third row: the first click selects it, the second reports the double click.
    user.DoubleClick(l, CPoint(20, 2 * rowHeight + 2));
    EXPECT_EQ(N(61, LBN_SELCHANGE) + " " + N(61, LBN_DBLCLK), parent.Notes());
    parent.Clear();
    user.PressKey(VK_DOWN);
    EXPECT_EQ(3, ::SendMessage(l, LB_GETCURSEL, 0, 0));
    user.PressKey(VK_DOWN);   // already at the end
    user.PressKey(VK_HOME);
    EXPECT_EQ(0, ::SendMessage(l, LB_GETCURSEL, 0, 0));
    // Two changes, from the first Down and from Home; Down at the last item sends nothing.
    EXPECT_EQ(N(61, LBN_SELCHANGE) + " " + N(61, LBN_SELCHANGE), parent.Notes());
    // Selecting from the program tells nobody.
    parent.Clear();
    ::SendMessage(l, LB_SETCURSEL, 2, 0);
    EXPECT_EQ("", parent.Notes());
    // -1 clears the selection and is answered with LB_ERR.
    EXPECT_EQ(LB_ERR, ::SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(LB_ERR, ::SendMessage(l, LB_GETCURSEL, 0, 0));
}

TEST_F(ListBoxTest, WithoutNotifyNothingIsSent) {
    HWND l = parent.Add(u"ListBox", u"", 0, CRect(10, 10, 200, 120), 62);
    ::SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"一"));
    user.Click(l, CPoint(10, 3));
    EXPECT_EQ(0, ::SendMessage(l, LB_GETCURSEL, 0, 0));
    EXPECT_EQ("", parent.Notes());
    qv::WindowImage image(l);
    // x = 150 is well past the text, yet the selected row is highlighted there too.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), image.ClientPixel(150, 5));
}

}  // namespace
}  // namespace qvtest
