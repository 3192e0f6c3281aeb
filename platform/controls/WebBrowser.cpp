/*
 * A window control that fetches a URL through WebLoader and shows it either as wrapped text runs
 * from a parsed HTML page or as a vertical stack of rendered PDF pages, with a back/refresh
 * history and vertical scrolling. Navigate, GoBack and Refresh move a cursor in the history list
 * and call Load, which clears every piece of content state, parses or opens the fetched bytes,
 * then lays out and repaints. Layout turns the content into positioned text fragments or page
 * slots plus a total content height, and painting, scrolling and click handling read those
 * together with the scroll offset. A process-wide map from window handle to control backs
 * FromHandle. An optional live view, made by a factory at window creation, also loads each URL and
 * answers body queries whenever it reports a body.
 */
#include "platform/controls/WebBrowser.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/WebLoader.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/ArgbBuffer.h"
#include "platform/gdi/ArgbCairo.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/sys/PathResolve.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace qv {

// Window class name under which RegisterWebBrowserClass registers the control.
const char16_t kWebBrowserClassName[] = u"{8856F961-340A-11D0-A96B-00C04FD705A2}";

namespace {

constexpr int kMargin = 8;             // pixels around the text, as a page's default body margin
constexpr int kPdfGap = 8;             // pixels between and around PDF pages
constexpr COLORREF kPageColour = RGB(255, 255, 255);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 238);
constexpr COLORREF kPdfBackground = RGB(128, 128, 128);

// Filled on WM_NCCREATE and emptied on WM_NCDESTROY or destruction; the function-local static is
// built on first use.
std::map<HWND, WebBrowser*>& Controls() {
    static std::map<HWND, WebBrowser*> controls;
    return controls;
}

// Null means no live view; it is read on WM_CREATE, so a change affects only windows created
// afterwards.
LiveWebViewFactory& LiveFactory() {
    static LiveWebViewFactory factory = nullptr;
    return factory;
}

bool IsWide(char16_t c) {
    // CJK scripts break between any two characters; other text breaks at spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Breakable pieces of a line of text: a word with the space after it, or one wide character.
std::vector<std::u16string> Pieces(const std::u16string& line) {
    // Example: "ab  c中d" gives "ab ", " ", "c", "中", "d"; a lone space becomes its own piece,
    // which place drops when it would start a line.
    std::vector<std::u16string> out;
    std::u16string cur;
    for (size_t i = 0; i < line.size(); ++i) {
        char16_t c = line[i];
        if (IsWide(c)) {
            if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
            out.emplace_back(1, c);
            continue;
        }
        cur.push_back(c);
        if (c == u' ') out.push_back(std::move(cur)), cur.clear();
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace

void SetLiveWebViewFactory(LiveWebViewFactory factory) { LiveFactory() = factory; }
LiveWebViewFactory GetLiveWebViewFactory() { return LiveFactory(); }

void RegisterWebBrowserClass() {
    // Repeated calls do nothing once the class exists.
    if (IsWindowClassRegistered(kWebBrowserClassName)) return;
    RegisterControlClass<WebBrowser>(kWebBrowserClassName, CS_DBLCLKS, -1, LoadCursor(nullptr, IDC_ARROW));
}

WebBrowser::WebBrowser() = default;

WebBrowser::~WebBrowser() {
    if (m_hwnd) Controls().erase(m_hwnd);
    // The PDF document is released before its temporary file is deleted.
    m_pdf.reset();
    RemoveTempFile();
}

WebBrowser* WebBrowser::FromHandle(HWND hwnd) {
    auto it = Controls().find(hwnd);
    // A handle counts only while it is both registered here and still a live window.
    return (it != Controls().end() && IsWindow(hwnd)) ? it->second : nullptr;
}

// ---- navigation ----

BOOL WebBrowser::Navigate(const CString& url) {
    // Entries ahead of the cursor are dropped: history A,B,C with cursor 0 becomes A,D with cursor
    // 1. The entry is kept even if loading fails.
    if (m_current + 1 < static_cast<int>(m_history.size())) m_history.resize(static_cast<size_t>(m_current + 1));
    m_history.push_back(url);
    m_current = static_cast<int>(m_history.size()) - 1;
    return Load(url, false);
}

BOOL WebBrowser::GoBack() {
    // Returns TRUE once the cursor moved, whatever the load's outcome.
    if (m_current <= 0) return FALSE;
    --m_current;
    Load(m_history[static_cast<size_t>(m_current)], false);
    return TRUE;
}

BOOL WebBrowser::Refresh() {
    if (m_current < 0) return FALSE;
    // Passes reload as true to both WebLoader and the live view.
    return Load(m_history[static_cast<size_t>(m_current)], true);
}

CString WebBrowser::GetLocationURL() const {
    return m_current < 0 ? CString() : m_history[static_cast<size_t>(m_current)];
}

BOOL WebBrowser::Load(const CString& url, bool reload) {
    // Everything is cleared before fetching, so a failed load leaves an empty page. Resetting the
    // notified page makes the next page check report again.
    m_content = Content::None;
    m_html.Clear();
    m_pdf.reset();
    m_pageCache.clear();
    RemoveTempFile();
    m_scrollY = 0;
    m_notifiedPdfPage = -1;

    WebContent page = WebLoader::Load(url, reload);
    if (page.loaded) {
        if (WebLoader::IsPdf(page.bytes)) {
            m_content = Content::Pdf;
            m_pdf = std::make_unique<PdfDocument>();
            // Local files are opened where they are; fetched bytes go to a temporary file.
            if (WebLoader::KindOf(url) == WebLoader::Kind::File) {
                m_pdf->Open(WebLoader::FilePathOf(url));
            } else {
                // The renderer reads from a file; the fetched document gets one for as long as it is shown.
                const char* tmp = std::getenv("TMPDIR");
                // mkstemp needs a writable, null-terminated buffer ending in XXXXXX, which it
                // replaces while creating the file exclusively.
                std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-webview-XXXXXX";
                std::vector<char> name(pattern.begin(), pattern.end());
                name.push_back('\0');
                int fd = mkstemp(name.data());
                if (fd >= 0) {
                    // Recorded before writing, so even a partly written file is removed by the
                    // next Load or the destructor.
                    m_tempFile = name.data();
                    size_t done = 0;
                    // write may store fewer bytes than asked; the loop resumes after them and
                    // gives up on an error or zero.
                    while (done < page.bytes.size()) {
                        ssize_t n = write(fd, page.bytes.data() + done, page.bytes.size() - done);
                        if (n <= 0) break;
                        done += static_cast<size_t>(n);
                    }
                    close(fd);
                    // The document is opened only if every byte was written; otherwise it has no
                    // pages and PaintPdf shows the blank page area.
                    if (done == page.bytes.size()) m_pdf->Open(FromNativePath(m_tempFile));
                }
            }
        } else {
            m_content = Content::Html;
            m_html.Parse(page.bytes, page.charset);
        }
    }
    // What cannot be read shows as an empty page, whose document still has its (empty) body.
    if (m_content == Content::None) m_html.ParseText(CString());
    // The live view gets the same URL and reload flag.
    if (m_live) m_live->Load(url, reload);
    // Forces the next WM_SIZE to lay out again even if the width is unchanged; without a window,
    // layout waits for one.
    m_layoutWidth = -1;
    if (m_hwnd) {
        Layout();
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    return page.loaded ? TRUE : FALSE;
}

void WebBrowser::RemoveTempFile() {
    if (m_tempFile.empty()) return;
    unlink(m_tempFile.c_str());
    m_tempFile.clear();
}

// ---- what the program reads ----

CString WebBrowser::GetBodyHtml() const {
    CString html, text;
    // The live view's body wins whenever it reports one; otherwise the parsed page answers.
    if (m_live && m_live->GetBody(&html, &text)) return html;
    return m_html.BodyHtml();
}

CString WebBrowser::GetBodyText() const {
    CString html, text;
    if (m_live && m_live->GetBody(&html, &text)) return text;
    return m_html.Text();
}

IHTMLDocument2* WebBrowser::CreateDocument() const {
    // Null before any navigation or while a PDF is shown. Title and inner HTML always come from
    // the parsed page.
    if (m_current < 0 || m_content == Content::Pdf) return nullptr;
    HtmlDocumentSnapshot s;
    s.url = GetLocationURL();
    s.title = m_html.Title();
    s.innerHtml = m_html.InnerHtml();
    CString html, text;
    if (m_live && m_live->GetBody(&html, &text)) {
        s.bodyHtml = html;
        s.text = text;
    } else {
        s.bodyHtml = m_html.BodyHtml();
        s.text = m_html.Text();
    }
    return CreateHtmlDocumentObject(s);
}

int WebBrowser::GetPdfPageCount() const { return m_pdf ? m_pdf->GetPageCount() : 0; }

// ---- layout ----

CFont* WebBrowser::TextFont(bool link, bool bold) {
    // Four fonts are cached by index, bit 0 for link (underlined) and bit 1 for bold, so a bold
    // link uses slot 3. Each is created on first use; height -16 asks for 16-pixel characters,
    // which is 12 points at 96 pixels per inch.
    CFont& f = m_fonts[(link ? 1 : 0) + (bold ? 2 : 0)];
    // A browser's default text: 12 points of the Chinese serif face.
    if (!f.GetSafeHandle())
        f.CreateFont(-16, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, link ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                     u"宋体");
    return &f;
}

void WebBrowser::Layout() {
    if (!m_hwnd) return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int width = client.right - client.left;
    // Recorded so WM_SIZE can skip layout when only the height changes; the page cache is dropped
    // because page sizes may change.
    m_layoutWidth = width;
    m_fragments.clear();
    m_pages.clear();
    m_pageCache.clear();
    m_contentHeight = 0;
    if (m_content == Content::Html) LayoutText(width);
    else if (m_content == Content::Pdf) LayoutPdf(width);
    UpdateScrollBar();
}

void WebBrowser::LayoutText(int width) {
    HDC hdc = GetDC(m_hwnd);
    if (!hdc) return;
    CDC* dc = CDC::FromHandle(hdc);
    CFont* old = dc->SelectObject(TextFont(false, false));
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    // Taken from the regular font for every line; at least 1 so PaintText and OnClick never divide
    // by zero.
    m_lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading + 2);
    // Keeps at least one pixel of line: width 10 gives right 9 instead of 2.
    const int right = std::max(kMargin + 1, width - kMargin);
    auto measure = [&](const std::u16string& s) {
        return static_cast<int>(dc->GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx);
    };

    int line = 0;
    int x = kMargin;
    // Shares x and line with the loop below; pieces go left to right, wrapping at right.
    auto place = [&](const std::u16string& piece, int link, bool bold) {
        int w = measure(piece);
        // Wraps only when the line already holds something, so an over-wide piece at line start is
        // split below instead of wrapping forever.
        if (x + w > right && x > kMargin) {
            ++line;
            x = kMargin;
            if (piece == u" ") return;
        }
        // A word wider than the whole line is broken between characters.
        if (x + w > right && piece.size() > 1) {
            std::u16string part;
            for (char16_t c : piece) {
                int pw = measure(part + c);
                // The part must hold a character before breaking, so each line gets at least one
                // even if a single character is too wide.
                if (x + pw > right && !part.empty()) {
                    m_fragments.push_back(Fragment{x, line, measure(part), CString(part), link, bold});
                    ++line;
                    x = kMargin;
                    part.clear();
                }
                part.push_back(c);
            }
            if (!part.empty()) {
                int pw = measure(part);
                m_fragments.push_back(Fragment{x, line, pw, CString(part), link, bold});
                x += pw;
            }
            return;
        }
        // Neighbouring pieces of one run share a fragment, so text is drawn in whole stretches.
        if (!m_fragments.empty() && m_fragments.back().line == line && m_fragments.back().link == link &&
            m_fragments.back().bold == bold && m_fragments.back().x + m_fragments.back().width == x) {
            m_fragments.back().text += CString(piece);
            // Width is measured again over the joined text, so it matches what TextOut draws for
            // the whole string.
            m_fragments.back().width = measure(m_fragments.back().text.str());
        } else {
            m_fragments.push_back(Fragment{x, line, w, CString(piece), link, bold});
        }
        x += w;
    };

    for (const HtmlRun& run : m_html.Runs()) {
        const std::u16string& t = run.text.str();
        size_t start = 0;
        // Allows the text after the last newline to be handled even when empty; "ab\n" yields "ab"
        // and then an empty segment.
        while (start <= t.size()) {
            size_t nl = t.find(u'\n', start);
            std::u16string segment = t.substr(start, nl == std::u16string::npos ? std::u16string::npos : nl - start);
            // Pieces are measured in the run's weight; the link font differs only by underline.
            dc->SelectObject(TextFont(false, run.bold));
            for (const std::u16string& piece : Pieces(segment)) place(piece, run.link, run.bold);
            if (nl == std::u16string::npos) break;
            // Each newline starts a line; run boundaries do not, so runs flow on from the current
            // x.
            ++line;
            x = kMargin;
            start = nl + 1;
        }
    }
    dc->SelectObject(old);
    ReleaseDC(m_hwnd, hdc);
    int lines = m_fragments.empty() ? 0 : m_fragments.back().line + 1;
    m_contentHeight = lines ? lines * m_lineHeight + 2 * kMargin : 0;
}

// Each page is scaled to the width inside the gaps; Page fit also caps it to the view height.
// Width 616 and a 612x792 page give scale 0.980, slot 600x776. With client height 516 in Page fit,
// scale is min(0.980, 500/792 = 0.631), slot 386x500, left 8+107 = 115.
void WebBrowser::LayoutPdf(int width) {
    if (!m_pdf) return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int viewHeight = std::max(1, static_cast<int>(client.bottom - client.top) - 2 * kPdfGap);
    int top = kPdfGap;
    const int fullWidth = std::max(1, width - 2 * kPdfGap);
    for (int i = 0; i < m_pdf->GetPageCount(); ++i) {
        double w = 0, h = 0;
        // Pages whose size cannot be read get no slot.
        if (!m_pdf->GetPageSize(i, &w, &h) || w <= 0 || h <= 0) continue;
        double scale = fullWidth / w;
        if (m_pdfFit == PdfFit::Page) scale = std::min(scale, viewHeight / h);
        const int pageWidth = std::max(1, static_cast<int>(w * scale + 0.5));
        const int height = std::max(1, static_cast<int>(h * scale + 0.5));
        const int left = kPdfGap + std::max(0, (fullWidth - pageWidth) / 2);
        m_pages.push_back(PdfPageSlot{left, top, height, pageWidth});
        top += height + kPdfGap;
    }
    // The total includes the gap below the last page.
    m_contentHeight = m_pages.empty() ? 0 : top;
}

void WebBrowser::SetPdfFit(PdfFit fit) {
    if (fit == m_pdfFit) return;
    // Read before the fit changes, since it depends on the old slots.
    const int page = GetPdfPage();
    m_pdfFit = fit;
    if (!m_hwnd || m_content != Content::Pdf) return;
    Layout();
    // The page read before stays the page in view.
    if (page >= 0) {
        // Layout has clamped the scroll to 0 or more, so -1 can never equal ScrollTo's target and
        // the scroll bar, repaint and notification always run.
        m_scrollY = -1;
        ShowPdfPage(page);
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

int WebBrowser::GetPdfPage() const {
    if (m_content != Content::Pdf || m_pages.empty() || !m_hwnd) return -1;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // The page counts as shown when its top is at or above a point a third down the view: scroll 0
    // in a 600-pixel view probes 200, so tops 8 and 784 give page 0.
    const int probe = m_scrollY + (client.bottom - client.top) / 3;
    int page = 0;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].top <= probe) page = static_cast<int>(i);
    return page;
}

void WebBrowser::ShowPdfPage(int page) {
    if (m_content != Content::Pdf || m_pages.empty()) return;
    page = std::clamp(page, 0, static_cast<int>(m_pages.size()) - 1);
    // Puts the gap above the page at the top of the view; the page number is clamped first.
    ScrollTo(m_pages[static_cast<size_t>(page)].top - kPdfGap);
    NotifyPdfPage();
}

// Tells the parent through WM_COMMAND with WBN_PDFPAGECHANGED, only when the page in view differs
// from the last one reported.
void WebBrowser::NotifyPdfPage() {
    if (!m_hwnd || m_content != Content::Pdf) return;
    const int page = GetPdfPage();
    if (page == m_notifiedPdfPage) return;
    m_notifiedPdfPage = page;
    if (HWND parent = GetParent(m_hwnd)) {
        const int id = static_cast<int>(GetDlgCtrlID(m_hwnd));
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, WBN_PDFPAGECHANGED), reinterpret_cast<LPARAM>(m_hwnd));
    }
}

// Range 0 to contentHeight-1 with a page of the client height lets the thumb reach contentHeight
// minus page, matching ScrollTo's limit. SIF_DISABLENOSCROLL keeps the bar shown but disabled when
// everything fits.
void WebBrowser::UpdateScrollBar() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int page = client.bottom - client.top;
    int maxScroll = std::max(0, m_contentHeight - page);
    m_scrollY = std::clamp(m_scrollY, 0, maxScroll);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(0, m_contentHeight - 1);
    si.nPage = static_cast<UINT>(std::max(0, page));
    si.nPos = m_scrollY;
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
}

void WebBrowser::ScrollTo(int y) {
    if (!m_hwnd) return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int maxScroll = std::max(0, m_contentHeight - (client.bottom - client.top));
    int pos = std::clamp(y, 0, maxScroll);
    // An unchanged position skips the repaint and notification.
    if (pos == m_scrollY) return;
    m_scrollY = pos;
    UpdateScrollBar();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    NotifyPdfPage();
}

// ---- painting ----

void WebBrowser::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    CDC* pDC = CDC::FromHandle(dc);
    if (m_content == Content::Pdf) PaintPdf(pDC, client);
    else PaintText(pDC, client);
    EndPaint(m_hwnd, &ps);
}

void WebBrowser::PaintText(CDC* dc, const RECT& client) {
    dc->FillSolidRect(&client, kPageColour);
    if (m_fragments.empty()) return;
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(TextFont(false, false));
    const int firstLine = std::max(0, (m_scrollY - kMargin) / m_lineHeight);
    for (const Fragment& f : m_fragments) {
        if (f.line < firstLine) continue;
        int y = kMargin + f.line * m_lineHeight - m_scrollY;
        if (y > client.bottom) break;
        dc->SelectObject(TextFont(f.link >= 0, f.bold));
        dc->SetTextColor(f.link >= 0 ? kLinkColour : kTextColour);
        dc->TextOut(f.x, y, f.text);
    }
    dc->SelectObject(old);
}

// Pages kept from the last paint are reused; pages that left the view lose their pixels when the
// cache is replaced.
void WebBrowser::PaintPdf(CDC* dc, const RECT& client) {
    dc->FillSolidRect(&client, kPdfBackground);
    if (m_pages.empty()) {
        // A document that cannot be read shows an empty page area.
        RECT blank{client.left + kPdfGap, client.top + kPdfGap, client.right - kPdfGap, client.bottom - kPdfGap};
        if (blank.right > blank.left && blank.bottom > blank.top) dc->FillSolidRect(&blank, kPageColour);
        return;
    }
    DeviceContext* target = DCOf(dc->GetSafeHdc());
    std::map<int, ArgbBuffer> shown;  // only pages in view keep their pixels
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const PdfPageSlot& slot = m_pages[i];
        int top = slot.top - m_scrollY;
        if (top + slot.height < client.top) continue;
        if (top > client.bottom) break;
        RECT pageRect{slot.left, top, slot.left + slot.width, top + slot.height};
        dc->FillSolidRect(&pageRect, kPageColour);
        const int index = static_cast<int>(i);
        auto cached = m_pageCache.find(index);
        ArgbBuffer pixels;
        if (cached != m_pageCache.end()) {
            // Moving out is fine because the cache is replaced by the shown set at the end.
            pixels = std::move(cached->second);
        } else {
            double w = 0, h = 0;
            // Rendering at slot width over page width makes the pixels match the slot.
            if (m_pdf->GetPageSize(index, &w, &h) && w > 0) m_pdf->RenderPage(index, slot.width / w, &pixels);
        }
        const ArgbBuffer& page = shown.emplace(index, std::move(pixels)).first->second;
        // A page that failed to render stays a white rectangle.
        if (page.IsEmpty() || !target) continue;
        if (cairo_t* cr = target->Begin()) {
            // Offset from the DC's coordinates to the drawing surface's device coordinates, added
            // to the page position.
            const CPoint shift = target->ToDevice(0, 0);
            PaintArgbBuffer(cr, page, 0, 0, page.width, page.height, pageRect.left + shift.x, pageRect.top + shift.y,
                            slot.width, slot.height);
            target->End();
        }
    }
    m_pageCache = std::move(shown);
}

// ---- input ----

void WebBrowser::OnVScroll(int code) {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int page = std::max(1, static_cast<int>(client.bottom - client.top));
    // PDFs scroll 40 pixels per line, text one line height.
    int line = m_content == Content::Pdf ? 40 : m_lineHeight;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(m_hwnd, SB_VERT, &si);
    switch (code) {
    case SB_LINEUP: ScrollTo(m_scrollY - line); break;
    case SB_LINEDOWN: ScrollTo(m_scrollY + line); break;
    case SB_PAGEUP: ScrollTo(m_scrollY - page); break;
    case SB_PAGEDOWN: ScrollTo(m_scrollY + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
    case SB_TOP: ScrollTo(0); break;
    // Content height is beyond the limit; ScrollTo clamps it to the last position.
    case SB_BOTTOM: ScrollTo(m_contentHeight); break;
    default: break;
    }
}

void WebBrowser::OnClick(int x, int y) {
    if (m_content != Content::Html) return;
    int line = (y + m_scrollY - kMargin) / m_lineHeight;
    if (y + m_scrollY < kMargin) return;
    for (const Fragment& f : m_fragments) {
        if (f.line != line || f.link < 0 || x < f.x || x >= f.x + f.width) continue;
        const std::vector<CString>& links = m_html.Links();
        // The link index picks the address from the page's links, resolved against the current
        // URL; following it adds a history entry.
        if (f.link < static_cast<int>(links.size())) Navigate(WebLoader::ResolveLink(GetLocationURL(), links[static_cast<size_t>(f.link)]));
        return;
    }
}

LRESULT WebBrowser::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        m_hwnd = hWnd;
        // Registered on the first message so FromHandle works during creation.
        Controls()[hWnd] = this;
        // The page always keeps its vertical scroll bar, disabled while everything fits.
        SetWindowLongPtr(hWnd, GWL_STYLE, GetWindowLongPtr(hWnd, GWL_STYLE) | WS_VSCROLL);
        break;
    case WM_CREATE:
        // The live view needs the created window handle.
        if (LiveWebViewFactory factory = LiveFactory()) m_live = factory(hWnd);
        UpdateScrollBar();
        return 0;
    case WM_NCDESTROY:
        m_live.reset();
        // The last message for the window, so the handle is forgotten here.
        Controls().erase(hWnd);
        m_hwnd = nullptr;
        break;
    case WM_SIZE:
        // Width changes rewrap text; Page fit also depends on the height, so it lays out on any
        // resize.
        if (LOWORD(lParam) != m_layoutWidth || m_pdfFit == PdfFit::Page) Layout();
        else UpdateScrollBar();
        NotifyPdfPage();
        if (m_live) m_live->Place();
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_MOVE:
    case WM_SHOWWINDOW:
        if (m_live) m_live->Place();
        break;
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole client area
    case WM_PAINT:
        Paint();
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // WHEEL_DELTA is one notch: +120 scrolls up three lines.
        int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        int line = m_content == Content::Pdf ? 40 : m_lineHeight;
        ScrollTo(m_scrollY - notches * 3 * line);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_DOWN) OnVScroll(SB_LINEDOWN);
        else if (wParam == VK_UP) OnVScroll(SB_LINEUP);
        else if (wParam == VK_NEXT) OnVScroll(SB_PAGEDOWN);
        else if (wParam == VK_PRIOR) OnVScroll(SB_PAGEUP);
        else if (wParam == VK_HOME) OnVScroll(SB_TOP);
        else if (wParam == VK_END) OnVScroll(SB_BOTTOM);
        else break;
        return 0;
    case WM_GETDLGCODE:
        // Stops dialog navigation from taking the arrow keys.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        // Focus on press lets the keys scroll the control.
        SetFocus(hWnd);
        return 0;
    case WM_LBUTTONUP:
        // Links act on release, at the release position.
        OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    default:
        break;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace qv
