// The thumbnail page on a catalogue of its own: which children become items, with which pictures
// in their image slots, and what a click, a rest of the pointer and the back button ask of the
// main window.
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/CDlgDeviceView.h"
#include "browser/pages/MakeQrBitmap.h"
#include "browser/pages/ThumbnailPicture.h"
#include "common/Globals.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"

#include <memory>

namespace fs = std::filesystem;

namespace thumbtest {
namespace {

// The colours the test pictures are drawn in. Each check reads a slot pixel and compares it with
// one of these: kMark is the colour of the new mark's block, and kGrey is the colour of the
// program's "unknow.jpg".
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kMark = RGB(200, 0, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Children of node 10 in NameOrder, with others around them.
const std::vector<FolderRow> kRows = {
    {10, 0, NodeType::Thumbnails, "", "", "产品选型", 1, 0},
    {101, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "", "蓝色方块", 1, 0},
    {102, 10, NodeType::ListConfigurator, "<%InstallPath%>IMAGE\\Wide.BMP", "", "宽图新品", 2, 1},
    {103, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\none.jpg", "", "缺少的图片", 3, 1},
    {104, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\pic.png", "", "PNG 图片", 4, 0},
    {105, 10, NodeType::ListConfigurator, "<%InstallPath%>image\\new.gif", "", "GIF 图片", 5, 0},
    {106, 10, NodeType::DrawingDocument, "", "", "安装说明", 6, 0},
    {107, 10, NodeType::QrCode, "", "ABC", "二维码", 7, 0},
    {108, 10, NodeType::QrCode, "", "", "扫码咨询", 8, 1},
    {109, 10, NodeType::ListConfigurator, "", "", "无图片", 9, 0},
    {200, 20, NodeType::ListConfigurator, "<%InstallPath%>image\\blue.bmp", "", "别的节点", 1, 0},
};

// The fixture writes the program's pictures and the kRows catalogue before each test. Open then
// creates a CDlgDeviceView on the frame and keeps it in page until TearDown.
class ThumbnailPageTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        // The BMP files are written uncompressed, so every pixel of blue.bmp and wide.bmp is known
        // exactly.
        WriteBmp(programDir / "image" / "blue.bmp", 100, 100, [](int, int) { return kBlue; });
        // The file is written as wide.bmp while row 102 names IMAGE\\Wide.BMP. Slot 1 still
        // holding red and green shows that the page finds the picture whatever the letter case.
        WriteBmp(programDir / "image" / "wide.bmp", 400, 200, [](int x, int) { return x < 200 ? kRed : kGreen; });
        // The file is text and no picture at all: the page must leave child 104 out without
        // reading it.
        qvtest::WriteFile(programDir / "image" / "pic.png", "not looked at");
        // The page shows this picture in the slot of a child whose own picture is missing. It is
        // JPEG, so its grey is only near 128 and checks on it use Near's tolerance.
        WriteJpeg(programDir / "image" / "unknow.jpg", 128, 96, kGrey);
        // The mark: a 4 x 3 block of colour in the top-left corner of a white 12 x 6 picture.
        WriteTwoColourGif(programDir / "image" / "new.gif", 12, 6, kMark,
                          [](int x, int y) { return x < 4 && y < 3 ? 1 : 0; });
        WriteBmp(programDir / "UP.bmp", 20, 20, [](int, int) { return kRed; });
        // The page reads the information address from this file. Its <%vip%> becomes the user id
        // u42 that the base fixture sets, which is the text that QR child 108 encodes.
        qvtest::WriteFile(programDir / "Start.ini",
                          "[REGPROV]\nappName=QuarvelinPelloric\nInfMng=http://www.quarvelin.example/"
                          "service?user=<%vip%>\n");
        MakeCatalogue(kRows);
    }
    void TearDown() override {
        // The page goes first, so its window is destroyed while its parent frame and the catalogue
        // it read still exist.
        page.reset();
        ThumbnailTest::TearDown();
    }

    // The folder id and owner are set before Create because the page builds its list while it is
    // created. Pumping messages runs the work queued during creation before any check.
    CDlgDeviceView* Open(int folderId, CWnd* owner = nullptr) {
        page = std::make_unique<CDlgDeviceView>();
        page->m_nFolderID = folderId;
        page->m_pOwner = owner;
        EXPECT_TRUE(page->Create(IDD_DEVICE_VIEW, &Frame()));
        page->MoveWindow(0, 0, 600, 500);
        page->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return page.get();
    }
    // The item data of each list item is the CFolderRecord the page made for that child.
    CFolderRecord* RecordOf(int item) {
        return reinterpret_cast<CFolderRecord*>(page->m_list.GetItemData(item));
    }
    // Slots are 100 x 100, so a pixel's index is y * 100 + x. For example, 0xFF0000FF gives RGB(0,
    // 0, 255), which is kBlue. A zero alpha marks a slot nothing was drawn into, and a missing
    // image list gives CLR_INVALID.
    COLORREF SlotPixel(int slot, int x, int y) {
        const std::uint32_t* px = qv::ImageListPixels(page->m_imageList.GetSafeHandle(), slot);
        if (!px) return CLR_INVALID;
        const std::uint32_t p = px[y * 100 + x];
        if ((p >> 24) == 0) return CLR_NONE;  // an empty slot
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // This is the centre of the item's icon rectangle, where a click or a resting pointer lands on
    // that item.
    CPoint ItemCentre(int item) {
        CRect r;
        page->m_list.GetItemRect(item, &r, LVIR_ICON);
        return r.CenterPoint();
    }

    std::unique_ptr<CDlgDeviceView> page;
    qv::ScriptedUser user;
};

::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance = 12) {
    // The difference is the largest of the three channel differences. For example, (10, 150, 5)
    // against kGreen (0, 160, 0) gives 10, which is within the default 12. CLR_INVALID and
    // CLR_NONE never match, whatever their channels.
    const int d = std::max({std::abs(GetRValue(actual) - GetRValue(expected)),
                            std::abs(GetGValue(actual) - GetGValue(expected)),
                            std::abs(GetBValue(actual) - GetBValue(expected))});
    if (actual != CLR_INVALID && actual != CLR_NONE && d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "colour 0x" << actual << ", expected 0x" << expected;
}

// Seven items come from nine children, and each item is checked for its text, its slot, its record
// and that record's fields.
TEST_F(ThumbnailPageTest, ListsTheChildrenWithTheirNamesSlotsAndRecords) {
    Open(10);
    struct Expected {
        int id;
        const char* name;
        int slot;
    };
    // The png and gif pictures are not thumbnail formats: their children are left out, and the
    // children after them keep their own slots.
    const Expected expected[] = {
        {101, "蓝色方块", 0}, {102, "宽图新品", 1}, {103, "缺少的图片", 2}, {106, "安装说明", 5},
        {107, "二维码", 6},   {108, "扫码咨询", 7}, {109, "无图片", 8},
    };
    ASSERT_EQ(static_cast<int>(std::size(expected)), page->m_list.GetItemCount());
    // Slots follow the records rather than the items. That is why 106 keeps slot 5 after two
    // children are left out.
    EXPECT_EQ(9, page->m_imageList.GetImageCount()) << "one slot per child record";
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(CString::FromUtf8(expected[i].name), page->m_list.GetItemText(i, 0));
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(page->m_list.GetItem(&item));
        EXPECT_EQ(expected[i].slot, item.iImage);
        CFolderRecord* record = RecordOf(i);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(expected[i].id, record->ID);
        EXPECT_EQ(10, record->ParentId);
        // A fresh record belongs to this page and has no page of its own yet: nothing has been
        // opened from it.
        EXPECT_EQ(page.get(), record->Owner);
        EXPECT_EQ(nullptr, record->Page);
        // MakeCatalogue writes each row's Link as ten times its id.
        EXPECT_EQ(expected[i].id * 10, record->Link);
    }
    // <%InstallPath%> becomes g_strAppDir, and the rest of the path keeps its own letter case.
    EXPECT_EQ(g_strAppDir + u"IMAGE\\Wide.BMP", RecordOf(1)->Image) << "placeholders replaced";
    EXPECT_EQ(1, RecordOf(1)->IsNew);
}

TEST_F(ThumbnailPageTest, PicturesGoIntoTheirSlots) {
    Open(10);
    // 100 x 100 copied as it is.
    EXPECT_TRUE(Near(SlotPixel(0, 0, 0), kBlue, 0));
    EXPECT_TRUE(Near(SlotPixel(0, 99, 99), kBlue, 0));
    // 400 x 200 stretched to the square: the left half red, the right half green; the new mark's
    // coloured pixels over its top-left corner, its white ones not.
    EXPECT_TRUE(Near(SlotPixel(1, 20, 60), kRed));
    EXPECT_TRUE(Near(SlotPixel(1, 80, 60), kGreen));
    // The 4 x 3 block shows at full size: (1,1) and (3,2) lie inside it. (8,1) is one of the
    // mark's white pixels, and (2,4) lies below the block's three rows.
    EXPECT_TRUE(Near(SlotPixel(1, 1, 1), kMark, 0));
    EXPECT_TRUE(Near(SlotPixel(1, 3, 2), kMark, 0));
    EXPECT_TRUE(Near(SlotPixel(1, 8, 1), kRed)) << "a white pixel of the mark leaves the picture";
    EXPECT_TRUE(Near(SlotPixel(1, 2, 4), kRed));
    // A missing picture shows the program's "unknow.jpg", with the new mark when the child is new.
    EXPECT_TRUE(Near(SlotPixel(2, 50, 50), kGrey));
    EXPECT_TRUE(Near(SlotPixel(2, 1, 1), kMark, 0));
    EXPECT_TRUE(Near(SlotPixel(8, 50, 50), kGrey));
    EXPECT_TRUE(Near(SlotPixel(8, 1, 1), kGrey)) << "no mark on a child that is not new";
    // A document child without a picture: an empty slot.
    EXPECT_EQ(CLR_NONE, SlotPixel(5, 50, 50));
}

// With new.gif gone, new children 102 and 103 show their pictures unmarked at (1,1).
TEST_F(ThumbnailPageTest, NoNewMarkWithoutTheMarkPicture) {
    fs::remove(programDir / "image" / "new.gif");
    Open(10);
    EXPECT_TRUE(Near(SlotPixel(1, 1, 1), kRed));
    EXPECT_TRUE(Near(SlotPixel(2, 1, 1), kGrey));
}

// Child 107 encodes its Url "ABC". Child 108 has no Url, so its code encodes the InfMng address
// from Start.ini with <%vip%> replaced by u42.
TEST_F(ThumbnailPageTest, QrChildrenShowTheCodeOfTheirAddressOrOfTheInformationText) {
    Open(10);
    struct Case {
        int slot;
        CString text;
    };
    const Case cases[] = {{6, u"ABC"}, {7, u"http://www.quarvelin.example/service?user=u42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.ToUtf8());
        const CString file = MakeQrBitmap(c.text);
        // The expected picture goes through the same QR maker and thumbnail scaling, so every
        // pixel must match exactly.
        std::unique_ptr<Gdiplus::Bitmap> expected(MakeThumbnailPicture(file, 100, 100));
        // The test's own QR file is removed here, so the check of the temporary folder at the end
        // sees only what the page left.
        RemoveQrBitmap(file);
        ASSERT_NE(nullptr, expected);
        int blue = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                Gdiplus::Color colour;
                expected->GetPixel(x, y, &colour);
                const COLORREF want = RGB(colour.GetRed(), colour.GetGreen(), colour.GetBlue());
                ASSERT_EQ(want, SlotPixel(c.slot, x, y)) << x << "," << y;
                if (want == kBlue) ++blue;
            }
        // More than 1000 blue pixels show that a code was drawn and the slot is not blank.
        EXPECT_GT(blue, 1000) << "blue modules on white";
        // Child 108 is new, yet pixel (1,1) stays the code's blue rather than kMark.
        EXPECT_TRUE(Near(SlotPixel(c.slot, 1, 1), kBlue, 0)) << "no new mark on a QR code, new or not";
    }
    // The page made its QR pictures only to read them: the temporary folder is left empty.
    EXPECT_EQ(std::vector<std::string>{}, FileNames(tempDir));
}

// A page whose QR children lie out of view makes no QR code for them until they come into view.
TEST_F(ThumbnailPageTest, AQrCodeIsMadeWhenItsThumbnailFirstShows) {
    // The page is built by hand at 150 x 150, so only the first items fit in view.
    page = std::make_unique<CDlgDeviceView>();
    page->m_nFolderID = 10;
    ASSERT_TRUE(page->Create(IDD_DEVICE_VIEW, &Frame()));
    page->MoveWindow(0, 0, 150, 150);
    page->ShowWindow(SW_SHOW);
    qv::PumpMessages();
    EXPECT_TRUE(Near(SlotPixel(0, 50, 50), kBlue, 0)) << "the first child shows";
    EXPECT_EQ(CLR_NONE, SlotPixel(6, 50, 50));
    EXPECT_EQ(CLR_NONE, SlotPixel(7, 50, 50));

    // Item 4 is child 107, because items 104 and 105 are left out. Its picture lives in slot 6.
    page->m_list.EnsureVisible(4, FALSE);  // the first QR child
    qv::PumpMessages();
    EXPECT_TRUE(Near(SlotPixel(6, 1, 1), kBlue, 0));
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 4;
    ASSERT_TRUE(page->m_list.GetItem(&item));
    // Only the slot's pixels change when the code is drawn; the item's image index stays as it was
    // set at creation.
    EXPECT_EQ(6, item.iImage) << "the list keeps the picture it was given";
    EXPECT_EQ(std::vector<std::string>{}, FileNames(tempDir));
}

TEST_F(ThumbnailPageTest, NodeWithoutChildrenGivesAnEmptyList) {
    // Node 109 is a child with nothing under it.
    Open(109);
    EXPECT_EQ(0, page->m_list.GetItemCount());
}

TEST_F(ThumbnailPageTest, ClickOpensTheChildAndHidesThisPageAtTheNextOpen) {
    CWnd& owner = Frame();
    Open(10, &owner);
    // Item 2 is child 103.
    user.Click(&page->m_list, ItemCentre(2));
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    EXPECT_EQ(103, reinterpret_cast<CFolderRecord*>(Requests()[0].param)->ID);
    EXPECT_EQ(reinterpret_cast<CFolderRecord*>(Requests()[0].param), page->m_pLastOpened);
    EXPECT_TRUE(page->IsWindowVisible()) << "the main window hides the page, not the first open";

    // The next open hides the owner of the record opened before: this page.
    user.Click(&page->m_list, ItemCentre(0));
    qv::PumpMessages();
    ASSERT_EQ(2u, Requests().size());
    EXPECT_EQ(101, reinterpret_cast<CFolderRecord*>(Requests()[1].param)->ID);
    EXPECT_FALSE(page->IsWindowVisible());

    // A hidden page opens nothing.
    page->SendMessage(WM_USER + 2);
    EXPECT_EQ(2u, Requests().size());
}

TEST_F(ThumbnailPageTest, ClickBesideTheItemsOpensNothing) {
    Open(10);
    CRect client;
    page->m_list.GetClientRect(&client);
    // The point is 5 pixels inside the list's bottom-right corner, clear of the seven icons in a
    // 600 x 500 page.
    user.Click(&page->m_list, CPoint(client.right - 5, client.bottom - 5));
    qv::PumpMessages();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ThumbnailPageTest, RestingOnAThumbnailOpensIt) {
    Open(10);
    // ListDelay is not set: 1.5 seconds.
    user.MoveTo(&page->m_list, ItemCentre(3));
    // 1400 ms is short of the 1.5 second delay. 200 ms more makes 1600, which passes it.
    qv::Headless().AdvanceClock(1400);
    EXPECT_TRUE(Requests().empty());
    qv::Headless().AdvanceClock(200);
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    EXPECT_EQ(106, reinterpret_cast<CFolderRecord*>(Requests()[0].param)->ID);
    // Resting longer opens nothing more.
    qv::Headless().AdvanceClock(3000);
    EXPECT_EQ(1u, Requests().size());
}

TEST_F(ThumbnailPageTest, BackButtonGoesBackWithTheFolderIdAndOnlyWithAnOwnerInTabMode) {
    struct Case {
        bool owner;
        BOOL leftTree;
        bool visible;
    };
    // The button shows only with an owner and no left tree, and it is enabled whenever there is an
    // owner.
    const Case cases[] = {{true, FALSE, true}, {false, FALSE, false}, {true, TRUE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << ", tree " << c.leftTree);
        // g_bLeftTree is set before Open because the page reads it while it is created. The base
        // fixture restores its old value.
        g_bLeftTree = c.leftTree;
        Open(10, c.owner ? &Frame() : nullptr);
        EXPECT_EQ(c.visible, page->m_btnBack.IsWindowVisible() != FALSE);
        EXPECT_EQ(c.owner, page->m_btnBack.IsWindowEnabled() != FALSE);
    }
    g_bLeftTree = FALSE;
    Open(10, &Frame());
    // The click's request is then the only one recorded.
    Requests().clear();
    user.Click(&page->m_btnBack);
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_BACK_TO, Requests()[0].code);
    // RecordRequest stores the NavBackRequest's FolderId as the parameter, and that id is this
    // page's folder.
    EXPECT_EQ(10, Requests()[0].param);
}

TEST_F(ThumbnailPageTest, KeysDoNotCloseThePageAndThePrivateQueryIsAnswered) {
    Open(10);
    page->m_list.SetFocus();
    user.PressKey(VK_ESCAPE);
    user.PressKey(VK_RETURN);
    qv::PumpMessages();
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
    EXPECT_EQ(1, page->SendMessage(0x7101));
}

TEST_F(ThumbnailPageTest, ListGrowsWithThePage) {
    Open(10);
    CRect before;
    page->m_list.GetWindowRect(&before);
    page->MoveWindow(0, 0, 700, 560);
    CRect after;
    page->m_list.GetWindowRect(&after);
    // The page grows by 100 x 60 and the list by the same amounts, so its margins to the page's
    // edges stay fixed.
    EXPECT_EQ(before.Width() + 100, after.Width());
    EXPECT_EQ(before.Height() + 60, after.Height());
}

TEST_F(ThumbnailPageTest, RecordsGoWithThePage) {
    Open(10);
    EXPECT_EQ(9, page->m_records.GetSize());
    // Destroying the page frees its records and forgets the last opened one, so no pointer
    // outlives the page.
    page->DestroyWindow();
    EXPECT_EQ(0, page->m_records.GetSize());
    EXPECT_EQ(nullptr, page->m_pLastOpened);
}

}  // namespace
}  // namespace thumbtest
