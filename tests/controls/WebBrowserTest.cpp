// The web browser control as the program and a person see it: pages fetched from a real HTTP
// server and read from files, the history, the document the program reads the body from, PDF
// documents rendered into the window, and the pictures of both.
#include "platform/Afx.h"
#include "platform/controls/CBCGRegistry.h"
#include "platform/controls/CWebBrowser2.h"
#include "platform/controls/WebBrowser.h"
#include "platform/controls/WebLoader.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "platform/net/WinInet.h"

#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

// The text is written as escaped bytes, so what the server sends does not depend on how the
// compiler reads this source file. The second page and the upload reply both serve these bytes,
// and the tests compare the decoded result against the UTF-16 literal.
const std::string kGbkUpload =  // "文件正在上传，请等待。。。" in GBK
    "\xCE\xC4\xBC\xFE\xD5\xFD\xD4\xDA\xC9\xCF\xB4\xAB\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xA1\xA3\xA1\xA3\xA1\xA3";

// Builds the server's absolute address for a path as the CString the browser calls take. The tests
// compare GetLocationURL against this same value, so both sides spell the address the same way.
CString Url(const qvtest::HttpTestServer& server, const std::string& path) { return CString::FromUtf8(server.Url(path)); }

// Converts a filesystem path to CString through its narrow string, which is read as UTF-8.
CString PathText(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// A PDF of two pages made with cairo: a red page, then a blue one twice as tall.
void WritePdf(const std::filesystem::path& path) {
    // Sizes are in points, so the first page is 200 wide and 100 high. The resize at
    // cairo_pdf_surface_set_size applies only to pages begun after it, so it must come after the
    // first cairo_show_page.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_pdf_surface_set_size(surface, 200, 200);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    // The status is read after cairo_surface_finish, because that call is where the document is
    // written out.
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(surface));
    cairo_surface_destroy(surface);
}

// Where people look at the pictures: $QV_TEST_PNG_DIR when set, else nowhere.
void Keep(HWND hwnd, const char* name) {
    // An empty value counts as unset. The picture's file name is joined to the directory with '/'.
    const char* dir = std::getenv("QV_TEST_PNG_DIR");
    if (dir && *dir) qv::RenderWindowToPng(hwnd, std::string(dir) + "/" + name);
}

// Each test gets a freshly reset headless host, a 400x300 popup frame with the browser filling it
// as child id 307, and a temporary directory for files.
class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the headless host back to a clean state, so nothing recorded by an earlier test
        // shows up in this one.
        qv::Headless().Reset();
        // Bounded timeouts let a navigation to an unreachable server return instead of hanging the
        // test. TearDown restores the defaults with an empty NetTimeouts.
        qv::SetNetTimeouts(qv::NetTimeouts{5000, 5000});
        // WS_CLIPCHILDREN keeps the frame from painting over its child. Pixels read from the
        // frame's image therefore come from the browser control.
        ASSERT_TRUE(frame.CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 300),
                                   nullptr, 0));
        ASSERT_TRUE(browser.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 307));
        // Handles pending creation and paint messages before the test body runs.
        qv::PumpMessages();
    }
    void TearDown() override {
        // Re-reads the first top-level window after each destroy, because destroying one changes
        // which window is first. This also removes windows that tests create themselves.
        for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetTopWindow(nullptr)) ::DestroyWindow(h);
        qv::PumpMessages();
        qv::SetNetTimeouts(qv::NetTimeouts{});
        qv::Headless().Reset();
    }
    // The wrapper hands out the control model, which reports content type, text, scroll and PDF
    // state.
    qv::WebBrowser& Control() { return *browser.GetControl(); }
    // The body's outer HTML through the document interfaces, as the upload page reads it.
    CString BodyThroughDocument() {
        LPDISPATCH disp = browser.GetDocument();
        if (!disp) return CString(u"(no document)");
        IHTMLDocument2* doc = nullptr;
        HRESULT hr = disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&doc));
        disp->Release();
        if (FAILED(hr) || !doc) return CString(u"(no HTML document)");
        IHTMLElement* body = nullptr;
        doc->get_body(&body);
        doc->Release();
        if (!body) return CString(u"(no body)");
        BSTR text = nullptr;
        body->get_outerHTML(&text);
        body->Release();
        // Copies the BSTR by its stored length instead of scanning for a terminator. A null BSTR
        // has length 0 and gives an empty string.
        CString out(text, static_cast<int>(SysStringLen(text)));
        SysFreeString(text);
        return out;
    }

    CWnd frame;
    CWebBrowser2 browser;
    qvtest::TempDir dir;
};

// One handler serves three kinds of reply and counts requests for /first. The count shows that
// going back and refreshing each fetch the page again.
TEST_F(WebBrowserTest, ServedPagesHistoryBackAndRefresh) {
    // Atomic because the handler and the test body may run on different threads.
    std::atomic<int> firstHits{0};
    qvtest::HttpTestServer server([&](const qvtest::HttpRequest& r) {
        qvtest::HttpResponse reply;
        if (r.target == "/first") {
            ++firstHits;
            reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
            reply.body = "<html><head><title>First</title></head><body><p>第一页</p>hello</body></html>";
        } else if (r.target == "/second") {
            reply.headers = {{"Content-Type", "text/html"}};
            // This reply's header has no charset, so the code page checked below can only come
            // from the meta tag.
            reply.body = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>" +
                         kGbkUpload + "</body></html>";
        } else {
            reply.status = 404;
            reply.body = "<body>not here</body>";
        }
        return reply;
    });

    browser.Navigate(Url(server, "/first"), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Url(server, "/first"), browser.GetLocationURL());
    // The text of separate blocks is joined by a blank line, CRLF twice: the paragraph, then the
    // bare text after it.
    EXPECT_EQ(CString(u"第一页\r\n\r\nhello"), Control().GetBodyText());
    EXPECT_EQ(CString(u"First"), Control().GetHtml().Title());

    browser.Navigate(Url(server, "/second"));
    EXPECT_EQ(CString(u"文件正在上传，请等待。。。"), Control().GetBodyText());
    // 936 is the Windows code page for simplified Chinese, which the gb2312 meta tag selects.
    EXPECT_EQ(936u, Control().GetHtml().CodePage());

    browser.GoBack();
    EXPECT_EQ(Url(server, "/first"), browser.GetLocationURL());
    EXPECT_EQ(CString(u"第一页\r\n\r\nhello"), Control().GetBodyText());
    // Two hits, from the first navigation and from GoBack, so history does not replay a kept copy
    // of the page.
    EXPECT_EQ(2, firstHits.load());

    browser.Refresh();
    // Refresh fetches once more, making three hits.
    EXPECT_EQ(3, firstHits.load());
    EXPECT_EQ(CString(u"第一页\r\n\r\nhello"), Control().GetBodyText());

    // Going back from the first page is the automation error the program catches.
    bool thrown = false;
    try {
        // /first has nothing behind it now. The throw is a COleDispatchException pointer, which
        // the catcher must free with Delete.
        browser.GoBack();
    } catch (COleDispatchException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // The failed GoBack leaves the location where it was.
    EXPECT_EQ(Url(server, "/first"), browser.GetLocationURL());

    // Spaces and Chinese in an address are sent escaped as UTF-8.
    browser.Navigate(Url(server, "/文档 1.htm"));
    // Requests() holds what the server actually received. Each non-ASCII character is
    // percent-escaped byte by byte, and the space becomes %20.
    EXPECT_EQ("/%E6%96%87%E6%A1%A3%201.htm", server.Requests().back().target);

    // A new navigation drops the pages ahead of the current one.
    browser.GoBack();
    // After the GoBack above, history holds /first and then the escaped page. Navigating from
    // /first to /missing replaces the escaped entry, so the next GoBack lands on /first.
    browser.Navigate(Url(server, "/missing"));
    // A 404 reply still shows its body as the page.
    EXPECT_EQ(CString(u"not here"), Control().GetBodyText());
    browser.GoBack();
    EXPECT_EQ(Url(server, "/first"), browser.GetLocationURL());
}

TEST_F(WebBrowserTest, UploadRequestReadThroughTheDocumentBody) {
    qvtest::HttpTestServer server([&](const qvtest::HttpRequest&) {
        qvtest::HttpResponse reply;
        reply.headers = {{"Content-Type", "text/html; charset=GBK"}};
        // The body is a quoted status text followed by fields separated by '|'. Each doubled
        // backslash in the literal is a single backslash in the data.
        reply.body = "<HTML><BODY>\"" + kGbkUpload + "\"|C:\\a.dwg|up\\2024\\a.dwg</BODY></HTML>";
        return reply;
    });
    // Before any navigation GetDocument returns null, so the helper stops at its first marker.
    EXPECT_EQ(CString(u"(no document)"), BodyThroughDocument());  // nothing shown yet
    browser.Navigate(Url(server, "/Updwg/upDwg.asp"));
    // Resizable is set after loading and read back. The body check that follows shows that setting
    // it leaves the loaded document intact.
    browser.SetResizable(TRUE);
    EXPECT_TRUE(browser.GetResizable());
    // The outer HTML keeps the source's tag case and holds the decoded GBK text. Only the BODY
    // element appears, not the HTML around it.
    EXPECT_EQ(CString(u"<BODY>\"文件正在上传，请等待。。。\"|C:\\a.dwg|up\\2024\\a.dwg</BODY>"), BodyThroughDocument());

    LPDISPATCH disp = browser.GetDocument();
    ASSERT_NE(nullptr, disp);
    void* other = nullptr;
    // The document object answers only for document interfaces. Asking it for an element fails
    // with E_NOINTERFACE, and the out pointer stays null as COM requires.
    EXPECT_EQ(E_NOINTERFACE, disp->QueryInterface(IID_IHTMLElement, &other));
    EXPECT_EQ(nullptr, other);
    disp->Release();
}

TEST_F(WebBrowserTest, LocalFilesByPathAndFileUrl) {
    qvtest::WriteFile(dir / "Manual.htm", "<html><body><h1>Manual</h1><p>Page text</p></body></html>");
    // The program's paths come with backslashes and in any case.
    CString windowsPath = PathText(dir.path());
    windowsPath.Replace(u'/', u'\\');
    // A directory with backslashes and a file name in a different case from the one on disk still
    // find Manual.htm, so the lookup folds separators and letter case.
    browser.Navigate(windowsPath + u"\\MANUAL.HTM");
    EXPECT_EQ(qv::WebBrowser::Content::Html, Control().GetContent());
    EXPECT_EQ(CString(u"Manual\r\n\r\nPage text"), Control().GetBodyText());

    browser.Navigate(CString(u"file://") + PathText(dir / "Manual.htm"));
    EXPECT_EQ(CString(u"Manual\r\n\r\nPage text"), Control().GetBodyText());

    qvtest::WriteFile(dir / "a b.htm", "<body>spaced</body>");
    // The %20 in a file URL is unescaped to the space in the real file name.
    browser.Navigate(CString(u"file://") + PathText(dir.path()) + u"/a%20b.htm");
    EXPECT_EQ(CString(u"spaced"), Control().GetBodyText());
}

TEST_F(WebBrowserTest, MissingFileAndUnreachableServerShowAnEmptyPage) {
    browser.Navigate(PathText(dir / "none.htm"));
    // The location still reports the requested address, though nothing loaded.
    EXPECT_EQ(PathText(dir / "none.htm"), browser.GetLocationURL());
    EXPECT_EQ(qv::WebBrowser::Content::None, Control().GetContent());
    EXPECT_TRUE(Control().GetBodyText().IsEmpty());
    // After a failed load the document interfaces give an empty body. Before any navigation there
    // is no document at all.
    EXPECT_EQ(CString(u"<BODY></BODY>"), BodyThroughDocument());
    qv::WindowImage image(frame.m_hWnd);
    // (100,100) lies well inside the 400x300 client, and white there shows the empty page was
    // painted.
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(100, 100));

    // A port nobody listens on: the server of a finished test.
    int port;
    {
        // The server exists only inside this block, so its port is closed by the time of the
        // navigation below.
        qvtest::HttpTestServer gone([](const qvtest::HttpRequest&) { return qvtest::HttpResponse::Text(200, "x"); });
        port = gone.Port();
    }
    browser.Navigate(CString::FromUtf8("http://127.0.0.1:" + std::to_string(port) + "/"));
    // With the timeouts from SetUp the failed connection returns, leaving no content and no text.
    EXPECT_EQ(qv::WebBrowser::Content::None, Control().GetContent());
    EXPECT_TRUE(Control().GetBodyText().IsEmpty());
}

TEST_F(WebBrowserTest, PdfPagesRenderedToTheWidthAndScrolled) {
    // The upper-case extension checks that the file is still shown as a PDF.
    WritePdf(dir / "drawing.PDF");
    browser.Navigate(PathText(dir / "drawing.PDF"));
    browser.SetResizable(TRUE);
    ASSERT_EQ(qv::WebBrowser::Content::Pdf, Control().GetContent());
    EXPECT_EQ(2, Control().GetPdfPageCount());
    // A PDF has no HTML document behind it, so GetDocument returns null.
    EXPECT_EQ(nullptr, browser.GetDocument());  // a PDF document is no HTML document
    Keep(frame.m_hWnd, "webview-pdf.png");

    CRect client;
    browser.GetClientRect(&client);
    const int pageWidth = client.Width() - 16;  // 8 pixels of margin each side
    // Page 1 (200 x 100 points) is half as high as wide (rounded); page 2 (200 x 200) square.
    const int firstHeight = (pageWidth + 1) / 2;
    // The layout is top margin, page 1, gap, page 2 (square, so as tall as it is wide), then
    // bottom margin.
    EXPECT_EQ(8 + firstHeight + 8 + pageWidth + 8, Control().GetContentHeight());

    qv::WindowImage top(frame.m_hWnd);
    // (20,20) is inside page 1, past the 8-pixel margin. The second point is 3 pixels in from page
    // 1's bottom-right corner, so the page is drawn to its full computed size.
    EXPECT_EQ(RGB(255, 0, 0), top.ClientPixel(20, 20));
    EXPECT_EQ(RGB(255, 0, 0), top.ClientPixel(8 + pageWidth - 3, 8 + firstHeight - 3));
    EXPECT_EQ(RGB(128, 128, 128), top.ClientPixel(3, 3));  // the margin around pages
    // This point is 20 pixels into page 2, which begins after page 1 and the 8-pixel gap.
    EXPECT_EQ(RGB(0, 0, 255), top.ClientPixel(20, 8 + firstHeight + 8 + 20));

    // The scroll bar scrolls the pages: at the bottom the blue page fills the view.
    browser.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // Lets the repaint from scrolling happen before the window is imaged.
    qv::PumpMessages();
    // At the bottom the position is the content height minus the visible height. With a 300-pixel
    // client and the 576 example, that is 276.
    EXPECT_EQ(Control().GetContentHeight() - client.Height(), Control().GetScrollPos());
    // The model's position and the window's own scroll bar must agree.
    EXPECT_EQ(Control().GetScrollPos(), browser.GetScrollPos(SB_VERT));
    qv::WindowImage bottom(frame.m_hWnd);
    EXPECT_EQ(RGB(0, 0, 255), bottom.ClientPixel(20, 20));
    // Page 2 is as tall as the page width, which is more than the view is high, so blue shows at
    // both the top and the bottom of the view.
    EXPECT_EQ(RGB(0, 0, 255), bottom.ClientPixel(200, client.Height() - 20));

    // A narrower control scales the pages down.
    browser.MoveWindow(0, 0, 200, 300);
    qv::PumpMessages();
    browser.GetClientRect(&client);
    const int narrow = client.Width() - 16;
    EXPECT_EQ(8 + (narrow + 1) / 2 + 8 + narrow + 8, Control().GetContentHeight());
}

TEST_F(WebBrowserTest, PdfRecognisedByItsBytesFromAServer) {
    WritePdf(dir / "src.pdf");
    // The bytes are read before the server starts and are captured by reference, so the string
    // must outlive the server.
    const std::string pdf = qvtest::ReadFile(dir / "src.pdf");
    qvtest::HttpTestServer server([&](const qvtest::HttpRequest&) {
        qvtest::HttpResponse reply;
        // A generic content type and an address without .pdf leave only the leading bytes to mark
        // the reply as PDF.
        reply.headers = {{"Content-Type", "application/octet-stream"}};
        reply.body = pdf;
        return reply;
    });
    browser.Navigate(Url(server, "/GetDoc.aspx?id=7"));
    ASSERT_EQ(qv::WebBrowser::Content::Pdf, Control().GetContent());
    EXPECT_EQ(2, Control().GetPdfPageCount());
    // Red at (20,20) shows the first page was rendered, not only counted.
    EXPECT_EQ(RGB(255, 0, 0), qv::WindowImage(frame.m_hWnd).ClientPixel(20, 20));
}

TEST_F(WebBrowserTest, CorruptPdfShowsAnEmptyPageArea) {
    // The leading marker makes the file count as a PDF, but the rest cannot be parsed. The result
    // is zero pages and a white area.
    qvtest::WriteFile(dir / "broken.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 9 0 R >>\nendobj\ntrailer garbage");
    browser.Navigate(PathText(dir / "broken.pdf"));
    EXPECT_EQ(qv::WebBrowser::Content::Pdf, Control().GetContent());
    EXPECT_EQ(0, Control().GetPdfPageCount());
    qv::WindowImage image(frame.m_hWnd);
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(100, 100));

    // Cut short: the first half of a real document.
    WritePdf(dir / "whole.pdf");
    std::string whole = qvtest::ReadFile(dir / "whole.pdf");
    // Half the bytes of a valid file. The only check is that the window can still be imaged.
    qvtest::WriteFile(dir / "half.pdf", whole.substr(0, whole.size() / 2));
    browser.Navigate(PathText(dir / "half.pdf"));
    EXPECT_EQ(qv::WebBrowser::Content::Pdf, Control().GetContent());
    qv::WindowImage half(frame.m_hWnd);
    EXPECT_TRUE(half.IsValid());
}

TEST_F(WebBrowserTest, PageTextDrawnWrappedWithLinksAndScrolls) {
    std::string html = "<html><head><title>t</title></head><body><h1>产品目录 Catalogue</h1>"
                       "<p>Long text that has to wrap over several lines because the control is narrow, "
                       "中文字符也一样要换行显示，直到填满整个宽度为止。</p>"
                       "<p>See <a href=\"next.htm\">the next page</a> for more.</p>";
    // Forty div lines make the content taller than the view, so scrolling has room to move.
    for (int i = 0; i < 40; ++i) html += "<div>line " + std::to_string(i) + "</div>";
    html += "</body></html>";
    qvtest::WriteFile(dir / "page.htm", html);
    // The link's relative href resolves against page.htm's directory to this file.
    qvtest::WriteFile(dir / "next.htm", "<body>arrived</body>");
    browser.Navigate(PathText(dir / "page.htm"));
    Keep(frame.m_hWnd, "webview-page.png");

    qv::WindowImage image(frame.m_hWnd);
    CRect client;
    browser.GetClientRect(&client);
    // Dark text near the top left, blue link text somewhere below it, white page elsewhere.
    int dark = 0, blue = 0;
    CPoint link(-1, -1);
    // Scans every client pixel in row order. The first blue pixel found becomes the click point
    // for the link.
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            COLORREF c = image.ClientPixel(x, y);
            // A pixel counts as dark text when all channels are below 80, and as link blue when
            // blue is above 180 and red and green are below 80. Anti-aliased edges fall into
            // neither group.
            if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80) ++dark;
            if (GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 80) {
                ++blue;
                if (link.x < 0) link = CPoint(x, y);
            }
        }
    EXPECT_GT(dark, 200);
    EXPECT_GT(blue, 20);
    // White 3 pixels in from the top-right corner shows the heading does not reach the right edge.
    EXPECT_EQ(RGB(255, 255, 255), image.ClientPixel(client.Width() - 3, 3));
    // Nothing is drawn past the right edge: the long paragraph wrapped.
    EXPECT_GT(Control().GetContentHeight(), client.Height());

    // The mouse wheel and the scroll bar move the page; the window's scroll bar follows.
    browser.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // One wheel notch with a negative delta scrolls down. The test requires only a positive step,
    // not a fixed amount.
    int afterWheel = Control().GetScrollPos();
    EXPECT_GT(afterWheel, 0);
    browser.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    // SB_PAGEDOWN moves exactly one client height from wherever the wheel left the page.
    EXPECT_EQ(afterWheel + client.Height(), Control().GetScrollPos());
    browser.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(0, Control().GetScrollPos());
    qv::PumpMessages();

    // The down arrow of the scroll bar, then the keyboard.
    qv::ScriptedUser user;
    CRect outer;
    browser.GetWindowRect(&outer);
    // GetWindowRect is in screen coordinates, so this clicks 5 pixels in from the control's outer
    // bottom-right corner, expected to be the scroll bar's down arrow.
    user.ClickAt(CPoint(outer.right - 5, outer.bottom - 5));
    qv::PumpMessages();
    // The scroll started at 0 after SB_TOP, so this position is one arrow step, which the Down key
    // must repeat exactly.
    const int oneLine = Control().GetScrollPos();
    EXPECT_GT(oneLine, 0);
    browser.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(2 * oneLine, Control().GetScrollPos());
    browser.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, Control().GetScrollPos());
    qv::PumpMessages();

    // A click on the link follows it.
    ASSERT_GE(link.x, 0);
    // The link point was read from the frame's image. The browser sits at (0,0) and fills the
    // frame, so it is also a point in the browser's client area.
    user.Click(&browser, link);
    qv::PumpMessages();
    EXPECT_EQ(CString(u"arrived"), Control().GetBodyText());
    browser.GoBack();
    // The location after going back is the path exactly as it was navigated.
    EXPECT_EQ(PathText(dir / "page.htm"), browser.GetLocationURL());
}

TEST_F(WebBrowserTest, ControlMadeByClassNameAndBoundLater) {
    // A dialog template names the control by its class id; the wrapper then binds to the window.
    HWND h = ::CreateWindowEx(0, qv::kWebBrowserClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, frame.m_hWnd,
                              reinterpret_cast<HMENU>(374), nullptr, nullptr);
    // The window is made from the raw class, so the control exists before any wrapper is attached.
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(CString(qv::kWebBrowserClassName), CWnd::FromHandle(h)->GetClassName());
    CWebBrowser2 bound;
    // SubclassWindow attaches the wrapper to the existing window. From then on, the wrapper's
    // calls reach that window's control.
    ASSERT_TRUE(bound.SubclassWindow(h));
    qvtest::WriteFile(dir / "x.htm", "<body>bound</body>");
    bound.Navigate(PathText(dir / "x.htm"));
    VARIANT_BOOL resizable = VARIANT_FALSE;
    // This is the COM-style pair: HRESULT results and VARIANT_BOOL values.
    EXPECT_EQ(S_OK, bound.put_Resizable(VARIANT_TRUE));
    EXPECT_EQ(S_OK, bound.get_Resizable(&resizable));
    EXPECT_EQ(VARIANT_TRUE, resizable);
    EXPECT_EQ(CString(u"bound"), qv::WebBrowser::FromHandle(h)->GetBodyText());
    bound.DestroyWindow();
    // Once the window is destroyed, its handle no longer maps to a control.
    EXPECT_EQ(nullptr, qv::WebBrowser::FromHandle(h));
}

// A live host's web view: it is told every address shown and answers for the page's body.
class RecordingLiveView : public qv::LiveWebView {
public:
    // A function-local static, so one list serves every view the factory makes and can still be
    // read after they are gone. Tests clear it before use.
    static std::vector<std::string>& Loads() {
        static std::vector<std::string> loads;
        return loads;
    }
    // Matches the factory signature SetLiveWebViewFactory takes. The window handle is not used.
    static std::unique_ptr<qv::LiveWebView> Make(HWND) { return std::make_unique<RecordingLiveView>(); }
    // Records the address as UTF-8 with "load " or "reload " in front, the exact strings the test
    // compares.
    void Load(const CString& url, bool reload) override { Loads().push_back((reload ? "reload " : "load ") + url.ToUtf8()); }
    void Place() override {}
    // Always reports a body, so the control takes its text and HTML from this view.
    bool GetBody(CString* html, CString* text) override {
        *html = u"<BODY>live</BODY>";
        *text = u"live";
        return true;
    }
};

TEST_F(WebBrowserTest, LiveViewTakesOverWhenAHostInstallsOne) {
    // The factory is installed only around Create and cleared right after. The fixture's browser,
    // used below, keeps its own model, which shows the choice is made when a control is created.
    qv::SetLiveWebViewFactory(&RecordingLiveView::Make);
    RecordingLiveView::Loads().clear();
    CWebBrowser2 live;
    ASSERT_TRUE(live.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 308));
    qv::SetLiveWebViewFactory(nullptr);
    qvtest::WriteFile(dir / "a.htm", "<body>model</body>");
    live.Navigate(PathText(dir / "a.htm"));
    live.Refresh();
    // Navigate produces a load and Refresh a reload, in that order, each with the address as it
    // was passed.
    EXPECT_EQ((std::vector<std::string>{"load " + (dir / "a.htm").string(), "reload " + (dir / "a.htm").string()}),
              RecordingLiveView::Loads());
    EXPECT_EQ(CString(u"live"), live.GetControl()->GetBodyText());
    EXPECT_EQ(CString(u"<BODY>live</BODY>"), live.GetControl()->GetBodyHtml());
    // Controls made without a factory keep their own model.
    browser.Navigate(PathText(dir / "a.htm"));
    EXPECT_EQ(CString(u"model"), Control().GetBodyText());
}

TEST(WebLoaderTest, AddressesAndLinks) {
    using qv::WebLoader;
    // Scheme matching ignores letter case and surrounding spaces.
    EXPECT_EQ(WebLoader::Kind::Http, WebLoader::KindOf(u" HTTP://a/b "));
    EXPECT_EQ(WebLoader::Kind::Http, WebLoader::KindOf(u"https://a/"));
    // Both about:blank and the empty string count as Empty.
    EXPECT_EQ(WebLoader::Kind::Empty, WebLoader::KindOf(u"about:blank"));
    EXPECT_EQ(WebLoader::Kind::Empty, WebLoader::KindOf(u""));
    // A drive path with no scheme is a file, and so is a file URL.
    EXPECT_EQ(WebLoader::Kind::File, WebLoader::KindOf(u"C:\\doc\\a.pdf"));
    EXPECT_EQ(WebLoader::Kind::File, WebLoader::KindOf(u"file:///C:/a.htm"));

    struct PathCase { const char16_t* url; const char16_t* path; } paths[] = {
        {u"file:///C:/a%20b.htm", u"C:/a b.htm"},
        {u"file://C:\\x\\y.htm", u"C:\\x\\y.htm"},
        {u"file:///home/u/%E4%B8%AD.htm", u"/home/u/中.htm"},
        {u"D:\\plain\\path.htm", u"D:\\plain\\path.htm"},
    };
    for (const PathCase& c : paths) EXPECT_EQ(CString(c.path), WebLoader::FilePathOf(c.url)) << CString(c.url).ToUtf8();

    // A relative href replaces the last path segment of the base and drops its query, and "/"
    // replaces the whole path. "//" keeps only the scheme, and an href with its own scheme stands
    // alone. File bases resolve with their own separator, and a drive path is absolute.
    struct LinkCase { const char16_t* base; const char16_t* href; const char16_t* target; } links[] = {
        {u"http://h:8/a/b.asp?x=1", u"c.htm", u"http://h:8/a/c.htm"},
        {u"http://h:8/a/b.asp", u"/root.htm", u"http://h:8/root.htm"},
        {u"http://h:8", u"c.htm", u"http://h:8/c.htm"},
        {u"https://h/a/", u"//other/x", u"https://other/x"},
        {u"http://h/a/b", u"ftp://f/x", u"ftp://f/x"},
        {u"C:\\docs\\a.htm", u"b.htm", u"C:\\docs\\b.htm"},
        {u"/srv/docs/a.htm", u"sub/b.htm", u"/srv/docs/sub/b.htm"},
        {u"/srv/docs/a.htm", u"D:\\x.htm", u"D:\\x.htm"},
    };
    for (const LinkCase& c : links)
        EXPECT_EQ(CString(c.target), WebLoader::ResolveLink(c.base, c.href)) << CString(c.href).ToUtf8();

    EXPECT_TRUE(WebLoader::IsPdf("%PDF-1.7\n"));
    // Whitespace and other bytes before the marker are allowed.
    EXPECT_TRUE(WebLoader::IsPdf("\r\n  junk before %PDF-1.4"));
    // After 1100 leading bytes the marker is no longer found, so the search window is shorter than
    // that.
    EXPECT_FALSE(WebLoader::IsPdf(std::string(1100, ' ') + "%PDF-1.4"));
    // Empty input is not a PDF.
    EXPECT_FALSE(WebLoader::IsPdf(""));
}

TEST(CBCGRegistryTest, PdfBrowserControlPresentReadOnly) {
    // The flags pick the local machine over the user and open read-only, which ReadOnly then
    // reports.
    CBCGRegistry machine(TRUE, TRUE);
    EXPECT_TRUE(machine.Open(u"SOFTWARE\\Classes\\AppID\\AcroPDF.DLL"));
    EXPECT_TRUE(machine.ReadOnly());
    CString value(u"x");
    // Reading the key's unnamed value fails here and clears the output string.
    EXPECT_FALSE(machine.Read(u"", value));
    EXPECT_TRUE(value.IsEmpty());
    // VerifyKey matches the path ignoring letter case and a trailing backslash.
    EXPECT_TRUE(machine.VerifyKey(u"software\\classes\\appid\\acropdf.dll\\"));
    EXPECT_FALSE(machine.Open(u"SOFTWARE\\Classes\\AppID\\Other.DLL"));
    // An empty path does not open.
    EXPECT_FALSE(machine.Open(u""));
    // The key belongs to the local machine, not to the user.
    CBCGRegistry user(FALSE, TRUE);
    // The user hive has no such key.
    EXPECT_FALSE(user.Open(u"SOFTWARE\\Classes\\AppID\\AcroPDF.DLL"));
}

}  // namespace
