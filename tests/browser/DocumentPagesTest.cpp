// The document page (types 3, 5, 14) and the picture page (type 4) on catalogues of their own: a
// PDF read page by page and fitted, web pages, the rows' buttons and the messages of missing
// rows and files; the picture with its proportions and its JPEG copy.
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/CDlgSubPdf.h"
#include "browser/pages/CDlgSubPic.h"
#include "browser/pages/ContentPages.h"
#include "ui/JpegCopy.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "platform/controls/Menu.h"
#include "platform/controls/WebBrowser.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"
#include "tests/support/HttpTestServer.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace fs = std::filesystem;

namespace thumbtest {
namespace {

// Each PDF page is painted in one of these colours. No two of them are within Near's default
// tolerance of 24 on every channel, so a pixel tells which page is shown.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Converts through UTF-8 so the temporary folder's path keeps any non-ASCII characters.
CString PathText(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Pages of one colour each, 200 x 280 points.
void WritePdf(const fs::path& path, const std::vector<COLORREF>& pages) {
    fs::create_directories(path.parent_path());
    // Page size is in points, 200 x 280. Each colour gives one page: cairo_paint fills the whole
    // page and cairo_show_page ends it, so {kRed, kGreen, kBlue} yields a three-page PDF.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 280);
    cairo_t* cr = cairo_create(surface);
    for (COLORREF c : pages) {
        cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
        cairo_paint(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // The surface is finished before its status is read, so an error from writing the file shows
    // in the assertion.
    cairo_surface_finish(surface);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(surface));
    cairo_surface_destroy(surface);
}

::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance = 24) {
    // d is the largest difference over the three channels. Actual RGB(10, 150, 0) against kGreen
    // (0, 160, 0) gives differences 10, 10 and 0, so d = 10, which passes at tolerance 24.
    const int d = std::max({std::abs(GetRValue(actual) - GetRValue(expected)), std::abs(GetGValue(actual) - GetGValue(expected)),
                            std::abs(GetBValue(actual) - GetBValue(expected))});
    // CLR_INVALID, returned for a point that cannot be read, always fails, even when its channels
    // happen to lie near the expected colour.
    if (actual != CLR_INVALID && d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "colour 0x" << actual << ", expected 0x" << expected;
}

// The colour at a point of a control, as the page shows it.
COLORREF PixelOf(CWnd* page, CWnd* control, CPoint point) {
    // The window image is taken of the page, so the point moves from the control's client space to
    // the page's. A control at (100, 50) in the page turns its point (20, 20) into (120, 70).
    control->ClientToScreen(&point);
    page->ScreenToClient(&point);
    return qv::WindowImage(page->GetSafeHwnd()).ClientPixel(point.x, point.y);
}

// Each test opens one CDlgSubPdf on rows 901 to 904, which SetUp adds to an otherwise empty
// catalogue.
class DocumentPageTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        // A three-page PDF, red, green, then blue, that rows 901 and later tests read.
        WritePdf(programDir / "doc" / "manual.pdf", {kRed, kGreen, kBlue});
        qvtest::WriteFile(programDir / "doc" / "page.html", "<html><body><p>在线资料</p></body></html>");
        WriteBmp(programDir / "UP.bmp", 20, 20, [](int, int) { return kBlue; });
        MakeCatalogue({});
        // In C++ this literal holds two backslashes before manual.pdf; the details test expects
        // one. Type 7 gives the row a details button labelled by its Url column.
        Add(901, -1, 7, "<%InstallPath%>doc\\\\manual.pdf", "详细资料", "QVB1 选型手册");
        Add(902, -1, -1, "<%InstallPath%>doc\\page.html", "", "在线资料");
        // An absolute path to a file that does not exist, to provoke the missing-file message.
        Add(903, -1, 7, "C:\\nowhere\\x.pdf", "看看", "不存在的手册");
        Add(904, -1, 7, "", "", "没有文档");
    }
    void TearDown() override {
        page.reset();
        ThumbnailTest::TearDown();
    }
    static void Add(int id, int parent, int type, const char* image, const char* url, const char* name) {
        CString sql;
        // The values are put into the SQL text without escaping, so fixture strings must not
        // contain quotes. NameOrder is set equal to the ID, which orders rows by ID.
        sql.Format(u"insert into Folder (ID,ParentId,Type,Image,Link,Url,FolderName,NameOrder) values (%d,%d,%d,'%s','','%s','%s',%d)", id,
                   parent, type, CString::FromUtf8(image).GetString(), CString::FromUtf8(url).GetString(),
                   CString::FromUtf8(name).GetString(), id);
        // A negative result from Execute fails the setup and prints the server's last error.
        ASSERT_GE(g_adoServer.Execute(sql), 0) << g_adoServer.LastError.ToUtf8();
    }
    CDlgSubPdf* Open(int documentId, CWnd* owner = nullptr) {
        // Each Open replaces the previous page; assigning the unique_ptr destroys the old one
        // first. m_nNodeID 30 is what the back button later reports.
        page = std::make_unique<CDlgSubPdf>();
        page->m_nDocumentID = documentId;
        page->m_nNodeID = 30;
        page->m_pOwner = owner;
        page->Create(IDD_SUB_PDF, &Frame());
        page->MoveWindow(0, 0, 700, 560);
        page->ShowWindow(SW_SHOW);
        // Pending messages are processed so the page's layout and document loading are done before
        // any check.
        qv::PumpMessages();
        return page.get();
    }
    CWnd* Item(int id) { return page->GetDlgItem(id); }
    CString Text(int id) {
        CString text;
        Item(id)->GetWindowText(text);
        return text;
    }
    // The control behind the page's browser wrapper, queried for PDF state and content.
    qv::WebBrowser& Browser() { return *page->m_browser.GetControl(); }
    // x and y are in the browser's client coordinates.
    COLORREF ViewPixel(int x, int y) { return PixelOf(page.get(), &page->m_browser, CPoint(x, y)); }

    std::unique_ptr<CDlgSubPdf> page;
    qv::ScriptedUser user;
};

TEST_F(DocumentPageTest, PdfIsReadPageByPageAtTheWidthOfThePage) {
    Open(901);
    ASSERT_TRUE(page->IsPdfShown());
    EXPECT_EQ(3, Browser().GetPdfPageCount());
    EXPECT_EQ(CString(u"QVB1 选型手册"), Text(IDC_SUB_TITLE));
    for (int id : {IDC_PDF_PREV_PAGE, IDC_PDF_NEXT_PAGE, IDC_PDF_PAGE_TEXT, IDC_PDF_FIT_WIDTH, IDC_PDF_FIT_PAGE})
        EXPECT_TRUE(Item(id)->IsWindowVisible()) << id;
    EXPECT_EQ(CString(u"第 1 / 3 页"), Text(IDC_PDF_PAGE_TEXT));
    EXPECT_FALSE(Item(IDC_PDF_PREV_PAGE)->IsWindowEnabled());

    // The page fills the view's width: a 200-point page drawn more than 600 pixels wide.
    CRect view;
    page->m_browser.GetClientRect(&view);
    // Above 600 pixels, a 200-point page scaled to the view is drawn at more than three times its
    // size.
    EXPECT_GT(view.Width(), 600);
    EXPECT_TRUE(Near(ViewPixel(20, 20), kRed));
    // Red both 20 pixels from the left and 40 from the right means the first page spans the view's
    // width.
    EXPECT_TRUE(Near(ViewPixel(view.Width() - 40, 20), kRed));

    struct Step {
        int button;
        const char16_t* text;
        COLORREF colour;
    };
    // Next leads to page 2 (green), next to page 3 (blue), previous back to 2, and next to 3
    // again. The walk ends on the last page, so Next must then be disabled.
    const Step steps[] = {{IDC_PDF_NEXT_PAGE, u"第 2 / 3 页", kGreen},
                          {IDC_PDF_NEXT_PAGE, u"第 3 / 3 页", kBlue},
                          {IDC_PDF_PREV_PAGE, u"第 2 / 3 页", kGreen},
                          {IDC_PDF_NEXT_PAGE, u"第 3 / 3 页", kBlue}};
    for (const Step& s : steps) {
        user.Click(Item(s.button));
        qv::PumpMessages();
        EXPECT_EQ(CString(s.text), Text(IDC_PDF_PAGE_TEXT));
        EXPECT_TRUE(Near(ViewPixel(view.Width() / 2, 20), s.colour));
    }
    EXPECT_FALSE(Item(IDC_PDF_NEXT_PAGE)->IsWindowEnabled());
    EXPECT_TRUE(Item(IDC_PDF_PREV_PAGE)->IsWindowEnabled());

    // The wheel scrolls the pages; the page number follows.
    user.Wheel(page->m_browser.GetSafeHwnd(), CPoint(100, 100), 120 * 20);
    qv::PumpMessages();
    EXPECT_NE(CString(u"第 3 / 3 页"), Text(IDC_PDF_PAGE_TEXT));
}

TEST_F(DocumentPageTest, WholePagesFitTheViewAndTheWidthComesBack) {
    Open(901);
    user.Click(Item(IDC_PDF_NEXT_PAGE));
    // Next comes first so the test can check that fitting keeps page 2, not page 1, in view.
    user.Click(Item(IDC_PDF_FIT_PAGE));
    qv::PumpMessages();
    EXPECT_EQ(qv::WebBrowser::PdfFit::Page, Browser().GetPdfFit());
    EXPECT_EQ(CString(u"第 2 / 3 页"), Text(IDC_PDF_PAGE_TEXT)) << "the page read stays in view";
    EXPECT_FALSE(Item(IDC_PDF_FIT_PAGE)->IsWindowEnabled());
    CRect view;
    page->m_browser.GetClientRect(&view);
    // The whole green page in view, grey beside it; every page as high as the view.
    EXPECT_EQ(3 * (view.Height() - 8) + 8, Browser().GetContentHeight());
    EXPECT_TRUE(Near(ViewPixel(view.Width() / 2, 20), kGreen));
    EXPECT_TRUE(Near(ViewPixel(view.Width() / 2, view.Height() - 20), kGreen));
    // A portrait page fitted to the view's height leaves grey margins at the sides; tolerance 0
    // demands exactly RGB(128, 128, 128).
    EXPECT_TRUE(Near(ViewPixel(20, view.Height() / 2), RGB(128, 128, 128), 0));
    user.Click(Item(IDC_PDF_NEXT_PAGE));
    qv::PumpMessages();
    EXPECT_EQ(CString(u"第 3 / 3 页"), Text(IDC_PDF_PAGE_TEXT));
    EXPECT_TRUE(Near(ViewPixel(view.Width() / 2, view.Height() / 2), kBlue));

    user.Click(Item(IDC_PDF_FIT_WIDTH));
    qv::PumpMessages();
    EXPECT_EQ(qv::WebBrowser::PdfFit::Width, Browser().GetPdfFit());
    EXPECT_EQ(CString(u"第 3 / 3 页"), Text(IDC_PDF_PAGE_TEXT));
    // Back at width fit, the page again reaches the view's left side, now with the blue page 3.
    EXPECT_TRUE(Near(ViewPixel(20, view.Height() / 2), kBlue));
}

TEST_F(DocumentPageTest, DetailsButtonOpensTheDocumentRow) {
    Open(901);
    // Row 901 has one label, so only the first details button is shown.
    EXPECT_EQ(CString(u"详细资料"), Text(IDC_SUB_DETAILS));
    EXPECT_FALSE(Item(IDC_SUB_DETAILS2)->IsWindowVisible());
    user.Click(Item(IDC_SUB_DETAILS));
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    // The request's param carries a CFolderRecord pointer for the opened row.
    auto* record = reinterpret_cast<CFolderRecord*>(Requests()[0].param);
    EXPECT_EQ(901, record->ID);
    // <%InstallPath%> is replaced by g_strAppDir, and the doubled backslashes become one.
    EXPECT_EQ(g_strAppDir + u"doc\\manual.pdf", record->Image) << "doubled backslashes made single";
    EXPECT_EQ(page.get(), record->Owner);
}

TEST_F(DocumentPageTest, WebPageTakesTheRowOfThePageBar) {
    Open(902);
    EXPECT_FALSE(page->IsPdfShown());
    EXPECT_FALSE(Item(IDC_PDF_NEXT_PAGE)->IsWindowVisible());
    EXPECT_FALSE(Item(IDC_SUB_DETAILS)->IsWindowVisible()) << "a row of type -1 has no details button";
    EXPECT_EQ(qv::WebBrowser::Content::Html, Browser().GetContent());
    EXPECT_EQ(CString(u"在线资料"), Browser().GetBodyText().Trim());
    CRect bar, browser;
    Item(IDC_PDF_PREV_PAGE)->GetWindowRect(&bar);
    page->m_browser.GetWindowRect(&browser);
    // With the page bar hidden, the browser moves up to the bar's top edge.
    EXPECT_EQ(bar.top, browser.top);
    // The browser still grows with the page.
    const int height = browser.Height();
    page->MoveWindow(0, 0, 700, 600);
    page->m_browser.GetWindowRect(&browser);
    // The page grows from 560 to 600 pixels high, and the browser takes all 40 pixels.
    EXPECT_EQ(height + 40, browser.Height());
}

TEST_F(DocumentPageTest, MissingRowsAndFilesAreReported) {
    struct Case {
        int id;
        const char16_t* text;  // null: no message
        const char16_t* caption;
    };
    // For row 903 the message names the path with its drive removed and slashes turned, followed
    // by "No Find!", with caption Err. Row 904, with no image, shows nothing. Row 999 does not
    // exist and yields one box with empty text; its caption is not checked.
    const Case cases[] = {{903, u"/nowhere/x.pdf No Find!", u"Err"}, {904, nullptr, nullptr}, {999, u"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        qv::Headless().ClearMessageBoxes();
        Open(c.id);
        const auto& boxes = qv::Headless().MessageBoxes();
        if (!c.text) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(CString(c.text), boxes[0].text);
        if (c.caption) {
            EXPECT_EQ(CString(c.caption), boxes[0].caption);
        }
    }
    // The missing local document is still what the browser was sent to.
    Open(903);
    // Even after the message, the browser's location is the row's path exactly as stored.
    EXPECT_EQ(CString(u"C:\\nowhere\\x.pdf"), page->m_browser.GetLocationURL());
}

TEST_F(DocumentPageTest, AnOnlineDocumentThatCannotBeReachedIsNamedInAMessage) {
    qvtest::HttpTestServer server([](const qvtest::HttpRequest&) {
        return qvtest::HttpResponse::Text(200, "<html><body>在线样本</body></html>");
    });
    // A server started and stopped: its port answers no more.
    auto closed = std::make_unique<qvtest::HttpTestServer>([](const qvtest::HttpRequest&) { return qvtest::HttpResponse::Text(200, ""); });
    // The port is read while the server runs; resetting it then leaves an address where nothing
    // listens.
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(closed->Port()) + "/catalogue/zh/2024.pdf";
    closed.reset();
    Add(905, -1, NodeType::OnlineDocument, unreachable.c_str(), "", "在线样本 2024");
    Add(906, -1, NodeType::OnlineDocument, server.Url("/manual.html").c_str(), "", "在线样本");
    const struct {
        int id;
        std::string says;  // empty: no message
    } cases[] = {{905, "无法连接在线资料: " + unreachable}, {906, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        qv::Headless().ClearMessageBoxes();
        Open(c.id);
        const auto& boxes = qv::Headless().MessageBoxes();
        if (c.says.empty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(CString(u"在线样本"), Browser().GetBodyText().Trim());
            continue;
        }
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(CString::FromUtf8(c.says), boxes[0].text);
    }
}

TEST_F(DocumentPageTest, BackButtonsKeysAndTreeMode) {
    // Opened with an owner, the back button asks the main window to go back to node 30
    // (m_nNodeID), from that owner.
    Open(901, &Frame());
    user.Click(&page->m_btnBack);
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_BACK_TO, Requests()[0].code);
    EXPECT_EQ(30, Requests()[0].param);
    EXPECT_EQ(&Frame(), Requests()[0].from) << "else back to the page the user came from";

    // From the navigation pane the back button goes back in the browser: nothing to go back to.
    Requests().clear();
    // Without an owner, neither back button sends a request, and the PDF stays shown because the
    // browser has no history.
    Open(901);
    user.Click(&page->m_btnBack);
    user.Click(&page->m_btnBrowserBack);
    qv::PumpMessages();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(page->IsPdfShown());
    page->m_browser.SetFocus();
    user.PressKey(VK_ESCAPE);
    user.PressKey(VK_RETURN);
    // Escape and Return in the browser leave the page open.
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
    EXPECT_EQ(1, page->SendMessage(0x7101));

    // In tree mode both back buttons are hidden even with an owner. The global is set back to
    // FALSE afterwards.
    g_bLeftTree = TRUE;
    Open(901, &Frame());
    EXPECT_FALSE(page->m_btnBack.IsWindowVisible());
    EXPECT_FALSE(page->m_btnBrowserBack.IsWindowVisible());
    g_bLeftTree = FALSE;
}

// ---- the picture page ----

class PicturePageTest : public ThumbnailTest {
protected:
    // wide.bmp is 400 x 200, red on its left half and green on its right. Folder 40 has three
    // children, folder 50 has one child of type -1, and 41 has none.
    void SetUp() override {
        ThumbnailTest::SetUp();
        WriteBmp(programDir / "image" / "wide.bmp", 400, 200, [](int x, int) { return x < 200 ? kRed : kGreen; });
        WriteBmp(programDir / "UP.bmp", 20, 20, [](int, int) { return kBlue; });
        MakeCatalogue({
            {40, 0, NodeType::Picture, "", "", "外形总图", 1, 0},
            {41, 40, 7, "<%InstallPath%>image\\wide.bmp", "详细资料", "QVB1 系列外形总图", 1, 0},
            {42, 40, NodeType::Document, "", "选型手册", "选型手册", 2, 0},
            {43, 40, NodeType::Document, "", "第三个", "第三个", 3, 0},
            {50, 0, NodeType::Picture, "", "", "一个孩子", 2, 0},
            {51, 50, -1, "<%InstallPath%>image\\wide.bmp", "", "只有图片", 1, 0},
        });
    }
    void TearDown() override {
        page.reset();
        ThumbnailTest::TearDown();
    }
    // The page shows a folder's first child, so the folder ID is set rather than a document ID.
    CDlgSubPic* Open(int folderId, CWnd* owner = nullptr) {
        page = std::make_unique<CDlgSubPic>();
        page->m_nFolderID = folderId;
        page->m_pOwner = owner;
        page->Create(IDD_SUB_PIC, &Frame());
        page->MoveWindow(0, 0, 700, 560);
        page->ShowWindow(SW_SHOW);
        qv::PumpMessages();
        return page.get();
    }
    CWnd* Item(int id) { return page->GetDlgItem(id); }
    CString Text(int id) {
        CString text;
        Item(id)->GetWindowText(text);
        return text;
    }

    std::unique_ptr<CDlgSubPic> page;
    qv::ScriptedUser user;
};

TEST_F(PicturePageTest, FirstChildsPictureWithItsProportionsAndTwoDetailsButtons) {
    Open(40, &Frame());
    // The title and picture come from row 41, folder 40's first child by NameOrder.
    EXPECT_EQ(CString(u"QVB1 系列外形总图"), Text(IDC_SUB_TITLE));
    EXPECT_TRUE(Item(IDC_SUB_DETAILS)->IsWindowVisible());
    EXPECT_TRUE(Item(IDC_SUB_DETAILS2)->IsWindowVisible());
    EXPECT_EQ(CString(u"详细资料"), Text(IDC_SUB_DETAILS));
    // The second button is labelled from child 42. Child 43 gets no button, since the page has
    // only two.
    EXPECT_EQ(CString(u"选型手册"), Text(IDC_SUB_DETAILS2));

    const CRect picture = page->PictureRect();
    // A 400 x 200 picture keeps its 2:1 ratio within 0.02.
    EXPECT_NEAR(2.0, picture.Width() / static_cast<double>(picture.Height()), 0.02);
    CRect box;
    page->m_picture.GetClientRect(&box);
    // The picture takes the box's width less 2 pixels, within 1 pixel.
    EXPECT_NEAR(box.Width() - 2, picture.Width(), 1) << "as wide as the page allows";
    const int midY = picture.top + picture.Height() / 2;
    EXPECT_TRUE(Near(PixelOf(page.get(), &page->m_picture, CPoint(picture.left + picture.Width() / 4, midY)), kRed));
    EXPECT_TRUE(Near(PixelOf(page.get(), &page->m_picture, CPoint(picture.right - picture.Width() / 4, midY)), kGreen));
    // Above and below the picture the page shows no picture.
    const COLORREF above = PixelOf(page.get(), &page->m_picture, CPoint(picture.left + picture.Width() / 4, picture.top - 5));
    // Five pixels above the picture is not red even at tolerance 60.
    EXPECT_FALSE(Near(above, kRed, 60));

    struct Press {
        int button;
        int id;
    };
    // The first button opens row 41 and the second opens row 42, each through NAV_OPEN_RECORD.
    for (const Press& p : {Press{IDC_SUB_DETAILS, 41}, Press{IDC_SUB_DETAILS2, 42}}) {
        user.Click(Item(p.button));
        qv::PumpMessages();
        ASSERT_FALSE(Requests().empty());
        EXPECT_EQ(NAV_OPEN_RECORD, Requests().back().code);
        EXPECT_EQ(p.id, reinterpret_cast<CFolderRecord*>(Requests().back().param)->ID);
    }
    user.Click(&page->m_btnBack);
    qv::PumpMessages();
    EXPECT_EQ(NAV_BACK_TO, Requests().back().code);
    // The picture page goes back to its folder ID 40.
    EXPECT_EQ(40, Requests().back().param);
}

TEST_F(PicturePageTest, ChildOfTypeMinusOneHasNoDetailsButton) {
    Open(50);
    EXPECT_FALSE(Item(IDC_SUB_DETAILS)->IsWindowVisible());
    EXPECT_FALSE(Item(IDC_SUB_DETAILS2)->IsWindowVisible());
    // Row 51 has type -1, so neither details button is shown.
    EXPECT_FALSE(page->m_btnBack.IsWindowVisible()) << "no owner: opened from the navigation pane";
}

TEST_F(PicturePageTest, NoChildShowsTheStatement) {
    Open(41);
    ASSERT_EQ(1u, qv::Headless().MessageBoxes().size());
    // Row 41 has no children, and the message shows the query text itself, with ParentId=41.
    EXPECT_EQ(CString(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=41 ORDER BY NameOrder"),
              qv::Headless().MessageBoxes()[0].text);
}

TEST_F(PicturePageTest, SaveAsFromThePictureWritesAJpegReadBack) {
    Open(40);
    // The responder checks for a save dialog with a JPEG filter opening in the program folder. It
    // chooses "copy" without an extension, which the page writes as copy.jpg.
    qv::Headless().SetFileResponder([&](const qv::FileDialogRequest& request, std::vector<CString>& chosen) {
        EXPECT_FALSE(request.open);
        EXPECT_EQ(CString(u"jpeg Files (*.jpg)|*.jpg||"), request.filter);
        EXPECT_EQ(g_strAppDir, request.initialFolder);
        chosen.push_back(PathText(dir / "copy"));
        return true;
    });
    // The click on the picture opens a popup menu; when idle, the first entry at (10, 10) is
    // clicked, which starts the save.
    qv::Headless().WhenIdle([&] {
        HWND menu = qv::TopPopupMenuWindow();
        ASSERT_NE(nullptr, menu);
        user.Click(menu, CPoint(10, 10));
    });
    user.Click(&page->m_picture, CPoint(30, 30));
    qv::PumpMessages();
    ASSERT_TRUE(fs::exists(dir / "copy.jpg"));
    Gdiplus::Bitmap copy(PathText(dir / "copy.jpg").GetString());
    ASSERT_EQ(Gdiplus::Ok, copy.GetLastStatus());
    // The copy keeps the picture's own 400 x 200 size, not its size on screen.
    EXPECT_EQ(400u, copy.GetWidth());
    EXPECT_EQ(200u, copy.GetHeight());
    Gdiplus::Color left, right;
    copy.GetPixel(50, 100, &left);
    copy.GetPixel(350, 100, &right);
    EXPECT_TRUE(Near(RGB(left.GetRed(), left.GetGreen(), left.GetBlue()), kRed, 8));
    EXPECT_TRUE(Near(RGB(right.GetRed(), right.GetGreen(), right.GetBlue()), kGreen, 8));
    // The first two bytes are those every JPEG file begins with, so the format is checked, not
    // only the name.
    EXPECT_EQ(std::string("\xFF\xD8"), qvtest::ReadFile(dir / "copy.jpg").substr(0, 2));
}

TEST_F(PicturePageTest, SavedNamesEndInOneJpg) {
    Gdiplus::Image image(PathText(programDir / "image" / "wide.bmp").GetString());
    struct Case {
        const char* chosen;
        const char* written;
    };
    // A name already ending in .jpg is kept, c.jpg.jpg loses its repeated suffix, and d.JPG gains
    // .jpg, so the suffix is matched case-sensitively.
    for (const Case& c : {Case{"a", "a.jpg"}, Case{"b.jpg", "b.jpg"}, Case{"c.jpg.jpg", "c.jpg"}, Case{"d.JPG", "d.JPG.jpg"}}) {
        SCOPED_TRACE(c.chosen);
        BOOL saved = FALSE;
        // The returned name is the path actually written, and saved reports that the write
        // succeeded.
        EXPECT_EQ(PathText(dir / c.written), SaveImageAsJpeg(&image, PathText(dir / c.chosen), &saved));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(fs::exists(dir / c.written));
    }
}

}  // namespace
}  // namespace thumbtest
