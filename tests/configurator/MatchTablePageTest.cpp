// The match-table configurator page on hand-made products under the scripted user: one picture
// button per product in sequence order, switching products through the rack, picks that narrow,
// the shown product's name and attachments, Reselect, the back button and the layout.
#include "tests/platform/win/WinTestSupport.h"

#include "EngineTestSupport.h"

#include "configurator/CDlgMatchTable.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdlib>
#include <fstream>

namespace enginetest {
namespace {

// A plain 24-bit BMP of one colour.
void WriteBmp(const std::filesystem::path& file, int width, int height, COLORREF colour) {
    // Each pixel row is padded up to a multiple of 4 bytes. For example, width 40 gives 120 bytes
    // with no padding, and width 41 gives 123, rounded up to 124.
    const int stride = (width * 3 + 3) & ~3;
    // 54 bytes of headers: the 14-byte file header followed by the 40-byte info header.
    const int size = 54 + stride * height;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    // Writes v little-endian over four bytes at offset at.
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i) b[static_cast<size_t>(at + i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    // Pixel data starts right after the headers. The next line stores the info header's own size
    // (40).
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height makes the rows run bottom-up. Compression and image size stay zero from
    // the vector's initialisation.
    put32(22, height);
    // One colour plane at offset 26 and 24 bits per pixel at offset 28.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(54 + y * stride + x * 3);
            // Pixels are stored blue, green, red.
            b[at] = GetBValue(colour);
            b[at + 1] = GetGValue(colour);
            b[at + 2] = GetRValue(colour);
        }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), size);
}

// Records each folder id passed to NavigateBack, so a test can check what the back button asked
// for. OpenLink opens nothing.
class RecordingMainWindow : public IMainWindowLink {
public:
    BOOL HasMainWindow() override { return TRUE; }
    std::shared_ptr<void> OpenLink(CWnd*, const CLinkTarget&) override { return nullptr; }
    void NavigateBack(int folderId) override { backs.push_back(folderId); }
    std::vector<int> backs;
};

// Node 77 names match table 5: products 12, 11 and 13 stored with sequence 2, 1 and 3, and 99,
// which the catalogue does not have. Product 11: A (a1 a2), B (b1 b2 b3); a2 allows b1 and b2.
// Product 12: C (c1 c2) and a sample. Product 13: no characteristics, no picture.
class MatchTablePageTest : public EngineFixture {
protected:
    // Characteristic ids of A and B (product 11) and of C (product 12).
    static constexpr int A = 111, B = 112, C = 121;
    void SetUp() override {
        EngineFixture::SetUp();
        InstallResources();
        qv::Headless().Reset();
        WriteBmp(dir / "q1.bmp", 40, 30, RGB(200, 0, 0));
        WriteBmp(dir / "q2.bmp", 40, 30, RGB(0, 0, 200));
        Product(11, u"Q1-<%A%><%B%>");
        Cstic(11, A, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
        Cstic(11, B, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}});
        Condition(11, 1, 0, A, 1112, {1121, 1122});
        Product(12, u"Q2-<%C%>");
        Cstic(12, C, u"C", {{u"c1", u"C1"}, {u"c2", u"C2"}});
        Product(13, u"");
        // The two pictures are named with different install-directory prefixes.
        Exec(u"update offerItem set MatchImg = '<%InstallPath%>q1.bmp' where offerItemId = 11");
        Exec(u"update offerItem set MatchImg = '<安装目录>q2.bmp' where offerItemId = 12");
        Exec(u"insert into Resource (resId, resType, resCode, resRemote) values (1, 'pdf', '<%InstallPath%>q2.pdf', '')");
        Exec(u"insert into ItemAttachment (offerItemId, resId, Position, Descrip) values (12, 1, 'PDF', 'Q2 样本')");
        // Folder 77's Link '5' is the match-table id that Match inserts under.
        Exec(u"insert into Folder (ID, ParentId, Type, Link, FolderName) values (77, 7, 18, '5', '配套')");
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"main", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
    }
    // The dialog is destroyed only if it was created, and before its parent. Then the queued
    // messages are pumped.
    void TearDown() override {
        if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
        parent.DestroyWindow();
        qv::PumpMessages();
        qv::Headless().Reset();
        EngineFixture::TearDown();
    }
    // Adds a product to match table 5 with the given sequence.
    void Match(int product, int sequence) { Exec(F(u"insert into MatchTable (MatchID, OfferItemID, Sequence) values (5, %d, %d)", product, sequence)); }
    // The folder, owner and main-window link must be set before Create, because they are assigned
    // before the dialog exists.
    void OpenPage() {
        Flush();
        dlg.m_nFolderId = 77;
        dlg.m_pOwnerWnd = &parent;
        dlg.m_pMainWindow = &mainWindow;
        ASSERT_TRUE(dlg.Create(IDD_MATCH_TABLE, &parent));
        dlg.MoveWindow(0, 0, 800, 600);
        dlg.ShowWindow(SW_SHOW);
        qv::PumpMessages();
    }
    CListCtrl* ListOf(int characteristicId) { return dlg.FindList(characteristicId); }
    Texts Rows(int characteristicId) {
        Texts out;
        CListCtrl* list = ListOf(characteristicId);
        for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0).ToUtf8());
        return out;
    }
    // Empty string when the list has no selected row.
    std::string Selected(int characteristicId) {
        CListCtrl* list = ListOf(characteristicId);
        const int row = list->GetNextItem(-1, LVNI_SELECTED);
        return row < 0 ? std::string() : list->GetItemText(row, 0).ToUtf8();
    }
    // Asserts visibility first, because only the shown product's lists are meant to take clicks.
    void UserPicks(int characteristicId, int row) {
        CListCtrl* list = ListOf(characteristicId);
        ASSERT_TRUE(list->IsWindowVisible());
        CRect r;
        ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
    // Clicks at (10, 10) inside the rack button with the given index.
    void UserChoosesButton(int index) {
        CGdipButton* button = dlg.m_rack.GetButton(index);
        ASSERT_TRUE(button);
        user.Click(button, CPoint(10, 10));
        qv::PumpMessages();
    }
    CString Text(int id) {
        CString t;
        dlg.GetDlgItemText(id, t);
        return t;
    }
    // Visibility of a dialog item, by control id.
    bool Shown(int id) { return dlg.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    bool Visible(int characteristicId) { return ListOf(characteristicId)->IsWindowVisible() != FALSE; }

    CWnd parent;
    RecordingMainWindow mainWindow;
    CDlgMatchTable dlg;
    qv::ScriptedUser user;
};

TEST_F(MatchTablePageTest, TheRackSwitchesProductsAndEachKeepsItsPicks) {
    Match(12, 2);
    Match(11, 1);
    Match(13, 3);
    Match(99, 4);  // no such product: no button
    OpenPage();
    // The buttons follow sequence order (11, 12, 13), not insertion order. Product 99 gets no
    // button.
    ASSERT_EQ(dlg.m_rack.GetButtonCount(), 3);
    EXPECT_EQ(dlg.m_rack.GetButton(0)->GetData(), 11u);
    EXPECT_EQ(dlg.m_rack.GetButton(1)->GetData(), 12u);
    EXPECT_EQ(dlg.m_rack.GetButton(2)->GetData(), 13u);
    EXPECT_EQ(dlg.m_rack.GetSelected(), dlg.m_rack.GetButton(0));
    // The rack lies in its frame, left of the lists.
    CRect frame, rack;
    dlg.GetDlgItem(IDC_MATCH_RACK_FRAME)->GetWindowRect(&frame);
    dlg.m_rack.GetWindowRect(&rack);
    EXPECT_TRUE(frame.PtInRect(rack.TopLeft()));
    EXPECT_EQ(dlg.m_nShownProductId, 11);
    EXPECT_TRUE(Visible(A));
    EXPECT_FALSE(Visible(C));
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString(u"P11"));
    EXPECT_EQ(Text(IDC_PARAM_DESCRIPTION), CString(u"about 11"));
    EXPECT_FALSE(Shown(IDC_PARAM_PDF));
    // C, product 12's first list, gets 2002 rather than 2000, so list ids keep counting across
    // products instead of restarting for each one.
    EXPECT_EQ(ListOf(A)->GetDlgCtrlID(), 2000);
    EXPECT_EQ(ListOf(C)->GetDlgCtrlID(), 2002);

    UserPicks(A, 1);
    EXPECT_EQ(Rows(B), (Texts{"b1", "b2"}));
    // The rule "Q1-<%A%><%B%>" with B still unchosen gives "Q1-A2".
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"Q1-A2"));

    // The second product: its lists, name, description and attachments; the text waits for a pick.
    UserChoosesButton(1);
    EXPECT_EQ(dlg.m_nShownProductId, 12);
    EXPECT_EQ(dlg.m_rack.GetSelected(), dlg.m_rack.GetButton(1));
    EXPECT_FALSE(Visible(A));
    EXPECT_TRUE(Visible(C));
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString(u"P12"));
    EXPECT_EQ(Text(IDC_PARAM_DESCRIPTION), CString(u"about 12"));
    EXPECT_TRUE(Shown(IDC_PARAM_PDF));
    EXPECT_EQ(Text(IDC_PARAM_PDF), CString(u"Q2 样本"));
    // The dimension text still shows product 11's until a pick is made on product 12.
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"Q1-A2"));
    UserPicks(C, 1);
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"Q2-C2"));
    // Saves a screenshot of the page only when QV_MATCH_TABLE_PNG names a file.
    if (const char* shot = std::getenv("QV_MATCH_TABLE_PNG")) qv::RenderWindowToPng(dlg.m_hWnd, shot);

    // Back to the first: its pick is still there.
    UserChoosesButton(0);
    EXPECT_TRUE(Visible(A));
    // Switching products keeps product 11's pick, and the narrowing it caused.
    EXPECT_EQ(Selected(A), "a2");
    EXPECT_EQ(Rows(B), (Texts{"b1", "b2"}));
    EXPECT_FALSE(Shown(IDC_PARAM_PDF));

    // A product without characteristics: no lists at all.
    UserChoosesButton(2);
    EXPECT_FALSE(Visible(A));
    EXPECT_FALSE(Visible(C));
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString(u"P13"));

    // Reselect gives every product's lists all their values, none selected.
    user.Click(dlg.GetDlgItem(IDC_PARAM_RESELECT));
    qv::PumpMessages();
    // B has all three values again.
    EXPECT_EQ(Rows(B).size(), 3u);
    EXPECT_EQ(Selected(A), "");
    EXPECT_EQ(Selected(C), "");
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString());

    // Back goes from the match-table node, whichever product is shown.
    user.Click(dlg.GetDlgItem(IDC_PARAM_BACK));
    // Exactly one back request, for folder 77, although product 13 is the one shown.
    EXPECT_EQ(mainWindow.backs, std::vector<int>{77});
}

TEST_F(MatchTablePageTest, TheEmptyCellOfTheRackShowsNoProduct) {
    Match(11, 1);
    Match(12, 2);
    OpenPage();
    // Two products, but three buttons. The third carries data 0.
    ASSERT_EQ(dlg.m_rack.GetButtonCount(), 3);
    EXPECT_EQ(dlg.m_rack.GetButton(2)->GetData(), 0u);
    UserChoosesButton(1);
    // Product 12's PDF is shown first, so the check after the next click proves that the empty
    // cell hides it.
    ASSERT_TRUE(Shown(IDC_PARAM_PDF));
    UserChoosesButton(2);
    // 0 marks the empty cell. The test without a match table expects -1 instead.
    EXPECT_EQ(dlg.m_nShownProductId, 0);
    EXPECT_FALSE(Visible(A));
    EXPECT_FALSE(Visible(C));
    EXPECT_FALSE(Shown(IDC_PARAM_PDF));
    EXPECT_EQ(Text(IDC_PARAM_SIZE_VALUES), CString());
    // Name and description keep what they showed.
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString(u"P12"));
}

TEST_F(MatchTablePageTest, ANodeWithoutAMatchTableShowsNothing) {
    OpenPage();
    EXPECT_EQ(dlg.m_rack.GetButtonCount(), 0);
    EXPECT_EQ(dlg.m_rack.GetSelected(), nullptr);
    EXPECT_TRUE(dlg.Lists().empty());
    // -1 when no product was ever shown.
    EXPECT_EQ(dlg.m_nShownProductId, -1);
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString());
    EXPECT_FALSE(Shown(IDC_PARAM_PDF));
}

TEST_F(MatchTablePageTest, ResizingPlacesTheShownListsInLineWithTheScrolledPage) {
    Match(11, 1);
    OpenPage();
    CRect at0;
    ListOf(A)->GetWindowRect(&at0);
    dlg.ScreenToClient(&at0);
    // Client position of A's list before scrolling: top 158, left 115.
    EXPECT_EQ(at0.top, 158);
    EXPECT_EQ(at0.left, 115);
    // SB_THUMBPOSITION carries the new position, 40, in the high word.
    dlg.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    dlg.MoveWindow(0, 0, 780, 590);
    qv::PumpMessages();
    CRect scrolled;
    ListOf(A)->GetWindowRect(&scrolled);
    dlg.ScreenToClient(&scrolled);
    // After scrolling by 40 and resizing, the list sits 40 pixels higher, in line with the
    // scrolled page.
    EXPECT_EQ(scrolled.top, 158 - 40);
}

}  // namespace
}  // namespace enginetest
