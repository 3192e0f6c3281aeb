// The web browser control: a window that shows a web page or a PDF document and keeps a history.
// Headless it reads files and fetches http(s) addresses itself (libcurl), shows a page as its text
// (word-wrapped, links underlined in blue; no scripts, no forms) and a PDF document as its pages
// rendered by poppler, scaled to the control's width and stacked. Both scroll with the window's
// vertical scroll bar and the mouse wheel. A navigation is complete when Navigate returns.
//
// The window class is registered under the control's class id in braces, the name a dialog
// template gives an embedded control of this kind.
//
// Belongs to the user-interface thread, as every window does.
#pragma once

#include "platform/base/CString.h"
#include "platform/controls/HtmlDocumentObject.h"
#include "platform/controls/HtmlTextModel.h"
#include "platform/controls/LiveWebView.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/ArgbBuffer.h"
#include "platform/win/WindowClass.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDC;

namespace qv {

class PdfDocument;

// "{8856F961-340A-11D0-A96B-00C04FD705A2}".
// Sent to the parent as WM_COMMAND (control id, this code; the control's window) after the view
// of a PDF document moved to another page, so that a page number shown beside it can follow.
constexpr WORD WBN_PDFPAGECHANGED = 0x0501;
extern const char16_t kWebBrowserClassName[];
// Registers the window class (once; later calls do nothing).
void RegisterWebBrowserClass();

class WebBrowser : public WindowProcedure {
public:
    enum class Content { None, Html, Pdf };

    WebBrowser();
    ~WebBrowser() override;

    // The control of a window of this class; null for any other window.
    static WebBrowser* FromHandle(HWND hwnd);

    LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Shows the address (a Windows path, a file:// URL or an http(s) address) and makes it the
    // newest entry of the history; entries after the current one are dropped. FALSE when nothing
    // could be read: the page is then empty (the address is still in the history).
    BOOL Navigate(const CString& url);
    // Shows the previous entry again; FALSE (nothing changes) when there is none.
    BOOL GoBack();
    BOOL CanGoBack() const { return m_current > 0; }
    // Reads the current entry again (a new request to the server).
    BOOL Refresh();

    CString GetLocationURL() const;
    Content GetContent() const { return m_content; }
    // The page as the program reads it: the body element's outer HTML and its visible text
    // (from the live view when one shows the page).
    CString GetBodyHtml() const;
    CString GetBodyText() const;
    const HtmlTextModel& GetHtml() const { return m_html; }
    // A new document object for the page shown (one reference, the caller's); null while no page
    // is shown or a PDF document is shown, as such a document is no HTML document.
    IHTMLDocument2* CreateDocument() const;

    int GetPdfPageCount() const;
    // How the pages of a PDF document are scaled: to the width of the view (the default, so that
    // text is read at the largest size the view allows) or each whole page in view.
    enum class PdfFit { Width, Page };
    void SetPdfFit(PdfFit fit);
    PdfFit GetPdfFit() const { return m_pdfFit; }
    // The page in view (0-based): the page under the upper third of the view; -1 without pages.
    int GetPdfPage() const;
    // Scrolls the top of the page (0-based, clamped to the document) to the top of the view.
    void ShowPdfPage(int page);
    // The height of everything shown, in pixels, and the current scroll position.
    int GetContentHeight() const { return m_contentHeight; }
    int GetScrollPos() const { return m_scrollY; }
    void ScrollTo(int y);

    // Whether the user may resize the control's frame. Kept for the program; an embedded control
    // is sized by its dialog either way.
    void SetResizable(BOOL resizable) { m_resizable = resizable; }
    BOOL GetResizable() const { return m_resizable; }

private:
    struct Fragment {
        int x = 0;
        int line = 0;
        int width = 0;
        CString text;
        int link = -1;
        bool bold = false;
    };
    struct PdfPageSlot {
        int left = 0;
        int top = 0;
        int height = 0;
        int width = 0;
    };

    BOOL Load(const CString& url, bool reload);
    void Layout();
    void LayoutText(int width);
    void LayoutPdf(int width);
    void UpdateScrollBar();
    void Paint();
    void PaintText(CDC* dc, const RECT& client);
    void PaintPdf(CDC* dc, const RECT& client);
    void OnVScroll(int code);
    void OnClick(int x, int y);
    void RemoveTempFile();
    void NotifyPdfPage();
    CFont* TextFont(bool link, bool bold);

    HWND m_hwnd = nullptr;
    std::vector<CString> m_history;
    int m_current = -1;
    Content m_content = Content::None;
    HtmlTextModel m_html;
    std::unique_ptr<PdfDocument> m_pdf;
    std::string m_tempFile;  // a fetched PDF document, read from disk by the renderer
    std::vector<PdfPageSlot> m_pages;
    PdfFit m_pdfFit = PdfFit::Width;
    int m_notifiedPdfPage = -1;
    std::map<int, ArgbBuffer> m_pageCache;  // rendered pages at the current width
    std::vector<Fragment> m_fragments;
    int m_lineHeight = 16;
    int m_contentHeight = 0;
    int m_scrollY = 0;
    int m_layoutWidth = -1;
    BOOL m_resizable = FALSE;
    CFont m_fonts[4];  // plain, link (underlined), bold, bold link
    std::unique_ptr<LiveWebView> m_live;
};

}  // namespace qv
