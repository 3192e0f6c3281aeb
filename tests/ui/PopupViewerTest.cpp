// The popup viewers: placed at the pointer with their stored size, closed when another window is
// activated, the picture drawn and saved as JPEG, documents and PDF files shown.
#include "../platform/win/WinTestSupport.h"
#include "UiTestPictures.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/controls/Menu.h"
#include "platform/controls/WebBrowser.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"
#include "ui/CDlgPdf.h"
#include "ui/CDlgPic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace qvtest {
namespace {

// Converts a path to UTF-8 text through its narrow string. Every path handed to a viewer, and
// every path compared with a viewer's result, goes through this, so both sides of a comparison are
// spelled the same way.
CString PathText(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// Each test gets its own temporary folder, a visible owner window and three globals pointed into
// that folder; TearDown puts the globals back.
class PopupViewerTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The three globals are saved before they are overwritten, in the order TearDown reads
        // them back by index.
        m_saved = {g_strAppDir, g_strUserIni, g_strLanguage};
        // The trailing slash matters because the ini name on the next line is appended to this
        // directly. Settings the viewers store therefore land in the temporary folder.
        g_strAppDir = PathText(dir.path()) + u"/";
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
        g_strLanguage = u"chs";
        // The owner is a visible popup at (300, 200), 400 x 300. Clicking it is how the tests
        // activate another window. If it cannot be made, the test stops here.
        ASSERT_TRUE(owner.CreateEx(0, u"#32770", u"配置", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 200, 400, 300,
                                   nullptr, nullptr));
        // Pumping lets the owner be shown before any viewer is opened.
        qv::PumpMessages();
    }
    void TearDown() override {
        // The base teardown runs first, and then the globals go back to what they were before
        // SetUp.
        WinTest::TearDown();
        g_strAppDir = m_saved[0];
        g_strUserIni = m_saved[1];
        g_strLanguage = m_saved[2];
    }
    // As the attachment code opens a viewer: the pointer is where the user clicked.
    template <class Viewer>
    Viewer* Open(const CString& path, UINT id, CPoint pointer = CPoint(500, 300)) {
        // The pointer is moved first, so it is already in place when the viewer is created and
        // shown.
        user.MoveTo(pointer);
        // The viewer is made on the heap and handed back as a raw pointer. m_strPath is set before
        // Create, so the path is there when the window is made.
        auto* viewer = new Viewer(nullptr);
        viewer->m_strPath = path;
        // This is EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that
        // returns a value. A failed Create is reported and the test goes on.
        EXPECT_TRUE(viewer->Create(id, &owner));
        // The caption is changed only after Create. The size is stored under the template's
        // caption, as the second test shows, not under this text.
        viewer->SetWindowText(u"产品图片");
        viewer->ShowWindow(SW_SHOW);
        viewer->UpdateWindow();
        qv::PumpMessages();
        return viewer;
    }
    static CRect WindowRect(CWnd* w) {
        CRect rc;
        w->GetWindowRect(&rc);
        return rc;
    }

    TempDir dir;
    CWnd owner;
    std::array<CString, 3> m_saved;
};

TEST_F(PopupViewerTest, PictureViewerOpensWithItsTopRightCornerAtThePointer) {
    WriteHalvesPicture(dir / "photo.png", 40, 20);
    CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC);
    HWND h = pic->GetSafeHwnd();
    CRect rc = WindowRect(pic);
    EXPECT_EQ(rc.right, 500);
    EXPECT_EQ(rc.top, 300);
    EXPECT_GT(rc.Width(), 150);  // the template's size: no size stored yet
    EXPECT_EQ(pic->SendMessage(WM_PRIVATE_QUERY), 1);
    // The viewer must start out active, since losing the activation is what closes it.
    EXPECT_EQ(::GetActiveWindow(), h);

    // The picture is stretched over the whole static, without keeping its proportions.
    CRect client;
    pic->m_picture.GetClientRect(&client);
    qv::WindowImage image(h);
    // The source is 40 x 20 with a red half and a blue half. A quarter of the static's width
    // therefore falls in red, and three quarters falls in blue.
    EXPECT_EQ(image.ClientPixel(client.Width() / 4, client.Height() / 2), RGB(255, 0, 0));
    EXPECT_EQ(image.ClientPixel(client.Width() * 3 / 4, client.Height() / 2), RGB(0, 0, 255));
    // A blue pixel three rows from the top shows that the picture reaches the top edge. Keeping
    // the proportions would leave a band there whenever the static is taller than half its width.
    EXPECT_EQ(image.ClientPixel(client.Width() * 3 / 4, 3), RGB(0, 0, 255));
    // The capture is written into the test's temporary folder.
    image.SavePng((dir / "pic.png").string());
    pic->DestroyWindow();
}

TEST_F(PopupViewerTest, ActivatingAnotherWindowClosesTheViewerAndStoresItsSize) {
    WriteHalvesPicture(dir / "photo.png", 40, 20);
    CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC);
    HWND h = pic->GetSafeHwnd();
    ::MoveWindow(h, 100, 100, 320, 240, TRUE);
    qv::PumpMessages();
    // The click activates the owner, which takes the activation away from the viewer.
    user.Click(&owner, CPoint(350, 250));
    qv::PumpMessages();
    EXPECT_FALSE(::IsWindow(h));
    // Stored under the caption the viewer had when it was made, where the next one looks for it.
    EXPECT_EQ(CIniFile::GetInt(u"图片", u"CX", 0, g_strUserIni), 320);
    EXPECT_EQ(CIniFile::GetInt(u"图片", u"CY", 0, g_strUserIni), 240);

    CDlgPic* again = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC, CPoint(700, 50));
    // Worked example: a pointer at (700, 50) and a stored 320 x 240 give right 700 and top 50,
    // then left 700 − 320 = 380 and bottom 50 + 240 = 290.
    EXPECT_EQ(WindowRect(again), CRect(380, 50, 700, 290));
    again->DestroyWindow();
}

TEST_F(PopupViewerTest, ResizingStretchesThePictureAndTheBrowserWithTheWindow) {
    WriteHalvesPicture(dir / "photo.png", 40, 20);
    CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC);
    CRect before;
    pic->m_picture.GetClientRect(&before);
    CRect rc = WindowRect(pic);
    // The window grows 100 wider and 60 taller. The static must grow by exactly the same amounts,
    // which means it is anchored on all four sides.
    pic->MoveWindow(rc.left, rc.top, rc.Width() + 100, rc.Height() + 60);
    qv::PumpMessages();
    CRect after;
    pic->m_picture.GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width() + 100);
    EXPECT_EQ(after.Height(), before.Height() + 60);
    qv::WindowImage image(pic->GetSafeHwnd());
    // The pixels are sampled 10 pixels in from the new corner. Blue there, and red just left of
    // the middle, show that the picture was redrawn over the enlarged static.
    EXPECT_EQ(image.ClientPixel(after.Width() - 10, after.Height() - 10), RGB(0, 0, 255));
    EXPECT_EQ(image.ClientPixel(after.Width() / 2 - 10, after.Height() - 10), RGB(255, 0, 0));
    pic->DestroyWindow();

    // The same check is made on the document viewer's browser, growing by 80 x 40 this time.
    WriteRedPdf(dir / "manual.pdf");
    CDlgPdf* pdf = Open<CDlgPdf>(PathText(dir / "manual.pdf"), IDD_DLG_PDF);
    pdf->m_browser.GetClientRect(&before);
    rc = WindowRect(pdf);
    pdf->MoveWindow(rc.left, rc.top, rc.Width() + 80, rc.Height() + 40);
    qv::PumpMessages();
    pdf->m_browser.GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width() + 80);
    EXPECT_EQ(after.Height(), before.Height() + 40);
    pdf->DestroyWindow();
}

TEST_F(PopupViewerTest, NearTheScreensEdgesTheViewerIsMovedJustEnoughToBeWhole) {
    CRect work;
    // The work area excludes the taskbar. It is the limit the viewer must stay within.
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    const struct {
        CPoint pointer;
        const char* where;
    } cases[] = {
        {CPoint(work.left + 10, work.top + 40), "left edge"},
        {CPoint(work.right - 5, work.bottom - 5), "bottom-right corner"},
        {CPoint(work.left + 600, work.top + 200), "in the middle"},
    };
    for (const auto& c : cases) {
        // No picture is written in this test, so each viewer opens empty, as it would for an
        // unreadable picture.
        CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC, c.pointer);
        const CRect rc = WindowRect(pic);
        CRect inside;
        // The intersection equals the window only when the window lies wholly inside the work
        // area.
        EXPECT_TRUE(inside.IntersectRect(&rc, &work) && inside == rc) << c.where;
        // Its described place (top-right corner at the pointer) as far as the screen allows.
        EXPECT_EQ(std::min(static_cast<int>(work.right), std::max<int>(c.pointer.x, work.left + rc.Width())), rc.right) << c.where;
        // In the bottom-right case the pointer is 5 above the bottom, so top becomes work.bottom −
        // height. The right edge stays at the pointer, work.right − 5.
        EXPECT_EQ(std::min<int>(c.pointer.y, work.bottom - rc.Height()), rc.top) << c.where;
        pic->DestroyWindow();
    }
}

// There are four unreadable cases: a missing file, a PNG cut off halfway, text named .jpg, and
// bytes with an unknown extension. Each one must still open a visible viewer with no red painted.
TEST_F(PopupViewerTest, UnreadablePicturesOpenAnEmptyViewer) {
    WriteHalvesPicture(dir / "whole.png", 40, 20);
    std::string whole = ReadFile(dir / "whole.png");
    // This is the first half of a valid PNG, so the header is good but the data stops short.
    WriteFile(dir / "half.png", whole.substr(0, whole.size() / 2));
    WriteFile(dir / "text.jpg", "not a picture");
    WriteFile(dir / "picture.xyz", "\x01\x02\x03");
    for (const char* name : {"missing.png", "half.png", "text.jpg", "picture.xyz"}) {
        CDlgPic* pic = Open<CDlgPic>(PathText(dir / name), IDD_DLG_PIC);
        HWND h = pic->GetSafeHwnd();
        EXPECT_TRUE(::IsWindowVisible(h)) << name;
        CRect client;
        pic->m_picture.GetClientRect(&client);
        // Red at a quarter of the width would mean a picture had been drawn.
        EXPECT_NE(qv::WindowImage(h).ClientPixel(client.Width() / 4, client.Height() / 2), RGB(255, 0, 0)) << name;
        // Saving an empty picture writes nothing and says nothing.
        CString written = pic->SaveJpeg(PathText(dir / "copy"));
        // The returned name still has .jpg appended, even though no file was written.
        EXPECT_EQ(written, PathText(dir / "copy.jpg"));
        pic->DestroyWindow();
        // No message box may appear in any of the four cases.
        EXPECT_TRUE(Host().MessageBoxes().empty());
    }
}

TEST_F(PopupViewerTest, SaveAsFromThePictureMenuWritesAJpegOfTheSameSize) {
    WriteHalvesPicture(dir / "photo.png", 64, 48);
    CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC);
    HWND h = pic->GetSafeHwnd();
    std::vector<CString> names;
    bool openWhileChoosing = false;
    // The save dialog is answered here. It must be a save dialog, not an open dialog, offer only
    // the JPEG filter, start in the program folder and carry no default extension.
    Host().SetFileResponder([&](const qv::FileDialogRequest& request, std::vector<CString>& chosen) {
        EXPECT_FALSE(request.open);
        EXPECT_EQ(request.filter, CString(u"jpeg Files (*.jpg)|*.jpg||"));
        EXPECT_EQ(request.initialFolder, g_strAppDir);
        EXPECT_TRUE(request.defaultExtension.IsEmpty());
        // Another window taking the activation meanwhile does not close the viewer.
        ::SendMessage(h, WM_ACTIVATE, WA_INACTIVE, 0);
        qv::PumpMessages();
        openWhileChoosing = ::IsWindow(h) && pic->m_bSaveDialogOpen;
        // The chosen name has no extension, so the file should appear as photo.jpg.
        chosen.push_back(PathText(dir / "photo"));
        return true;
    });
    // This runs once the popup menu is up and clicks near its top-left corner.
    Host().WhenIdle([&] {
        HWND menu = qv::TopPopupMenuWindow();
        ASSERT_NE(menu, nullptr);
        user.Click(menu, CPoint(10, 10));
    });
    // The click on the picture opens the menu that the idle callback then clicks.
    user.Click(&pic->m_picture, CPoint(30, 30));
    qv::PumpMessages();
    EXPECT_TRUE(openWhileChoosing);
    // Exactly one file dialog must have been requested.
    ASSERT_EQ(Host().FileRequests().size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(dir / "photo.jpg"));
    Gdiplus::Image copy(PathText(dir / "photo.jpg").GetString());
    // The copy is 64 x 48, the size of the source, not the size of the stretched static.
    EXPECT_EQ(copy.GetWidth(), 64u);
    EXPECT_EQ(copy.GetHeight(), 48u);
    // The file must begin with the JPEG start marker, so a PNG written under a .jpg name would
    // fail here.
    EXPECT_EQ(ReadFile(dir / "photo.jpg").substr(0, 2), std::string("\xFF\xD8"));
    // This is checked first because the viewer may already have closed once the dialog ended.
    if (::IsWindow(h)) pic->DestroyWindow();
}

TEST_F(PopupViewerTest, CancelledSaveThenAClickOutsideClosesTheViewer) {
    WriteHalvesPicture(dir / "photo.png", 40, 20);
    CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC);
    HWND h = pic->GetSafeHwnd();
    Host().SetFileResponder([](const qv::FileDialogRequest&, std::vector<CString>&) { return false; });
    // The command is sent directly, without the menu. The responder returns false, as a Cancel
    // would.
    pic->SendMessage(WM_COMMAND, ID_PICTURE_SAVEAS);
    EXPECT_TRUE(::IsWindow(h));
    // Once the cancelled dialog is gone the flag is cleared again, which is what lets the later
    // click on the owner close the viewer.
    EXPECT_FALSE(pic->m_bSaveDialogOpen);
    EXPECT_FALSE(std::filesystem::exists(dir / "photo.jpg"));
    user.Click(&owner, CPoint(20, 20));
    qv::PumpMessages();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(PopupViewerTest, SavedNamesEndInLowerCaseJpg) {
    WriteHalvesPicture(dir / "photo.png", 30, 10);
    CDlgPic* pic = Open<CDlgPic>(PathText(dir / "photo.png"), IDD_DLG_PIC);
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"a", "a.jpg"}, {"b.jpg", "b.jpg"}, {"c.JPG", "c.JPG.jpg"}};
    // "a" gains .jpg, "b.jpg" is kept as it is, and "c.JPG" becomes c.JPG.jpg. Only a lower-case
    // .jpg ending counts as already present.
    for (const Case& c : cases) {
        EXPECT_EQ(pic->SaveJpeg(PathText(dir / c.chosen)), PathText(dir / c.written)) << c.chosen;
        Gdiplus::Image copy(PathText(dir / c.written).GetString());
        EXPECT_EQ(copy.GetWidth(), 30u) << c.chosen;
        EXPECT_EQ(copy.GetHeight(), 10u) << c.chosen;
    }
    // No file is written under the name exactly as chosen.
    EXPECT_FALSE(std::filesystem::exists(dir / "c.JPG"));
    pic->DestroyWindow();
}

TEST_F(PopupViewerTest, DocumentViewerShowsAPdfAndCloses) {
    // Even with an upper-case .PDF extension, the file must be shown as PDF content.
    WriteRedPdf(dir / "manual.PDF");
    CDlgPdf* pdf = Open<CDlgPdf>(PathText(dir / "manual.PDF"), IDD_DLG_PDF, CPoint(600, 100));
    HWND h = pdf->GetSafeHwnd();
    CRect rc = WindowRect(pdf);
    // A pointer at (600, 100) gives right 600 and top 100, the same placement rule as the picture
    // viewer.
    EXPECT_EQ(rc.right, 600);
    EXPECT_EQ(rc.top, 100);
    EXPECT_EQ(pdf->SendMessage(WM_PRIVATE_QUERY), 1);
    qv::WebBrowser* control = pdf->m_browser.GetControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetContent(), qv::WebBrowser::Content::Pdf);
    EXPECT_EQ(control->GetPdfPageCount(), 1);
    EXPECT_TRUE(pdf->m_browser.GetResizable());
    CRect client;
    pdf->m_browser.GetClientRect(&client);
    // Red 20 pixels down the middle shows that the page was drawn, not only loaded.
    EXPECT_EQ(qv::WindowImage(h).ClientPixel(client.Width() / 2, 20), RGB(255, 0, 0));
    user.Click(&owner, CPoint(380, 250));
    qv::PumpMessages();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(PopupViewerTest, DocumentViewerTakesDoubledBackslashesAndBadFiles) {
    std::filesystem::create_directory(dir / "docs");
    // The first case reaches this file through a path where every separator is two backslashes.
    // The viewer must still open the file and find its one page.
    WriteRedPdf(dir / "docs" / "manual.pdf");
    // This is a PDF header followed by junk. It must still count as PDF content, with no pages
    // read.
    WriteFile(dir / "docs" / "broken.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >>\nendobj\ntrailer garbage");
    WriteFile(dir / "docs" / "page.htm", "<html><body><p>产品说明</p></body></html>");
    struct Case {
        CString path;
        qv::WebBrowser::Content content;
        int pages;
    } cases[] = {
        {PathText(dir.path()) + u"\\\\docs\\\\manual.pdf", qv::WebBrowser::Content::Pdf, 1},
        {PathText(dir / "docs" / "broken.pdf"), qv::WebBrowser::Content::Pdf, 0},
        {PathText(dir / "docs" / "page.htm"), qv::WebBrowser::Content::Html, 0},
    };
    for (const Case& c : cases) {
        CDlgPdf* pdf = Open<CDlgPdf>(c.path, IDD_DLG_PDF);
        HWND h = pdf->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(h));
        EXPECT_EQ(pdf->m_browser.GetControl()->GetContent(), c.content) << c.path.ToUtf8();
        // The page count is compared only for PDF content.
        if (c.content == qv::WebBrowser::Content::Pdf) {
            EXPECT_EQ(pdf->m_browser.GetControl()->GetPdfPageCount(), c.pages);
        }
        pdf->DestroyWindow();
    }
    // A missing document: an empty page, the window open all the same.
    CDlgPdf* missing = Open<CDlgPdf>(PathText(dir / "docs" / "gone.pdf"), IDD_DLG_PDF);
    EXPECT_TRUE(::IsWindowVisible(missing->GetSafeHwnd()));
    missing->DestroyWindow();
}

}  // namespace
}  // namespace qvtest
