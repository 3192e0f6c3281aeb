// The thumbnail list's hover open on the test clock and its tooltip texts; the configurators'
// value list drawn row by row and feeding the dialog's tooltip.
#include "tests/platform/win/WinTestSupport.h"

#include "common/Globals.h"
#include "platform/host/WindowImage.h"
#include "tests/support/TestSupport.h"
#include "ui/CThumbnailListCtrl.h"
#include "ui/CToolTipListCtrl.h"

#include <cstdlib>
#include <vector>

namespace qvtest {
namespace {

// A page that counts the hover messages of its thumbnail list.
class ThumbPage : public CWnd {
public:
    int hovers = 0;
    BOOL Make() {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"page", WS_POPUP | WS_VISIBLE, 10, 10, 420, 320, nullptr,
                        nullptr);
    }
    afx_msg LRESULT OnHover(WPARAM, LPARAM) {
        ++hovers;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThumbPage, CWnd)
    ON_MESSAGE(WM_THUMBNAIL_HOVER, OnHover)
END_MESSAGE_MAP()

class ListCtrlTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        savedIni = g_strUserIni;
        g_strUserIni = CString::FromUtf8((dir / "Quarvelin.Ini").string());
    }
    void TearDown() override {
        g_strUserIni = savedIni;
        WinTest::TearDown();
    }
    void SetListDelay(const char* value) {
        WriteFile(dir / "Quarvelin.Ini", std::string("[common]\r\nListDelay=") + value + "\r\n");
    }
    // A thumbnail list of n items on the page, icon view, as the thumbnail page makes it.
    void MakeThumbnails(CThumbnailListCtrl& list, int n) {
        ASSERT_TRUE(page.Make());
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                CRect(0, 0, 400, 300), &page, 202));
        images.Create(48, 48, ILC_COLOR32 | ILC_MASK, 0, 4);
        list.SetImageList(&images, LVSIL_NORMAL);
        for (int i = 0; i < n; ++i) {
            CString name;
            name.Format(u"产品%d", i + 1);
            list.InsertItem(i, name, 0);
        }
    }
    CPoint IconCentre(CListCtrl& list, int item) {
        CRect r;
        list.GetItemRect(item, &r, LVIR_ICON);
        return r.CenterPoint();
    }
    TempDir dir;
    CString savedIni;
    ThumbPage page;
    CImageList images;
};

TEST_F(ListCtrlTest, HoverDelayComesFromListDelayInMilliseconds) {
    struct Case {
        const char* value;  // nullptr: no settings file
        int ms;
    } cases[] = {{nullptr, 1500}, {"2.25", 2250}, {"0.0015", 1}, {"", 1500}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "Quarvelin.Ini");
        if (c.value) SetListDelay(c.value);
        CThumbnailListCtrl list;
        EXPECT_EQ(c.ms, list.GetHoverDelay()) << (c.value ? c.value : "(absent)");
    }
}

TEST_F(ListCtrlTest, RestingOnOneThumbnailSendsOneHoverAfterTheDelay) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 6);
    user.MoveTo(&list, IconCentre(list, 0));
    EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED));
    Host().AdvanceClock(1499);
    EXPECT_EQ(0, page.hovers);
    Host().AdvanceClock(1);
    EXPECT_EQ(1, page.hovers);
    // Resting longer tells nothing more.
    Host().AdvanceClock(5000);
    EXPECT_EQ(1, page.hovers);

    // Another item restarts the delay for that item.
    user.MoveTo(&list, IconCentre(list, 1));
    EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED));
    EXPECT_FALSE(list.GetItemState(0, LVIS_SELECTED));
    Host().AdvanceClock(1000);
    user.MoveTo(&list, IconCentre(list, 2));
    Host().AdvanceClock(1000);
    EXPECT_EQ(1, page.hovers);
    Host().AdvanceClock(500);
    EXPECT_EQ(2, page.hovers);
}

TEST_F(ListCtrlTest, LeavingTheItemCancelsUntilTheSelectionChanges) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 2);
    user.MoveTo(&list, IconCentre(list, 0));
    Host().AdvanceClock(500);
    user.MoveTo(&list, CPoint(390, 290));  // empty space, below the cells
    Host().AdvanceClock(3000);
    EXPECT_EQ(0, page.hovers);
    // Back on the same, still selected item: the hover stays armed and nothing restarts it.
    user.MoveTo(&list, IconCentre(list, 0));
    Host().AdvanceClock(3000);
    EXPECT_EQ(0, page.hovers);
    // A new selection starts it again.
    user.MoveTo(&list, IconCentre(list, 1));
    Host().AdvanceClock(1500);
    EXPECT_EQ(1, page.hovers);
}

// Without the pointer: the arrows move the keyboard's place among the thumbnails, and that place
// is drawn (a dotted frame round its cell) while the list has the focus, and only then.
TEST_F(ListCtrlTest, TheArrowsMoveAFocusFrameThatShowsWhileTheListHasTheFocus) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 6);
    list.SetFocus();
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    user.PressKey(VK_RIGHT);
    qv::PumpMessages();
    ASSERT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    // The pixels along the top edge of an item's cell.
    auto edge = [&](const qv::WindowImage& image, int item) {
        CRect r;
        list.GetItemRect(item, &r, LVIR_ICON);
        std::vector<COLORREF> row;
        for (int x = r.left; x < r.right; ++x) row.push_back(image.ClientPixel(x, r.top));
        return row;
    };
    const qv::WindowImage focused(list.m_hWnd);
    page.SetFocus();
    qv::PumpMessages();
    const qv::WindowImage unfocused(list.m_hWnd);
    EXPECT_NE(edge(focused, 1), edge(unfocused, 1)) << "the focused thumbnail shows its frame";
    for (int other : {0, 2}) EXPECT_EQ(edge(focused, other), edge(unfocused, other)) << other;
}

TEST_F(ListCtrlTest, HiddenThumbnailListNeverSendsTheHover) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 2);
    user.MoveTo(&list, IconCentre(list, 0));
    list.ShowWindow(SW_HIDE);
    Host().AdvanceClock(3000);
    EXPECT_EQ(0, page.hovers);
}

TEST_F(ListCtrlTest, ThumbnailToolTipIsTheSelectedItemsTextCutTo79) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 2);
    CString longText;
    for (int i = 0; i < 100; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
    list.SetItemToolTip(0, longText);
    list.SetItemToolTip(1, u"短");
    list.SetItemToolTip(1, u"第二个");

    TOOLINFO ti;
    // Nothing selected yet: no tool.
    EXPECT_EQ(-1, list.OnToolHitTest(CPoint(), &ti));
    user.MoveTo(&list, IconCentre(list, 0));
    EXPECT_EQ(3000, list.OnToolHitTest(CPoint(), &ti));
    EXPECT_EQ(list.m_hWnd, ti.hwnd);
    EXPECT_EQ(LPSTR_TEXTCALLBACK, ti.lpszText);

    NMTTDISPINFOW wide;
    wide.hdr.hwndFrom = nullptr;
    wide.hdr.idFrom = 3000;
    wide.hdr.code = TTN_NEEDTEXTW;
    list.SendMessage(WM_NOTIFY, 3000, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(longText.Left(79), CString(wide.szText));

    NMTTDISPINFOA narrow;
    narrow.hdr.idFrom = 3000;
    narrow.hdr.code = TTN_NEEDTEXTA;
    list.SendMessage(WM_NOTIFY, 3000, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_EQ(std::string(longText.Left(79).ToAnsi()), std::string(narrow.szText));

    // On the label, not the picture: no text.
    CRect label;
    list.GetItemRect(0, &label, LVIR_LABEL);
    user.MoveTo(&list, CPoint(label.CenterPoint().x, label.bottom - 2));
    EXPECT_EQ(-1, list.OnToolHitTest(CPoint(), &ti));

    // The replaced text of the second item.
    user.MoveTo(&list, IconCentre(list, 1));
    wide = NMTTDISPINFOW();
    wide.hdr.code = TTN_NEEDTEXTW;
    wide.hdr.idFrom = 3000;
    list.SendMessage(WM_NOTIFY, 3000, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(CString(u"第二个"), CString(wide.szText));
}

TEST_F(ListCtrlTest, ThumbnailCellsArePaintedWithTheirFrames) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 5);
    std::vector<std::uint32_t> pixels(48 * 48, 0xFF2E8B57u);  // opaque sea green
    HICON icon = qv::CreateIconFromPixels(48, 48, pixels.data());
    images.Add(icon);
    ::DestroyIcon(icon);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.UpdateWindow();
    qv::WindowImage image(list.m_hWnd);
    if (const char* out = std::getenv("QV_RENDER_PNG")) image.SavePng(std::string(out) + "/thumbnails.png");
    CRect cell;
    list.GetItemRect(0, &cell, LVIR_ICON);
    cell.DeflateRect(3, 3);
    EXPECT_EQ(RGB(10, 36, 106), image.ClientPixel(cell.left, cell.top + 2));        // one frame on the cell
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(cell.left + 2, cell.top + 2));  // white cell
    EXPECT_EQ(RGB(46, 139, 87), image.ClientPixel(cell.CenterPoint().x, cell.CenterPoint().y));
    CRect selected;
    list.GetItemRect(1, &selected, LVIR_ICON);
    selected.DeflateRect(3, 3);
    for (int k = 1; k <= 3; ++k)  // three frames just outside the selected cell
        EXPECT_EQ(RGB(10, 36, 106), image.ClientPixel(selected.left - k, selected.CenterPoint().y)) << k;
}

// A wheel notch and a page down on a list of 40 items and of 20,000: the same rows are painted, and
// a repaint with nothing changed lays out no item again. The thumbnail list paints its own items;
// the plain icon and report lists are painted by the list view.
TEST_F(ListCtrlTest, ScrollingPaintsOnlyTheItemsInView) {
    ASSERT_TRUE(page.Make());
    images.Create(48, 48, ILC_COLOR32 | ILC_MASK, 0, 4);
    struct Work {
        long painted = 0, measured = 0, layouts = 0, repaintMeasured = 0;
        int hit = -1, expectedHit = -1;
    };
    auto scroll = [&](CListCtrl& list, DWORD view, int n) {
        Work w;
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | view | LVS_SINGLESEL | LVS_SHOWSELALWAYS, CRect(0, 0, 400, 300), &page, 202));
        list.SetImageList(&images, view == LVS_REPORT ? LVSIL_SMALL : LVSIL_NORMAL);
        if (view == LVS_REPORT) list.InsertColumn(0, u"名称", LVCFMT_LEFT, 200);
        list.SetRedraw(FALSE);
        for (int i = 0; i < n; ++i) {
            CString name;
            name.Format(u"产品%d", i + 1);
            list.InsertItem(i, name, 0);
        }
        list.SetRedraw(TRUE);
        list.UpdateWindow();
        qv::ListViewWork& done = qv::ListViewWorkDone();
        const qv::ListViewWork before = done;
        list.SetFocus();
        user.Wheel(list.m_hWnd, CPoint(50, 60), -WHEEL_DELTA);
        list.UpdateWindow();
        list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        list.UpdateWindow();
        w.painted = done.itemsPainted - before.itemsPainted;
        w.measured = done.itemsMeasured - before.itemsMeasured;
        w.layouts = done.layouts - before.layouts;
        const long measured = done.itemsMeasured;
        list.Invalidate();
        list.UpdateWindow();
        w.repaintMeasured = done.itemsMeasured - measured;
        // The item under a point after scrolling is still found.
        const int top = view == LVS_REPORT ? list.GetTopIndex() : list.HitTest(CPoint(30, 30));
        w.expectedHit = top + 1;
        CRect r;
        list.GetItemRect(w.expectedHit, &r, view == LVS_REPORT ? LVIR_LABEL : LVIR_ICON);
        w.hit = list.HitTest(r.CenterPoint());
        list.DestroyWindow();
        return w;
    };
    for (DWORD view : {DWORD(LVS_ICON), DWORD(LVS_REPORT)}) {
        for (bool thumbnails : {true, false}) {
            if (thumbnails && view == LVS_REPORT) continue;
            SCOPED_TRACE(testing::Message() << (thumbnails ? "thumbnails" : view == LVS_ICON ? "icons" : "report"));
            CThumbnailListCtrl thumbList, thumbBig;
            CListCtrl plain, plainBig;
            const Work few = scroll(thumbnails ? thumbList : plain, view, 40);
            const Work many = scroll(thumbnails ? thumbBig : plainBig, view, 20000);
            EXPECT_GT(few.painted, 0);
            EXPECT_EQ(few.painted, many.painted);
            EXPECT_EQ(few.measured, many.measured);
            EXPECT_EQ(few.layouts, many.layouts);
            EXPECT_LE(many.layouts, 2);
            EXPECT_EQ(0, many.repaintMeasured);
            EXPECT_EQ(few.expectedHit, few.hit);
            EXPECT_EQ(many.expectedHit, many.hit);
        }
    }
}

TEST_F(ListCtrlTest, TheHoverFrameGoesWhenThePointerLeavesTheItemOrTheList) {
    CThumbnailListCtrl list;
    MakeThumbnails(list, 3);
    std::vector<std::uint32_t> pixels(48 * 48, 0xFF2E8B57u);
    HICON icon = qv::CreateIconFromPixels(48, 48, pixels.data());
    images.Add(icon);
    ::DestroyIcon(icon);
    auto framed = [&](int item) {
        list.UpdateWindow();
        qv::WindowImage image(list.m_hWnd);
        CRect cell;
        list.GetItemRect(item, &cell, LVIR_ICON);
        cell.DeflateRect(3, 3);
        // The hover frame is the three rings just outside the cell; a plain cell has none.
        return image.ClientPixel(cell.left - 2, cell.CenterPoint().y) == RGB(10, 36, 106);
    };
    user.MoveTo(&list, IconCentre(list, 0));
    EXPECT_TRUE(framed(0));
    user.MoveTo(&list, CPoint(390, 290));  // empty space in the list
    EXPECT_FALSE(framed(0));
    user.MoveTo(&list, IconCentre(list, 1));
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(0));
    user.MoveTo(&page, CPoint(410, 310));  // off the list, on its page
    EXPECT_FALSE(framed(1));
    // The item stays the selection: the frame is the pointer's, not the choice's.
    EXPECT_EQ(LVIS_SELECTED, list.GetItemState(1, LVIS_SELECTED));
    user.MoveTo(&list, IconCentre(list, 1));
    EXPECT_TRUE(framed(1));
    // A selection the program makes is framed wherever the pointer is.
    user.MoveTo(&page, CPoint(410, 310));
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(framed(2));
}

// ---- the value list ----

struct ValueRecord {
    CString code;
};

CString ReadCode(DWORD_PTR data) { return reinterpret_cast<ValueRecord*>(data)->code; }

// A configurator page relays every message to its tooltip, as the pages do.
class TipPage : public CWnd {
public:
    CToolTipCtrl* tip = nullptr;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (tip && ::IsWindow(tip->m_hWnd)) tip->RelayEvent(msg);
        return CWnd::PreTranslateMessage(msg);
    }
};

class ValueListTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        CToolTipListCtrl::SetValueCodeReader(&ReadCode);
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"page", WS_POPUP | WS_VISIBLE, 10, 10, 300, 240,
                                  nullptr, nullptr));
        ASSERT_TRUE(tip.Create(&page, TTS_ALWAYSTIP));
        tip.Activate(TRUE);
        page.tip = &tip;
    }
    void TearDown() override {
        page.tip = nullptr;
        tip.DestroyWindow();
        CToolTipListCtrl::SetValueCodeReader(nullptr);
        WinTest::TearDown();
    }
    void Make(CToolTipListCtrl& list, DWORD style, DWORD exStyle, int id = 2000) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                    LVS_OWNERDRAWFIXED | style,
                                CRect(10, 10, 130, 170), &page, static_cast<UINT>(id)));
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | exStyle);
        list.SetToolTipCtrl(&tip);
        tip.AddTool(&list, u"");
        list.InsertColumn(0, u"额定电流", LVCFMT_LEFT, 110);
        for (size_t i = 0; i < records.size(); ++i) {
            int row = list.InsertItem(static_cast<int>(i), values[i]);
            list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&records[i]));
        }
    }
    COLORREF RowPixel(CToolTipListCtrl& list, int row, int x = 100) {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        list.UpdateWindow();
        return qv::WindowImage(list.m_hWnd).ClientPixel(x, r.top + 3);
    }
    TipPage page;
    CToolTipCtrl tip;
    std::vector<ValueRecord> records{{u"C16"}, {u""}, {u"C32"}};
    std::vector<CString> values{u"16A", u"20A", u"32A"};
};

TEST_F(ValueListTest, SelectedRowsAreLightBlueOnlyWhereTheyShouldBe) {
    struct Case {
        DWORD style;
        BOOL readOnly;
        bool focused;
        COLORREF selected;
    } cases[] = {
        {0, FALSE, true, RGB(212, 222, 255)},
        {0, FALSE, false, RGB(255, 255, 255)},
        {LVS_SHOWSELALWAYS, FALSE, false, RGB(212, 222, 255)},
        {LVS_SHOWSELALWAYS, TRUE, true, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        CToolTipListCtrl list;
        list.m_bReadOnly = c.readOnly;
        Make(list, c.style, 0);
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (c.focused) list.SetFocus();
        else page.SetFocus();
        EXPECT_EQ(c.selected, RowPixel(list, 1)) << c.style << " " << c.readOnly << " " << c.focused;
        EXPECT_EQ(RGB(255, 255, 255), RowPixel(list, 0));
        list.DestroyWindow();
    }
}

TEST_F(ValueListTest, CheckBoxesAreDrawnWithTheirTick) {
    CToolTipListCtrl list;
    Make(list, LVS_SHOWSELALWAYS, LVS_EX_CHECKBOXES, 2050);
    list.SetCheck(2, TRUE);
    CRect bounds;
    list.GetItemRect(2, &bounds, LVIR_BOUNDS);
    list.UpdateWindow();
    qv::WindowImage image(list.m_hWnd);
    int left = bounds.left + 6;
    // The frame one pixel inside the box, and the first stroke of the tick.
    EXPECT_EQ(RGB(0, 0, 0), image.ClientPixel(left + 1, bounds.top + 5));
    EXPECT_EQ(RGB(0, 0, 0), image.ClientPixel(left + 1 + 9, bounds.top + 1 + 4));
    CRect unchecked;
    list.GetItemRect(0, &unchecked, LVIR_BOUNDS);
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(left + 1 + 9, unchecked.top + 1 + 4));
    if (const char* out = std::getenv("QV_RENDER_PNG")) image.SavePng(std::string(out) + "/valuelist.png");
}

TEST_F(ValueListTest, TheRowUnderThePointerGivesItsCodeToTheDialogTip) {
    CToolTipListCtrl list;
    Make(list, LVS_SHOWSELALWAYS, 0);
    auto ask = [&](int row) {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        user.MoveTo(&list, r.CenterPoint());
        NMTTDISPINFOW info;
        info.hdr.code = TTN_NEEDTEXTW;
        info.hdr.idFrom = 1;
        list.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(0, info.szText[0]);  // the notification's own text stays empty
        CString text;
        tip.GetText(text, &list);
        return text;
    };
    EXPECT_EQ(CString(u"C16"), ask(0));
    EXPECT_EQ(CString(u"C32"), ask(2));
    // A row without a code leaves no code of another row behind.
    EXPECT_EQ(CString(), ask(1));
}

TEST_F(ValueListTest, HoveringRowsShowsTheirCodesInTheDialogTip) {
    CToolTipListCtrl list;
    Make(list, LVS_SHOWSELALWAYS, 0);
    ASSERT_NE(nullptr, list.GetToolTips());
    auto shown = [&] { return ::IsWindowVisible(tip.m_hWnd) != FALSE; };
    auto tipText = [&] {
        CString text;
        tip.GetText(text, &list);
        return text;
    };
    auto rowCentre = [&](int row) {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        return r.CenterPoint();
    };
    user.MoveTo(&page, CPoint(250, 200));
    user.Hover(&list, rowCentre(0), 450);
    EXPECT_FALSE(shown());
    Host().AdvanceClock(100);
    ASSERT_TRUE(shown());
    EXPECT_EQ(CString(u"C16"), tipText());

    // The next row's code replaces it once the list's own delay has passed.
    user.Hover(&list, rowCentre(2), 600);
    EXPECT_TRUE(shown());
    EXPECT_EQ(CString(u"C32"), tipText());

    // A row without a code takes the tip away.
    user.Hover(&list, rowCentre(1), 600);
    EXPECT_FALSE(shown());
    EXPECT_EQ(CString(), tipText());
}

}  // namespace
}  // namespace qvtest
