// The "Edit" class: single and multi-line text with a caret and a selection, typed text of any
// UTF-16 (Chinese included), the clipboard, read-only, number-only, password, centred and right
// text, automatic scrolling, want-return; EN_UPDATE and EN_CHANGE after every change of the text.
//
// Multi-line text keeps Windows' "\r\n" line ends; lines also wrap at the control's width unless
// it scrolls horizontally.
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// Replace checks typed and pasted text against m_limit, which starts here; EM_LIMITTEXT changes
// it.
constexpr int kDefaultLimit = 30000;  // characters the user may type, as the classic control allows

// Any code unit above the space counts as part of a word, punctuation included. Spaces, tabs, line
// ends and other control characters separate words.
bool IsWordChar(char16_t c) { return c > u' ' && c != u'\r' && c != u'\n'; }
// Together with IsLow, this lets Backspace, Delete and the arrow keys step over a surrogate pair
// as one character, just as they step over a "\r\n".
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The window procedure object of one edit window, made by the class factory in RegisterEditClass.
// It owns the whole text and the selection. Layout rebuilds m_lines after every change of text,
// font, size or margins, and drawing, hit testing and caret placement all read those lines.
class Edit : public WindowProcedure {
public:
    // Starts with one empty line, so m_lines is never empty even before Layout runs; LineOf and
    // the handlers index it without checking.
    Edit() { m_lines.push_back({0, 0}); }
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSize(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetText(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetCursor(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleChar(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDoubleClick(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleClipboard(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleUndo(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEditState(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleLines(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    // A line as shown: [start, end) of the text, without its line break.
    struct Line {
        int start;
        int end;
    };

    // These read m_style, which WindowProc refreshes from the window style before every message,
    // so a style change takes effect at the next message.
    bool Multi() const { return (m_style & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (m_style & ES_READONLY) != 0; }
    // The selection is [SelMin, SelMax). m_anchor is the end that stays put while Shift or a drag
    // moves m_caret; an empty selection is just the caret.
    int SelMin() const { return std::min(m_anchor, m_caret); }
    int SelMax() const { return std::max(m_anchor, m_caret); }
    CString Shown(int start, int end) const;

    // Text changes. Each reports EN_UPDATE and EN_CHANGE when `notify` is set.
    bool Replace(HWND h, const CString& with, bool typed, bool notify);
    void SetText(HWND h, const CString& text);
    void Changed(HWND h, bool notify);
    void Select(HWND h, int anchor, int caret);

    // Input.
    void OnChar(HWND h, char16_t ch);
    void OnKeyDown(HWND h, UINT vk);
    void Copy();
    void Paste(HWND h);
    int WordStart(int at) const;
    int WordEnd(int at) const;
    UINT DialogCode(const MSG* msg) const;

    // Layout.
    void Layout(HWND h);
    int LineOf(int index) const;
    int TextWidth(HDC dc, int start, int end) const;
    int LineX(HDC dc, const Line& line) const;   // the width of a line's text
    int IndexAt(HWND h, CPoint p);
    CPoint CaretPoint(HWND h);
    void ScrollToCaret(HWND h);
    CRect FormatRect(HWND h) const;
    int VisibleLines(HWND h) const;
    void UpdateScrollBar(HWND h);
    void OnVScroll(HWND h, UINT code);

    void Paint(HWND h);

    CString m_text;
    DWORD m_style = 0;
    HFONT m_font = nullptr;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit = kDefaultLimit;
    int m_scrollX = 0;       // pixels hidden at the left
    int m_topLine = 0;       // first line shown
    // Replaced by the font's height at each Layout; the value 16 holds only until then.
    int m_lineHeight = 16;
    // Pixels between the border and the text. A field given a font takes the margins the font
    // asks for (EC_USEFONTINFO), so the caret never sits on the first letter.
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    bool m_fontLeft = true;   // the left margin follows the font
    bool m_fontRight = true;  // the right margin follows the font
    void FontMargins(HDC dc);
    bool m_modified = false;
    bool m_focused = false;
    bool m_selecting = false;
    bool m_inCombo = false;   // the edit field of a combo box
    // Zero shows the text as it is; any other code unit is drawn and measured in place of every
    // character.
    char16_t m_password = 0;
    // One level of undo: the text as it was before the last change. Undo swaps it with the current
    // text, so undoing twice redoes.
    CString m_undoText;
    bool m_canUndo = false;
    // Only Layout rebuilds this list, so every change to m_text must pass through Layout (Changed
    // does this) before the lines are read again.
    std::vector<Line> m_lines;
};

// With a password character, the run is that character repeated once per unit, so widths, hit
// tests and painting all use the masked text.
CString Edit::Shown(int start, int end) const {
    if (m_password) return CString(m_password, end - start);
    return m_text.Mid(start, end - start);
}

// ---- layout ----

CRect Edit::FormatRect(HWND h) const {
    CRect rc;
    GetClientRect(h, &rc);
    rc.left += m_leftMargin;
    rc.right -= m_rightMargin;
    // Multi-line text keeps a one-pixel gap above and below. The right edge is kept at or past the
    // left, so Width never goes negative on a narrow control.
    if (Multi()) rc.DeflateRect(0, 1);
    if (rc.right < rc.left) rc.right = rc.left;
    return rc;
}

void Edit::FontMargins(HDC dc) {
    // Half the font's average character width each side, at least two pixels: about what the
    // classic control gives a field whose font asks it to pick its margins.
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Example: an 8-pixel average width gives 4 pixels on each side, while a 3-pixel font still
    // gets 2.
    const int margin = std::max(2, static_cast<int>(tm.tmAveCharWidth) / 2);
    // A margin set to a pixel count by EM_SETMARGINS has cleared its flag and is left alone here.
    if (m_fontLeft) m_leftMargin = margin;
    if (m_fontRight) m_rightMargin = margin;
}

int Edit::TextWidth(HDC dc, int start, int end) const {
    // Measures through Shown, so a password field measures its masks. The DC must already hold the
    // control's font.
    if (end <= start) return 0;
    CString s = Shown(start, end);
    SIZE size{};
    GetTextExtentPoint32(dc, s.GetString(), s.GetLength(), &size);
    return size.cx;
}

// Splits m_text into m_lines at every "\r\n" in a multi-line control, and also by width when
// wrapping; the two break units belong to no line. It also takes the line height and font margins
// from the font, so it must run before anything that reads them.
void Edit::Layout(HWND h) {
    m_lines.clear();
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(m_font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    m_lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 16;
    FontMargins(dc);
    int width = FormatRect(h).Width();
    // Only multi-line controls wrap, and only when they neither scroll horizontally nor have a
    // horizontal bar.
    bool wrap = Multi() && !(m_style & (ES_AUTOHSCROLL | WS_HSCROLL));
    int n = m_text.GetLength();
    int start = 0;
    while (true) {
        int end = start;
        // In multi-line text only the full "\r\n" pair ends a line; a lone "\r" or "\n" stays
        // inside it. A single-line control is one line over the whole text, line breaks included.
        if (Multi()) {
            while (end < n && !(m_text[end] == u'\r' && end + 1 < n && m_text[end + 1] == u'\n')) ++end;
        } else {
            end = n;
        }
        int lineStart = start;
        if (wrap) {
            // Break where the next character would cross the edge: after the last blank when the
            // line has one, else anywhere (Chinese text has no blanks). The longest piece that fits
            // is found by halving, so long paragraphs stay quick.
            while (lineStart < end) {
                // No character is narrower than two pixels, which bounds what a line can hold.
                int lo = lineStart, hi = std::min(end, lineStart + width / 2 + 2);
                // Example: a 100-pixel line tries at most 52 characters past lineStart. The search
                // ends with lo as the largest end whose run fits, or lineStart itself when not
                // even one character fits.
                while (lo < hi) {
                    // Rounding up makes lo move on every fitting probe, so the loop always ends.
                    int mid = (lo + hi + 1) / 2;
                    if (TextWidth(dc, lineStart, mid) <= width) lo = mid;
                    else hi = mid - 1;
                }
                // The rest of the paragraph fits, so it becomes the last line, pushed after this
                // loop.
                if (lo >= end) break;
                // Each line gets at least one character, so a character wider than the line still
                // makes progress.
                int fit = std::max(lo, lineStart + 1);
                int brk = fit;
                // Example: if "hello world a" fits, the space at index 11 gives brk = 12. The line
                // becomes "hello world " with the blank kept at its end, and the next line starts
                // at "again".
                for (int k = fit; k > lineStart; --k)
                    if (m_text[k - 1] == u' ') { brk = k; break; }
                m_lines.push_back({lineStart, brk});
                lineStart = brk;
            }
        }
        m_lines.push_back({lineStart, end});
        if (end >= n) break;
        // Skips both units of the "\r\n". A text ending in "\r\n" therefore gets a final empty
        // line that starts at n.
        start = end + 2;
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // The scroll bar's range depends on the new line count.
    UpdateScrollBar(h);
}

int Edit::LineOf(int index) const {
    for (size_t i = 0; i + 1 < m_lines.size(); ++i)
        if (index < m_lines[i + 1].start) return static_cast<int>(i);
    return static_cast<int>(m_lines.size()) - 1;
}

int Edit::LineX(HDC dc, const Line& line) const { return TextWidth(dc, line.start, line.end); }

int Edit::VisibleLines(HWND h) const {
    // Counts whole lines only, and at least one: a 40-pixel rect with 16-pixel lines gives 2.
    int lines = FormatRect(h).Height() / std::max(1, m_lineHeight);
    return std::max(1, lines);
}

// Maps a client point to a text index. The row comes from y and m_topLine (a single-line control
// uses its one line) and is clamped to existing lines; the index is then chosen by x.
int Edit::IndexAt(HWND h, CPoint p) {
    CRect fr = FormatRect(h);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(m_font));
    int lineNo = Multi() ? m_topLine + (p.y - fr.top) / std::max(1, m_lineHeight) : 0;
    lineNo = std::clamp(lineNo, 0, static_cast<int>(m_lines.size()) - 1);
    const Line& line = m_lines[static_cast<size_t>(lineNo)];
    int x0 = fr.left - m_scrollX;
    int align = m_style & (ES_CENTER | ES_RIGHT);
    int w = LineX(dc, line);
    // Places the line's left edge as it is drawn: scrolled for left text, otherwise centred or
    // against the right edge. CaretPoint and Paint use the same rule.
    if (align == ES_CENTER) x0 = fr.left + (fr.Width() - w) / 2;
    else if (align == ES_RIGHT) x0 = fr.right - w;
    int best = line.start;
    // Stops at the first index whose midpoint with the index before lies right of the point.
    // Example: with 8-pixel characters from x0, a click at x0 + 3 gives index 0 and a click at x0
    // + 5 gives index 1.
    for (int i = line.start; i <= line.end; ++i) {
        int x = x0 + TextWidth(dc, line.start, i);
        if (i > line.start) {
            int prev = x0 + TextWidth(dc, line.start, i - 1);
            if (p.x < (prev + x) / 2) break;
        }
        best = i;
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return best;
}

// Returns the caret's top-left in client pixels. The row is relative to m_topLine, so a line
// scrolled out of view yields a point outside the format rect.
CPoint Edit::CaretPoint(HWND h) {
    CRect fr = FormatRect(h);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(m_font));
    int lineNo = LineOf(m_caret);
    const Line& line = m_lines[static_cast<size_t>(lineNo)];
    int w = LineX(dc, line);
    int x0 = fr.left - m_scrollX;
    int align = m_style & (ES_CENTER | ES_RIGHT);
    if (align == ES_CENTER) x0 = fr.left + (fr.Width() - w) / 2;
    else if (align == ES_RIGHT) x0 = fr.right - w;
    // A caret past its line's end is placed at that end.
    int x = x0 + TextWidth(dc, line.start, std::min(m_caret, line.end));
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // A single-line control centres its one row vertically in the format rect.
    int y = Multi() ? fr.top + (lineNo - m_topLine) * m_lineHeight : fr.top + (fr.Height() - m_lineHeight) / 2;
    return CPoint(x, y);
}

// Brings the caret's line into the rows shown. For left-aligned text with ES_AUTOHSCROLL it also
// brings the caret's column into view; centred and right-aligned text never scroll sideways.
void Edit::ScrollToCaret(HWND h) {
    CRect fr = FormatRect(h);
    if (Multi()) {
        int line = LineOf(m_caret);
        int visible = VisibleLines(h);
        if (line < m_topLine) m_topLine = line;
        else if (line >= m_topLine + visible) m_topLine = line - visible + 1;
        UpdateScrollBar(h);
    }
    if ((m_style & ES_AUTOHSCROLL) && !(m_style & (ES_CENTER | ES_RIGHT))) {
        CPoint p = CaretPoint(h);
        int x = p.x + m_scrollX - fr.left;  // caret offset from the start of its line
        // Example: with a 90-pixel width, an offset of 100 and m_scrollX 0, m_scrollX becomes 40
        // and the caret shows 60 pixels in, two thirds across.
        if (x - m_scrollX > fr.Width() - 1) m_scrollX = x - fr.Width() * 2 / 3;
        // Moving left of the view puts the caret a third of the way in, but never scrolls before
        // the start.
        if (x < m_scrollX) m_scrollX = std::max(0, x - fr.Width() / 3);
        if (m_scrollX < 0) m_scrollX = 0;
    }
}

void Edit::UpdateScrollBar(HWND h) {
    // Only a multi-line control with WS_VSCROLL has a bar to keep up to date.
    if (!Multi() || !(m_style & WS_VSCROLL)) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = static_cast<int>(m_lines.size()) - 1;
    // The page is the number of whole lines shown, so the thumb's last position puts the final
    // line at the bottom.
    si.nPage = static_cast<UINT>(VisibleLines(h));
    si.nPos = m_topLine;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// Turns a scroll code into a new first line; the thumb codes carry the position in the high word.
// Only a real change repaints and sends EN_VSCROLL.
void Edit::OnVScroll(HWND h, UINT code) {
    int visible = VisibleLines(h);
    // Example: 10 lines with 4 visible give maxTop 6, so the last page always stays full.
    int maxTop = std::max(0, static_cast<int>(m_lines.size()) - visible);
    int top = m_topLine;
    switch (LOWORD(code)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= visible; break;
    case SB_PAGEDOWN: top += visible; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = maxTop; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = HIWORD(code); break;
    default: return;
    }
    top = std::clamp(top, 0, maxTop);
    if (top == m_topLine) return;
    m_topLine = top;
    UpdateScrollBar(h);
    InvalidateRect(h, nullptr, TRUE);
    NotifyParent(h, EN_VSCROLL);
}

// ---- changes ----

void Edit::Changed(HWND h, bool notify) {
    // Hands the new text to the default procedure, so the window's own text, which GetWindowText
    // and WindowTextOf read, stays in step.
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.GetString()));
    // Layout has to come before ScrollToCaret, which reads the new lines.
    Layout(h);
    ScrollToCaret(h);
    InvalidateRect(h, nullptr, TRUE);
    // EN_UPDATE goes before EN_CHANGE, and both follow the request to repaint.
    if (notify) {
        NotifyParent(h, EN_UPDATE);
        NotifyParent(h, EN_CHANGE);
    }
}

bool Edit::Replace(HWND h, const CString& withIn, bool typed, bool notify) {
    CString with = withIn;
    if (!Multi()) {
        // One line only: what follows the first line break is dropped.
        int brk = with.FindOneOf(u"\r\n");
        if (brk >= 0) with = with.Left(brk);
    }
    int lo = SelMin(), hi = SelMax();
    if (typed) {
        // The room left counts the selection as already gone. Example: with limit 10, 9 units and
        // 2 selected, room is 3, so pasting "abcdef" inserts "abc". With no room at all,
        // EN_MAXTEXT is sent and nothing changes.
        int room = m_limit - (m_text.GetLength() - (hi - lo));
        if (room <= 0) {
            NotifyParent(h, EN_MAXTEXT);
            return false;
        }
        if (with.GetLength() > room) with = with.Left(room);
    }
    // Kept both for undo and for restoring the text if the change does not fit.
    CString before = m_text;
    CString next = m_text.Left(lo) + with + m_text.Mid(hi);
    m_text = next;
    // Without automatic scrolling the text may not grow past what the control shows.
    if (typed && !with.IsEmpty()) {
        Layout(h);
        bool tooWide = false;
        // A single-line field without ES_AUTOHSCROLL refuses text wider than its format rect. A
        // multi-line field without vertical scrolling refuses more lines than it shows.
        if (!Multi() && !(m_style & ES_AUTOHSCROLL)) {
            HDC dc = GetDC(h);
            HGDIOBJ old = SelectObject(dc, ControlFont(m_font));
            tooWide = TextWidth(dc, 0, m_text.GetLength()) > FormatRect(h).Width();
            SelectObject(dc, old);
            ReleaseDC(h, dc);
        }
        bool tooTall = Multi() && !(m_style & (ES_AUTOVSCROLL | WS_VSCROLL)) &&
                       static_cast<int>(m_lines.size()) > VisibleLines(h);
        // The change is rolled back completely, layout included, and the undo text stays as it
        // was.
        if (tooWide || tooTall) {
            m_text = before;
            Layout(h);
            NotifyParent(h, EN_MAXTEXT);
            return false;
        }
    }
    // Only a change that stands replaces the undo text. The caret lands after the inserted text,
    // with no selection.
    m_undoText = before;
    m_canUndo = true;
    m_anchor = m_caret = lo + with.GetLength();
    m_modified = true;
    Changed(h, notify);
    return true;
}

void Edit::SetText(HWND h, const CString& text) {
    // A single-line control keeps line breaks it is given, as the classic one does; only typing
    // and pasting stop at them.
    m_text = text;
    m_anchor = m_caret = 0;
    m_scrollX = 0;
    m_topLine = 0;
    // New text starts unmodified with nothing to undo, and always sends the change notifications.
    m_modified = false;
    m_canUndo = false;
    Changed(h, true);
}

// Clamps both ends to the text. An end that falls between "\r" and "\n" moves past the "\n", so a
// selection never splits a line end.
void Edit::Select(HWND h, int anchor, int caret) {
    int n = m_text.GetLength();
    m_anchor = std::clamp(anchor, 0, n);
    m_caret = std::clamp(caret, 0, n);
    // Never between the two halves of a line end.
    if (m_caret > 0 && m_caret < n && m_text[m_caret - 1] == u'\r' && m_text[m_caret] == u'\n') ++m_caret;
    if (m_anchor > 0 && m_anchor < n && m_text[m_anchor - 1] == u'\r' && m_text[m_anchor] == u'\n') ++m_anchor;
    ScrollToCaret(h);
    InvalidateRect(h, nullptr, TRUE);
}

// ---- input ----

int Edit::WordStart(int at) const {
    while (at > 0 && !IsWordChar(m_text[at - 1])) --at;
    while (at > 0 && IsWordChar(m_text[at - 1])) --at;
    // Moves back over separators and then over the word before them, returning that word's start:
    // in "foo  bar", starting from 5 gives 0.
    return at;
}

// Moves past the rest of the word and then over spaces only, so Ctrl+Right stops at the next
// word's start: in "foo  bar", starting from 0 gives 5. Tabs and line ends stop it.
int Edit::WordEnd(int at) const {
    int n = m_text.GetLength();
    while (at < n && IsWordChar(m_text[at])) ++at;
    while (at < n && m_text[at] == u' ') ++at;
    return at;
}

void Edit::Copy() {
    // A password field never copies, and an empty selection leaves the clipboard as it was.
    if (m_password || SelMin() == SelMax()) return;
    GetHost().SetClipboardText(m_text.Mid(SelMin(), SelMax() - SelMin()));
}

void Edit::Paste(HWND h) {
    if (ReadOnly()) return;
    CString text;
    // If the clipboard has no text, the field is unchanged. Pasted text takes the typed path, so
    // the limit and fit checks apply and a single-line field keeps only the first line.
    if (!GetHost().GetClipboardText(text)) return;
    Replace(h, text, true, true);
}

void Edit::OnChar(HWND h, char16_t ch) {
    // WM_CHAR delivers Ctrl+letter combinations as control codes; each one is handled here before
    // the printable path below.
    switch (ch) {
    case 0x01: Select(h, 0, m_text.GetLength()); return;  // Ctrl+A
    case 0x03: Copy(); return;                            // Ctrl+C
    case 0x16: Paste(h); return;                          // Ctrl+V
    case 0x18:                                            // Ctrl+X
        if (ReadOnly() || m_password) return;
        Copy();
        Replace(h, CString(), false, true);
        return;
    // Sent to the window itself, so Ctrl+Z undoes through the same path as an EM_UNDO from
    // outside.
    case 0x1A: SendMessage(h, EM_UNDO, 0, 0); return;     // Ctrl+Z
    case 0x08:                                            // Backspace
        if (ReadOnly()) return;
        if (SelMin() == SelMax()) {
            if (m_caret == 0) return;
            // With no selection, Backspace first widens the selection one unit back, or two when
            // one would split a "\r\n" or a surrogate pair. It then deletes that like any
            // selection.
            int from = m_caret - 1;
            if (from > 0 && ((m_text[from - 1] == u'\r' && m_text[from] == u'\n') ||
                             (IsHigh(m_text[from - 1]) && IsLow(m_text[from]))))
                --from;
            m_anchor = from;
        }
        // Not treated as typed, so a deletion never runs into the limit or the fit checks.
        Replace(h, CString(), false, true);
        return;
    case u'\r':
        // Enter in a single-line field is dropped here; DialogCode leaves that key to the dialog.
        if (ReadOnly() || !Multi()) return;
        Replace(h, CString(u"\r\n"), true, true);
        return;
    case u'\t':
        if (ReadOnly() || !Multi()) return;
        Replace(h, CString(u"\t"), true, true);
        return;
    default: break;
    }
    // Other control characters are ignored. Under ES_NUMBER, anything that is not an ASCII digit
    // beeps and is dropped.
    if (ch < 0x20 || ReadOnly()) return;
    if ((m_style & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
        MessageBeep(0);
        return;
    }
    // One code unit is inserted per message, so a surrogate pair takes two WM_CHAR messages.
    CString s(ch, 1);
    if (m_style & ES_UPPERCASE) s.MakeUpper();
    if (m_style & ES_LOWERCASE) s.MakeLower();
    Replace(h, s, true, true);
}

// Moves the caret for navigation keys and finishes with one Select call. With Shift the anchor
// stays and the selection grows; without it the selection collapses to the new place. The editing
// keys return before that call.
void Edit::OnKeyDown(HWND h, UINT vk) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    int n = m_text.GetLength();
    int to = m_caret;
    int line = LineOf(m_caret);
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its left end rather than moving one
        // further.
        if (!shift && SelMin() != SelMax()) to = SelMin();
        else if (ctrl) to = WordStart(m_caret);
        else {
            to = m_caret - 1;
            // Steps back over a whole "\r\n" or surrogate pair, never into the middle of one.
            if (to > 0 && ((m_text[to - 1] == u'\r' && m_text[to] == u'\n') || (IsHigh(m_text[to - 1]) && IsLow(m_text[to]))))
                --to;
        }
        break;
    case VK_RIGHT:
        if (!shift && SelMin() != SelMax()) to = SelMax();
        else if (ctrl) to = WordEnd(m_caret);
        else {
            to = m_caret + 1;
            if (m_caret + 1 < n && ((m_text[m_caret] == u'\r' && m_text[m_caret + 1] == u'\n') ||
                                    (IsHigh(m_text[m_caret]) && IsLow(m_text[m_caret + 1]))))
                ++to;
        }
        break;
    // Home and End go to the start or end of the shown line, which may be one piece of a wrapped
    // line. With Ctrl they go to the start or end of the text.
    case VK_HOME: to = ctrl ? 0 : m_lines[static_cast<size_t>(line)].start; break;
    case VK_END: to = ctrl ? n : m_lines[static_cast<size_t>(line)].end; break;
    case VK_UP:
    case VK_DOWN: {
        if (!Multi()) {
            // In a single-line field, Up and Down move one unit left or right.
            to = vk == VK_UP ? std::max(0, m_caret - 1) : std::min(n, m_caret + 1);
            break;
        }
        int target = line + (vk == VK_UP ? -1 : 1);
        // There is no line above the first or below the last, so the key does nothing there.
        if (target < 0 || target >= static_cast<int>(m_lines.size())) return;
        CPoint p = CaretPoint(h);
        CRect fr = FormatRect(h);
        // The view scrolls first because IndexAt reads the row through m_topLine. The probe point
        // is one pixel into the target row at the caret's x, so the caret keeps its column.
        if (target < m_topLine || target >= m_topLine + VisibleLines(h)) {
            m_topLine = std::clamp(target < m_topLine ? target : target - VisibleLines(h) + 1, 0,
                                   static_cast<int>(m_lines.size()) - 1);
        }
        to = IndexAt(h, CPoint(p.x, fr.top + (target - m_topLine) * m_lineHeight + 1));
        break;
    }
    case VK_DELETE:
        if (ReadOnly()) return;
        // Shift+Delete cuts the selection.
        if (shift) {
            SendMessage(h, WM_CUT, 0, 0);
            return;
        }
        if (SelMin() == SelMax()) {
            if (m_caret >= n) return;
            // The forward counterpart of Backspace: one unit, or two for a "\r\n" or a surrogate
            // pair.
            int end = m_caret + 1;
            if (end < n && ((m_text[m_caret] == u'\r' && m_text[end] == u'\n') || (IsHigh(m_text[m_caret]) && IsLow(m_text[end]))))
                ++end;
            m_anchor = end;
        }
        Replace(h, CString(), false, true);
        return;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (ctrl) Copy();
        else if (shift) Paste(h);
        return;
    default: return;
    }
    Select(h, shift ? m_anchor : to, to);
}

// Tells the dialog manager which input to leave to the field, judged by the message in lParam when
// there is one. A single-line field takes characters and arrows. A multi-line field takes every
// key except Tab and Escape, and except Enter unless ES_WANTRETURN is set.
UINT Edit::DialogCode(const MSG* msg) const {
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!Multi()) return code;
    code |= DLGC_WANTALLKEYS;
    // Tab and Escape still belong to the dialog; Enter too unless the control wants returns.
    if (msg && msg->message == WM_KEYDOWN) {
        UINT vk = static_cast<UINT>(msg->wParam);
        if (vk == VK_TAB || vk == VK_ESCAPE || (vk == VK_RETURN && !(m_style & ES_WANTRETURN))) code &= ~DLGC_WANTALLKEYS;
    }
    if (msg && msg->message == WM_CHAR) {
        UINT ch = static_cast<UINT>(msg->wParam);
        if (ch == u'\t' || ch == 0x1B || (ch == u'\r' && !(m_style & ES_WANTRETURN))) code &= ~DLGC_WANTALLKEYS;
    }
    return code;
}

// ---- messages ----

LRESULT Edit::HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sixteen units hold the combo box class name and its terminator; the comparison ignores case.
    TCHAR parentClass[16] = {};
    if (HWND parent = GetParent(h)) GetClassName(parent, parentClass, 16);
    m_inCombo = CString(parentClass).CompareNoCase(WC_COMBOBOX) == 0;
    // The creation text is read back from the window, not from the create parameters.
    m_text = WindowTextOf(h);
    // ES_PASSWORD masks with '*'; EM_SETPASSWORDCHAR can change the character later.
    if (m_style & ES_PASSWORD) m_password = u'*';
    Layout(h);
    return 0;
}

LRESULT Edit::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        // The font is only borrowed and is reselected for each measurement and paint. Layout
        // remeasures the lines and margins for it now, and a nonzero lParam asks for a repaint.
        m_font = reinterpret_cast<HFONT>(wParam);
        Layout(h);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleSize(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Layout(h);
    ScrollToCaret(h);
    return 0;
}

LRESULT Edit::HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT code = DialogCode(reinterpret_cast<const MSG*>(lParam));
    // A combo box's field adds whatever the combo box itself asks for.
    if (m_inCombo) code |= static_cast<UINT>(SendMessage(GetParent(h), WM_GETDLGCODE, wParam, lParam));
    return code;
}

LRESULT Edit::HandleSetText(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null text counts as empty. The caret goes to the start and EN_CHANGE follows.
    SetText(h, CString(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u""));
    return TRUE;
}

LRESULT Edit::HandleSetCursor(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Shows the I-beam only over the client area; borders and scroll bars keep the default cursor.
    if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleChar(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    OnChar(h, static_cast<char16_t>(wParam));
    return 0;
}

LRESULT Edit::HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The field of a combo box leaves the list keys to the combo box.
    if (m_inCombo && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 || wParam == VK_PRIOR ||
                      wParam == VK_NEXT || wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // The combo box receives the key as if it had been sent there, and the field does nothing
        // with it.
        SendMessage(GetParent(h), WM_KEYDOWN, wParam, lParam);
        return 0;
    }
    OnKeyDown(h, static_cast<UINT>(wParam));
    return 0;
}

LRESULT Edit::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GetFocus() != h) SetFocus(h);
    int at = IndexAt(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    bool shift = (wParam & MK_SHIFT) != 0;
    // Shift+click extends from the existing anchor; a plain click puts both ends at the point.
    Select(h, shift ? m_anchor : at, at);
    m_selecting = true;
    // Capture keeps mouse moves arriving when a drag leaves the control. IndexAt clamps such
    // points to the first or last line.
    SetCapture(h);
    return 0;
}

LRESULT Edit::HandleDoubleClick(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    int at = IndexAt(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    // Selects the run of word characters around the point, without the spaces that Ctrl+Right
    // would add. A point between two separators gives an empty selection.
    int start = at, end = at;
    while (start > 0 && IsWordChar(m_text[start - 1])) --start;
    while (end < m_text.GetLength() && IsWordChar(m_text[end])) ++end;
    Select(h, start, end);
    return 0;
}

LRESULT Edit::HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Acts only while a drag is on; the anchor set by the button press stays where it is.
    if (m_selecting) Select(h, m_anchor, IndexAt(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
    return 0;
}

LRESULT Edit::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
        if (m_selecting) {
            m_selecting = false;
            ReleaseCapture();
        }
        return 0;
    // Losing capture to another window ends the drag even without a button-up.
    case WM_CAPTURECHANGED: m_selecting = false; return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        // The caret, and any selection hidden without focus, depend on focus, so each change of
        // focus repaints.
        m_focused = true;
        InvalidateRect(h, nullptr, TRUE);
        NotifyParent(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        InvalidateRect(h, nullptr, TRUE);
        NotifyParent(h, EN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Repaints so the text switches between normal and grey.
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT Edit::HandleScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_VSCROLL: OnVScroll(h, static_cast<UINT>(wParam)); return 0;
    case WM_MOUSEWHEEL:
        if (Multi()) {
            int delta = GET_WHEEL_DELTA_WPARAM(wParam);
            // Scrolls three lines per wheel message in the wheel's direction, whatever the size of
            // the delta; each step stops at the ends.
            for (int k = 0; k < 3; ++k) OnVScroll(h, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
            return 0;
        }
        // A single-line field passes the wheel on to the default procedure.
        break;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleClipboard(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPY: Copy(); return 0;
    case WM_CUT:
        // A read-only or password field ignores cut completely, copying nothing and deleting
        // nothing.
        if (ReadOnly() || m_password) return 0;
        Copy();
        Replace(h, CString(), false, true);
        return 0;
    case WM_PASTE: Paste(h); return 0;
    case WM_CLEAR:
        // Clear deletes the selection without touching the clipboard.
        if (!ReadOnly()) Replace(h, CString(), false, true);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleUndo(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_UNDO:
    case EM_UNDO: {
        if (!m_canUndo) return FALSE;
        // Swaps the current text with the undo text rather than discarding it, so a second undo
        // restores the change.
        CString redo = m_text;
        m_text = m_undoText;
        m_undoText = redo;
        // After an undo, the caret goes to the end with no selection.
        m_anchor = m_caret = m_text.GetLength();
        m_modified = true;
        Changed(h, true);
        return TRUE;
    }
    case EM_CANUNDO: return m_canUndo;
    case EM_EMPTYUNDOBUFFER: m_canUndo = false; return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL:
        // The exact ends go through the pointers when they are given. The return value packs each
        // end into 16 bits, so only short texts fit there.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelMin());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelMax());
        return MAKELONG(static_cast<WORD>(SelMin()), static_cast<WORD>(SelMax()));
    case EM_SETSEL: {
        int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        if (start < 0) {
            Select(h, m_caret, m_caret);  // -1 takes the selection away and leaves the caret
            return 0;
        }
        // An end of -1 runs to the end of the text; Select clamps any other out-of-range value.
        if (end < 0) end = m_text.GetLength();
        Select(h, start, end);
        return 0;
    }
    case EM_REPLACESEL: {
        CString with(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u"");
        bool canUndo = m_canUndo;
        CString undo = m_undoText;
        Replace(h, with, false, true);
        // A wParam of FALSE makes the replacement impossible to undo by putting the earlier undo
        // state back.
        if (!wParam) {
            m_canUndo = canUndo;
            m_undoText = undo;
        }
        return 0;
    }
    case EM_SCROLLCARET: ScrollToCaret(h); InvalidateRect(h, nullptr, TRUE); return TRUE;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleEditState(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETMODIFY: return m_modified;
    case EM_SETMODIFY: m_modified = wParam != 0; return 0;
    // A wParam of 0 lifts the limit to 0x7FFFFFFE. The limit binds only typing and pasting, so
    // text set by WM_SETTEXT or EM_REPLACESEL may exceed it.
    case EM_LIMITTEXT: m_limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return m_limit;
    case EM_SETREADONLY: {
        DWORD style = wParam ? (m_style | ES_READONLY) : (m_style & ~ES_READONLY);
        // Only the window style changes here; m_style, and so ReadOnly, pick it up at the next
        // message.
        SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>(style));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        // Multi-line fields ignore this and return 0. A character of 0 shows the text again.
        if (Multi()) return 0;
        m_password = static_cast<char16_t>(wParam);
        // Widths change with the mask, so the lines are laid out again.
        Layout(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR: return m_password;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleLines(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETLINECOUNT: return static_cast<LRESULT>(m_lines.size());
    case EM_LINEINDEX: {
        int line = static_cast<int>(wParam);
        // -1 means the caret's line; a line past the last one gives -1.
        if (line < 0) line = LineOf(m_caret);
        if (line >= static_cast<int>(m_lines.size())) return -1;
        return m_lines[static_cast<size_t>(line)].start;
    }
    case EM_LINEFROMCHAR: {
        int at = static_cast<int>(wParam);
        // An index past the text counts as its end, and a negative index means the caret.
        return LineOf(at < 0 ? m_caret : std::min(at, m_text.GetLength()));
    }
    case EM_LINELENGTH: {
        int at = static_cast<int>(wParam);
        // Returns the length of the shown line that holds the index, without its line break.
        const Line& line = m_lines[static_cast<size_t>(LineOf(at < 0 ? m_caret : std::min(at, m_text.GetLength())))];
        return line.end - line.start;
    }
    case EM_GETLINE: {
        int lineNo = static_cast<int>(wParam);
        if (lineNo < 0 || lineNo >= static_cast<int>(m_lines.size()) || !lParam) return 0;
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        // Follows the Windows convention: the buffer's first WORD holds its size in characters and
        // is read before the copy overwrites it. No terminator is written, and the count copied is
        // returned.
        int room = *reinterpret_cast<WORD*>(lParam);
        const Line& line = m_lines[static_cast<size_t>(lineNo)];
        int count = std::min(room, line.end - line.start);
        for (int i = 0; i < count; ++i) buffer[i] = m_text[line.start + i];
        return count;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETRECT:
        // The rect text is laid out in: the client area less the margins, and one pixel in at top
        // and bottom for multi-line text.
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(h);
        return 0;
    case EM_SETMARGINS: {
        const WORD left = LOWORD(lParam), right = HIWORD(lParam);
        if (wParam & EC_LEFTMARGIN) {
            // Each flag in wParam sets its margin either to a pixel count or back to following the
            // font, which FontMargins then applies during Layout.
            m_fontLeft = left == EC_USEFONTINFO;
            if (!m_fontLeft) m_leftMargin = left;
        }
        if (wParam & EC_RIGHTMARGIN) {
            m_fontRight = right == EC_USEFONTINFO;
            if (!m_fontRight) m_rightMargin = right;
        }
        // Margins change the width and so the wrapping, which is why the layout is redone before
        // scrolling and repainting.
        Layout(h);
        ScrollToCaret(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    // Packs the left margin into the low word and the right margin into the high word.
    case EM_GETMARGINS: return MAKELONG(m_leftMargin, m_rightMargin);
    case EM_POSFROMCHAR: {
        // Where the character at the index starts; the caret stands in the column before it.
        const int saved = m_caret;
        // Reuses CaretPoint by moving the caret to the index and back around the call, so nothing
        // is redrawn. Each coordinate is packed into 16 bits.
        m_caret = std::clamp(static_cast<int>(wParam), 0, m_text.GetLength());
        const CPoint p = CaretPoint(h);
        m_caret = saved;
        return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Paint fills the background itself, so erasing is skipped to avoid drawing it twice.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Edit::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Refreshed before dispatch on every message, so a style changed with SetWindowLongPtr holds
    // for every handler that follows.
    m_style = StyleOf(h);
    switch (message) {
    case WM_CREATE: return HandleCreate(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_SIZE: return HandleSize(h, message, wParam, lParam);
    case WM_GETDLGCODE: return HandleGetDlgCode(h, message, wParam, lParam);
    case WM_SETTEXT: return HandleSetText(h, message, wParam, lParam);
    case WM_SETCURSOR: return HandleSetCursor(h, message, wParam, lParam);
    case WM_CHAR: return HandleChar(h, message, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDown(h, message, wParam, lParam);
    case WM_LBUTTONDOWN: return HandleButtonDown(h, message, wParam, lParam);
    case WM_LBUTTONDBLCLK: return HandleDoubleClick(h, message, wParam, lParam);
    case WM_MOUSEMOVE: return HandleMouseMove(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_ENABLE: return HandleEnable(h, message, wParam, lParam);
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: return HandleScroll(h, message, wParam, lParam);
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: return HandleClipboard(h, message, wParam, lParam);
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_EMPTYUNDOBUFFER: return HandleUndo(h, message, wParam, lParam);
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_SCROLLCARET: return HandleSelection(h, message, wParam, lParam);
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_LIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_SETREADONLY:
    case EM_SETPASSWORDCHAR:
    case EM_GETPASSWORDCHAR: return HandleEditState(h, message, wParam, lParam);
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE: return HandleLines(h, message, wParam, lParam);
    case EM_GETRECT:
    case EM_SETMARGINS:
    case EM_GETMARGINS:
    case EM_POSFROMCHAR: return HandleGeometry(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// ---- painting ----

void Edit::Paint(HWND h) {
    bool enabled = IsWindowEnabled(h) != FALSE;
    // Read-only and disabled fields take the dialog's colours, as the parent's static colour says.
    ControlPaint paint(h, m_font, (ReadOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    CDC& dc = paint.dc();
    // The parent's brush from ControlPaint covers the whole client area, margins included.
    paint.FillBackground(paint.client());
    if (!enabled) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    CRect fr = FormatRect(h);
    // RestoreDC removes the clip to the format rect before the caret is drawn, so the caret may
    // sit in the left margin.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&fr);
    dc.SetBkMode(TRANSPARENT);
    // ES_NOHIDESEL keeps the selection drawn while the field lacks focus.
    bool showSel = (m_focused || (m_style & ES_NOHIDESEL)) && SelMin() != SelMax();
    // One extra row is drawn, so a partly shown row at the bottom appears clipped rather than
    // missing.
    int visible = Multi() ? VisibleLines(h) + 1 : 1;
    int align = m_style & (ES_CENTER | ES_RIGHT);
    for (int i = Multi() ? m_topLine : 0; i < static_cast<int>(m_lines.size()) && i < (Multi() ? m_topLine + visible : 1); ++i) {
        const Line& line = m_lines[static_cast<size_t>(i)];
        int y = Multi() ? fr.top + (i - m_topLine) * m_lineHeight : fr.top + (fr.Height() - m_lineHeight) / 2;
        int w = TextWidth(dc.GetSafeHdc(), line.start, line.end);
        int x = fr.left - m_scrollX;
        if (align == ES_CENTER) x = fr.left + (fr.Width() - w) / 2;
        else if (align == ES_RIGHT) x = fr.right - w;
        int a = line.start, b = line.start;
        bool breakSelected = false;
        if (showSel) {
            // a and b are the selection clipped to this line. Without a shown selection both stay
            // at the line start, so the whole line is drawn as the run after it.
            a = std::clamp(SelMin(), line.start, line.end);
            b = std::clamp(SelMax(), line.start, line.end);
            // When the selection carries on past this line's end into a later line, a 4-pixel
            // block after the text marks the selected line break.
            breakSelected = SelMin() <= line.end && SelMax() > line.end && Multi() && i + 1 < static_cast<int>(m_lines.size());
        }
        // Three runs: before the selection, the selection on its highlight, after it.
        HDC hdc = dc.GetSafeHdc();
        int xa = x + TextWidth(hdc, line.start, a);
        int xb = x + TextWidth(hdc, line.start, b);
        if (a > line.start) dc.TextOut(x, y, Shown(line.start, a));
        if (a < b || breakSelected) {
            CRect sel(xa, y, xb + (breakSelected ? 4 : 0), y + m_lineHeight);
            dc.FillSolidRect(&sel, GetSysColor(COLOR_HIGHLIGHT));
            dc.SetBkMode(TRANSPARENT);
            COLORREF old = dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            if (a < b) dc.TextOut(xa, y, Shown(a, b));
            dc.SetTextColor(old);
        }
        if (b < line.end) dc.TextOut(xb, y, Shown(b, line.end));
    }
    dc.RestoreDC(saved);
    // The caret is drawn only with focus and no selection, as a bar one pixel wide and one line
    // tall.
    if (m_focused && SelMin() == SelMax()) {
        CPoint p = CaretPoint(h);
        // In the gap before the character, not over its first column.
        dc.FillSolidRect(p.x - 1, p.y, 1, m_lineHeight, GetSysColor(COLOR_WINDOWTEXT));
    }
}

}  // namespace

// CS_DBLCLKS is what lets the window receive WM_LBUTTONDBLCLK for word selection.
void RegisterEditClass() { RegisterControlClass<Edit>(WC_EDIT, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qv
