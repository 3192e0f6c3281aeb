/*
 * Turns a fetched HTML page into what the viewer shows. Parse picks a code page from the header
 * charset, a byte order mark, a meta tag or UTF-8 validity, converts the bytes to UTF-16 and hands
 * them to ParseText. ParseText resets the model and runs one PageParser pass: ReadTag reads the
 * tags, a TextBuilder turns the decoded text into runs that carry a link index and a bold flag,
 * and the pass collects link targets and the title and records where the head, body and html tags
 * lie. ExtractBody then cuts the inner and outer body HTML using those bounds.
 */
#include "platform/controls/HtmlTextModel.h"

#include "platform/base/CodePage.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// The code page returned for every GBK-family charset name, and for bytes that are not valid
// UTF-8.
constexpr UINT kGbk = 936;

// Lowers ASCII letters only; every other character passes through unchanged.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u':' || c == u'_';
}

// Case-insensitive search of an ASCII needle (lower case) from `from`.
size_t FindNoCase(const std::u16string& s, std::u16string_view needle, size_t from) {
    // Only the haystack is lowered, so the needle must already be lower case, as "</" plus a
    // lowered tag name is.
    if (needle.empty() || s.size() < needle.size()) return std::u16string::npos;
    for (size_t i = from; i + needle.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Lower(s[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::u16string::npos;
}

// Byte version, used on the raw page before decoding; like FindNoCase it lowers only the haystack.
size_t FindNoCaseBytes(std::string_view s, std::string_view needle, size_t from) {
    if (s.size() < needle.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < needle.size()) {
            char c = s[i + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != needle[k]) break;
            ++k;
        }
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// Encodes one code point as UTF-16; 0, values past 0x10FFFF and surrogate values become U+FFFD.
// For example, 0x1F600 becomes 0xD83D followed by 0xDE00.
void AppendCodePoint(std::u16string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

struct NamedEntity {
    const char* name;
    char16_t value;
};
// Names match case-sensitively, so &AMP; stays as written.
constexpr NamedEntity kEntities[] = {
    {"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},       {"quot", u'"'},     {"apos", u'\''},
    {"nbsp", 0x00A0},   {"copy", 0x00A9},   {"reg", 0x00AE},    {"trade", 0x2122},  {"middot", 0x00B7},
    {"mdash", 0x2014},  {"ndash", 0x2013},  {"hellip", 0x2026}, {"laquo", 0x00AB},  {"raquo", 0x00BB},
    {"times", 0x00D7},  {"divide", 0x00F7}, {"deg", 0x00B0},    {"plusmn", 0x00B1}, {"yen", 0x00A5},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"bull", 0x2022},
    {"sect", 0x00A7},   {"para", 0x00B6},   {"micro", 0x00B5},  {"euro", 0x20AC},   {"ensp", 0x2002},
    {"emsp", 0x2003},   {"thinsp", 0x2009},
};

// Decodes the character references of a text (attribute value or text between tags). An unknown
// or unterminated reference stays as written, as browsers keep it.
std::u16string DecodeEntities(std::u16string_view in) {
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'&') {
            out.push_back(in[i]);
            continue;
        }
        size_t semi = in.find(u';', i + 1);
        // A reference is tried only when its ';' lies within 12 characters of the '&': &amp; (4
        // apart) is tried, while a '&' with no ';' soon after is kept as a plain character.
        if (semi == std::u16string_view::npos || semi - i > 12) {
            out.push_back(u'&');
            continue;
        }
        std::u16string_view ref = in.substr(i + 1, semi - i - 1);
        if (!ref.empty() && ref[0] == u'#') {
            unsigned long cp = 0;
            bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
            size_t k = hex ? 2 : 1;
            bool any = false, ok = true;
            for (; k < ref.size(); ++k) {
                char16_t c = ref[k];
                int d = -1;
                if (c >= u'0' && c <= u'9') d = c - u'0';
                else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
                else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
                if (d < 0) { ok = false; break; }
                any = true;
                // Accumulation stops once the value passes 0x10FFFF, so a long run of digits
                // cannot wrap around and ends up as U+FFFD.
                if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            }
            // &#; or a non-digit, as in &#12a;, fails and falls through to keep the '&'.
            if (ok && any) {
                AppendCodePoint(out, cp);
                i = semi;
                continue;
            }
        } else {
            bool found = false;
            for (const NamedEntity& e : kEntities) {
                size_t n = std::strlen(e.name);
                if (n != ref.size()) continue;
                size_t k = 0;
                while (k < n && ref[k] == static_cast<char16_t>(e.name[k])) ++k;
                if (k == n) {
                    out.push_back(e.value);
                    found = true;
                    break;
                }
            }
            if (found) {
                i = semi;
                continue;
            }
        }
        // Only the '&' is emitted here; the loop resumes after it, so the rest of an unrecognised
        // reference is copied as ordinary text.
        out.push_back(u'&');
    }
    return out;
}

// One parsed tag; begin and after let the parser skip past it and let DocumentBounds record its
// span.
struct Tag {
    std::u16string name;  // lower case
    bool end = false;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;  // names lower case, values decoded
    size_t begin = 0;     // index of '<'
    size_t after = 0;     // index after '>'

    // Returns the first attribute with this lower-case name; later duplicates are never found.
    const std::u16string* Attribute(std::u16string_view n) const {
        for (const auto& a : attributes)
            if (a.first == n) return &a.second;
        return nullptr;
    }
};

// Reads the tag whose '<' is at `pos`. False when no tag starts there (the '<' is text then).
bool ReadTag(const std::u16string& s, size_t pos, Tag* tag) {
    size_t i = pos + 1;
    tag->end = false;
    if (i < s.size() && s[i] == u'/') {
        tag->end = true;
        ++i;
    }
    // A tag name must start with an ASCII letter, so in "a < b" or "<3" the '<' stays text.
    if (i >= s.size() || !((s[i] >= u'a' && s[i] <= u'z') || (s[i] >= u'A' && s[i] <= u'Z'))) return false;
    tag->name.clear();
    tag->attributes.clear();
    while (i < s.size() && IsNameChar(s[i])) tag->name.push_back(Lower(s[i++]));
    tag->begin = pos;
    for (;;) {
        while (i < s.size() && (IsSpace(s[i]) || s[i] == u'/')) ++i;
        if (i >= s.size()) break;
        if (s[i] == u'>') {
            tag->after = i + 1;
            return true;
        }
        std::u16string name;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != u'=' && s[i] != u'>' && s[i] != u'/')
            name.push_back(Lower(s[i++]));
        while (i < s.size() && IsSpace(s[i])) ++i;
        std::u16string value;
        if (i < s.size() && s[i] == u'=') {
            ++i;
            while (i < s.size() && IsSpace(s[i])) ++i;
            // A quoted value may contain '>' and spaces; an unclosed quote runs to the end of the
            // input.
            if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
                char16_t q = s[i++];
                size_t close = s.find(q, i);
                if (close == std::u16string::npos) close = s.size();
                value.assign(s, i, close - i);
                i = close < s.size() ? close + 1 : close;
            } else {
                while (i < s.size() && !IsSpace(s[i]) && s[i] != u'>') value.push_back(s[i++]);
            }
        }
        // An attribute with no '=' is kept with an empty value, so Attribute still finds it.
        if (!name.empty()) tag->attributes.emplace_back(std::move(name), DecodeEntities(value));
    }
    // A tag the document never closes swallows the rest, as browsers treat it.
    tag->after = s.size();
    return true;
}

bool IsOneOf(const std::u16string& name, std::initializer_list<std::u16string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Builds the visible text as runs: whitespace collapsed, breaks where blocks begin and end.
class TextBuilder {
public:
    // The runs vector belongs to the caller and is only appended to or trimmed; m_total mirrors
    // every character put so far, to tell whether output is at a line start across runs.
    explicit TextBuilder(std::vector<HtmlRun>* runs) : m_runs(runs) {}

    void SetLink(int link) { m_link = link; }
    void SetPreformatted(bool pre) { m_pre = pre; }
    void SetBold(bool bold) { m_bold = bold; }

    void Text(std::u16string_view text) {
        for (char16_t c : text) {
            if (!m_pre && IsSpace(c)) {
                // Whitespace collapses into one pending space, which remembers the link and bold
                // state at the first blank so the space is styled like the text before it.
                if (!m_pendingSpace) m_spaceLink = m_link, m_spaceBold = m_bold;
                m_pendingSpace = true;
                continue;
            }
            // Preformatted text keeps spaces and tabs as they are, drops carriage returns and
            // turns each newline into an unstyled break.
            if (m_pre && c == u'\r') continue;
            if (m_pre && c == u'\n') {
                Put(u'\n', -1, false);
                continue;
            }
            // A space belongs to the text it followed: the one before a link is not underlined.
            if (m_pendingSpace && !AtLineStart()) Put(u' ', m_spaceLink, m_spaceBold);
            m_pendingSpace = false;
            // A no-break space is not collapsed but written as a plain space, so "a&nbsp;&nbsp;b"
            // keeps both spaces.
            Put(c == 0x00A0 ? u' ' : c, m_link, m_bold);
        }
    }
    void LineBreak() {
        m_pendingSpace = false;
        Put(u'\n', -1, false);
    }
    void BlockBreak() {
        m_pendingSpace = false;
        // Ends the current line if anything was written; at a line start, or before any output, it
        // adds nothing.
        if (!m_total.empty() && !AtLineStart()) Put(u'\n', -1, false);
    }
    void ParagraphBreak() {
        BlockBreak();
        size_t n = m_total.size();
        // Ensures one blank line: after "abc" it gives "abc\n\n", after "abc\n\n" it adds nothing,
        // and before any output it adds nothing.
        if (n > 0 && !(n >= 2 && m_total[n - 1] == u'\n' && m_total[n - 2] == u'\n')) Put(u'\n', -1, false);
    }
    // Separates table cells with a pending space that has no link and no bold, unless a space is
    // already pending, so the text of adjacent cells does not run together.
    void Space() {
        if (!m_pendingSpace) m_spaceLink = -1, m_spaceBold = false;
        m_pendingSpace = true;
    }

    // Trailing breaks and blanks go: they show nothing.
    void Finish() {
        // Trimming can empty a run entirely; it is then dropped and the run before it is trimmed
        // in turn.
        while (!m_runs->empty()) {
            std::u16string& t = m_runs->back().text.str();
            while (!t.empty() && (t.back() == u'\n' || t.back() == u' ')) t.pop_back();
            if (!t.empty()) break;
            m_runs->pop_back();
        }
    }

private:
    bool AtLineStart() const { return m_total.empty() || m_total.back() == u'\n'; }
    // Breaks are plain text, so a link is never underlined across lines it does not occupy.
    void Put(char16_t c, int link, bool bold) {
        // A new run starts whenever link or bold changes, so each run has one style and
        // consecutive characters of the same style share a run.
        if (m_runs->empty() || m_runs->back().link != link || m_runs->back().bold != bold) {
            m_runs->push_back(HtmlRun{CString(), link, bold});
        }
        m_runs->back().text.str().push_back(c);
        m_total.push_back(c);
    }

    std::vector<HtmlRun>* m_runs;
    std::u16string m_total;
    int m_link = -1;
    bool m_pre = false;
    bool m_bold = false;
    bool m_pendingSpace = false;
    int m_spaceLink = -1;
    bool m_spaceBold = false;
};

// Looks only at the first 8192 bytes for a meta tag that names a charset, in either the
// charset="utf-8" form or the content="text/html; charset=gbk" form; the value ends at a quote,
// ';', space or '/'. Returns an empty string when no meta tag names one.
std::string CharsetFromMeta(std::string_view bytes) {
    std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 8192));
    size_t pos = 0;
    while ((pos = FindNoCaseBytes(head, "<meta", pos)) != std::string_view::npos) {
        size_t end = head.find('>', pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view tag = head.substr(pos, end - pos);
        size_t cs = FindNoCaseBytes(tag, "charset", 0);
        if (cs != std::string_view::npos) {
            size_t i = cs + 7;
            while (i < tag.size() && (tag[i] == ' ' || tag[i] == '=' || tag[i] == '"' || tag[i] == '\'')) ++i;
            size_t j = i;
            while (j < tag.size() && tag[j] != '"' && tag[j] != '\'' && tag[j] != ';' && tag[j] != ' ' && tag[j] != '/')
                ++j;
            if (j > i) return std::string(tag.substr(i, j - i));
        }
        // A meta tag without a usable charset moves the search on past its '>'.
        pos = end;
    }
    return std::string();
}

// The title as a window caption shows it: whitespace collapsed, none at the ends.
std::u16string CollapsedTitle(const std::u16string& t) {
    std::u16string collapsed;
    bool space = false;
    for (char16_t c : t) {
        // A blank counts only once something has been kept, and it is written only before the next
        // character, so "  My \n Page " becomes "My Page".
        if (IsSpace(c)) { space = !collapsed.empty(); continue; }
        if (space) collapsed.push_back(u' ');
        space = false;
        collapsed.push_back(c);
    }
    return collapsed;
}

// Where the document's head, body and html tags lie; the body the program reads is cut by them.
struct DocumentBounds {
    size_t bodyTagBegin = std::u16string::npos, bodyTagEnd = 0;  // the first body start tag
    size_t bodyEndBegin = std::u16string::npos, bodyEndEnd = 0;  // its end tag
    size_t headEnd = 0;     // content of a page without a body tag starts after its head
    // ExtractBody ends the content here when this lies after the body start tag or there is no
    // body tag.
    size_t htmlEndBegin = std::u16string::npos;
};

// One pass over the page: the visible text as runs, the title, the links and the document's bounds.
class PageParser {
public:
    // The parser keeps a reference to s, which must outlive it; runs, links and title are filled
    // during Run.
    PageParser(const std::u16string& s, std::vector<HtmlRun>* runs, std::vector<CString>* links, CString* title)
        : m_s(s), m_text(runs), m_links(links), m_title(title) {}

    // Text is not copied one character at a time: m_textStart marks where pending text begins, and
    // that text is entity-decoded and flushed whenever a tag, comment or raw-text element
    // interrupts it. A '<' that starts no tag stays part of the pending text.
    void Run() {
        while (m_i < m_s.size()) {
            if (m_s[m_i] != u'<') {
                ++m_i;
                continue;
            }
            if (SkipMarkup()) continue;
            Tag tag;
            if (!ReadTag(m_s, m_i, &tag)) {
                ++m_i;
                continue;
            }
            FlushText(m_i);
            m_i = tag.after;
            m_textStart = m_i;
            // Script and style contents are dropped, the first title is captured even inside the
            // head, and textarea and xmp contents are shown as text without parsing tags in them.
            if (!tag.end && IsOneOf(tag.name, {u"script", u"style", u"title", u"textarea", u"xmp"})) {
                ReadRawTextElement(tag.name);
                continue;
            }
            // Document tags are tracked before the head and after-body checks, so </head> and
            // </body> are still seen while the content around them is being skipped.
            if (TrackDocumentTag(tag)) continue;
            if (m_inHead || m_afterBodyEnd) continue;
            ApplyBodyTag(tag);
        }
        FlushText(m_s.size());
        m_text.Finish();
    }

    const DocumentBounds& Bounds() const { return m_bounds; }

private:
    static constexpr size_t npos = std::u16string::npos;

    // Text inside the head or after the first </body> is discarded.
    void FlushText(size_t end) {
        if (end > m_textStart && !m_inHead && !m_afterBodyEnd)
            m_text.Text(DecodeEntities(std::u16string_view(m_s).substr(m_textStart, end - m_textStart)));
    }

    // Comments, declarations and processing instructions show nothing.
    bool SkipMarkup() {
        // An unclosed comment or declaration hides the rest of the page.
        if (m_s.compare(m_i, 4, u"<!--") == 0) {
            FlushText(m_i);
            size_t end = m_s.find(u"-->", m_i + 4);
            m_i = end == npos ? m_s.size() : end + 3;
        } else if (m_i + 1 < m_s.size() && (m_s[m_i + 1] == u'!' || m_s[m_i + 1] == u'?')) {
            FlushText(m_i);
            size_t end = m_s.find(u'>', m_i);
            m_i = end == npos ? m_s.size() : end + 1;
        } else {
            return false;
        }
        m_textStart = m_i;
        return true;
    }

    // Raw text up to the matching end tag; `n` is the start tag just read.
    void ReadRawTextElement(const std::u16string& n) {
        std::u16string endTag = u"</" + n;
        // The search ignores case, so content opened by <SCRIPT> ends at </script>; a missing end
        // tag makes the rest of the page raw text.
        size_t close = FindNoCase(m_s, endTag, m_i);
        size_t contentEnd = close == npos ? m_s.size() : close;
        std::u16string_view content = std::u16string_view(m_s).substr(m_i, contentEnd - m_i);
        if (n == u"title" && m_title->IsEmpty()) {
            *m_title = CString(CollapsedTitle(DecodeEntities(content)));
        } else if (n == u"textarea" || n == u"xmp") {
            if (!m_inHead && !m_afterBodyEnd) m_text.Text(DecodeEntities(content));
        }
        if (close == npos) {
            m_i = m_s.size();
        } else {
            size_t gt = m_s.find(u'>', close);
            m_i = gt == npos ? m_s.size() : gt + 1;
        }
        m_textStart = m_i;
    }

    // The head, body and html tags: true when the tag was one of them.
    bool TrackDocumentTag(const Tag& tag) {
        const std::u16string& n = tag.name;
        if (n == u"head") {
            // Only <head> turns head mode on; </head> turns it off and marks where content starts
            // on a page with no body tag.
            m_inHead = !tag.end;
            if (tag.end) m_bounds.headEnd = tag.after;
            return true;
        }
        if (n == u"body") {
            // Only the first <body> and the first </body> after it count; once that </body> is
            // seen, the rest of the page gives no text.
            if (!tag.end && m_bounds.bodyTagBegin == npos) {
                m_bounds.bodyTagBegin = tag.begin;
                m_bounds.bodyTagEnd = tag.after;
                m_inHead = false;
            } else if (tag.end && m_bounds.bodyTagBegin != npos && m_bounds.bodyEndBegin == npos) {
                m_bounds.bodyEndBegin = tag.begin;
                m_bounds.bodyEndEnd = tag.after;
                m_afterBodyEnd = true;
            }
            return true;
        }
        if (n == u"html") {
            if (tag.end && m_bounds.htmlEndBegin == npos) m_bounds.htmlEndBegin = tag.begin;
            else if (!tag.end && m_bounds.headEnd == 0) m_bounds.headEnd = tag.after;
            return true;
        }
        return false;
    }

    void TrackBold(const Tag& tag) {
        const std::u16string& n = tag.name;
        const bool heading = n.size() == 2 && n[0] == u'h' && n[1] >= u'1' && n[1] <= u'6';
        if (heading || n == u"b" || n == u"strong") {
            // Headings, b and strong share one depth that never drops below 0, so stray end tags
            // cannot cancel a later start tag.
            m_boldDepth = std::max(0, m_boldDepth + (tag.end ? -1 : 1));
            m_text.SetBold(m_boldDepth > 0);
        }
    }

    // Each <a href> start appends its target and makes the text that follows carry its index; any
    // other a tag, including </a> and <a> without href, ends the current link. Repeated targets
    // get separate entries.
    void OpenOrCloseLink(const Tag& tag) {
        int openLink = -1;
        if (!tag.end) {
            if (const std::u16string* href = tag.Attribute(u"href")) {
                m_links->emplace_back(*href);
                openLink = static_cast<int>(m_links->size()) - 1;
            }
        }
        m_text.SetLink(openLink);
    }

    // A tag inside the body: styles, links, breaks and what stands in for an image.
    void ApplyBodyTag(const Tag& tag) {
        const std::u16string& n = tag.name;
        TrackBold(tag);
        if (n == u"a") {
            OpenOrCloseLink(tag);
        } else if (n == u"br") {
            m_text.LineBreak();
        } else if (n == u"pre") {
            m_text.ParagraphBreak();
            // Nested pre elements count depth, so text stays preformatted until the outermost one
            // closes.
            m_preDepth = std::max(0, m_preDepth + (tag.end ? -1 : 1));
            m_text.SetPreformatted(m_preDepth > 0);
        } else if (IsOneOf(n, {u"p", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"blockquote", u"ul", u"ol",
                               u"dl", u"table"})) {
            m_text.ParagraphBreak();
        } else if (IsOneOf(n, {u"div", u"li", u"tr", u"dt", u"dd", u"hr", u"form", u"center", u"section",
                               u"article", u"header", u"footer", u"nav", u"aside", u"caption", u"fieldset",
                               u"address", u"tbody", u"thead", u"tfoot", u"option"})) {
            m_text.BlockBreak();
        } else if (IsOneOf(n, {u"td", u"th"})) {
            m_text.Space();
        } else if (n == u"img" && !tag.end) {
            // An image shows its alt text in place; ReadTag has already decoded its entities.
            if (const std::u16string* alt = tag.Attribute(u"alt")) m_text.Text(*alt);
        }
    }

    const std::u16string& m_s;
    TextBuilder m_text;
    std::vector<CString>* m_links;
    CString* m_title;
    DocumentBounds m_bounds;
    size_t m_i = 0;
    size_t m_textStart = 0;  // where the text not yet given to m_text begins
    bool m_inHead = false;
    bool m_afterBodyEnd = false;
    int m_preDepth = 0;
    int m_boldDepth = 0;
};

// The body as the program reads it from the document.
void ExtractBody(const std::u16string& s, const DocumentBounds& b, CString* innerHtml, CString* bodyHtml) {
    constexpr size_t npos = std::u16string::npos;
    // Content ends at </html> if that lies after the body start tag or there is no body tag;
    // otherwise it runs to the end of the input.
    size_t docEnd = b.htmlEndBegin != npos && (b.bodyTagBegin == npos || b.htmlEndBegin > b.bodyTagBegin)
                        ? b.htmlEndBegin
                        : s.size();
    if (b.bodyTagBegin != npos) {
        // With a body end tag both slices come straight from the source; without one, the outer
        // HTML is the start tag plus the content with "</BODY>" appended.
        if (b.bodyEndBegin != npos) {
            *innerHtml = CString(s.substr(b.bodyTagEnd, b.bodyEndBegin - b.bodyTagEnd));
            *bodyHtml = CString(s.substr(b.bodyTagBegin, b.bodyEndEnd - b.bodyTagBegin));
        } else {
            // Falls back to the end of the input if the content end would lie before the content
            // start.
            if (docEnd < b.bodyTagEnd) docEnd = s.size();
            *innerHtml = CString(s.substr(b.bodyTagEnd, docEnd - b.bodyTagEnd));
            *bodyHtml = CString(s.substr(b.bodyTagBegin, b.bodyTagEnd - b.bodyTagBegin)) + *innerHtml +
                        CString(u"</BODY>");
        }
    } else {
        // Without a body tag, content runs from the end of the head (or from after <html>, or from
        // 0) to the end found above, wrapped in a made-up body:
        // "<html><head><title>x</title></head>hi</html>" gives inner "hi" and outer
        // "<BODY>hi</BODY>".
        size_t start = std::min(b.headEnd, s.size());
        if (docEnd < start) docEnd = s.size();
        *innerHtml = CString(s.substr(start, docEnd - start));
        *bodyHtml = CString(u"<BODY>") + *innerHtml + CString(u"</BODY>");
    }
}

}  // namespace

// Strips spaces and quotes and lowers ASCII, so a quoted "UTF-8" matches utf-8; an unknown name
// returns 0, which DetectCodePage takes as no answer.
UINT HtmlTextModel::CharsetCodePage(std::string_view name) {
    std::string n;
    for (char c : name) {
        if (c == ' ' || c == '"' || c == '\'') continue;
        n.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c);
    }
    if (n == "utf-8" || n == "utf8") return CP_UTF8;
    if (n == "gbk" || n == "gb2312" || n == "gb18030" || n == "cp936" || n == "x-gbk" || n == "euc-cn" ||
        n == "windows-936" || n == "x-euc-cn")
        return kGbk;
    return 0;
}

// Sources are tried in order: the transport's charset, a leading UTF-8 byte order mark, a meta
// charset within the first 8192 bytes, then UTF-8 validity of the whole input, with GBK as the
// last resort. A header that names an unknown charset falls through to the later checks.
UINT HtmlTextModel::DetectCodePage(std::string_view bytes, const std::string& headerCharset) {
    if (UINT cp = CharsetCodePage(headerCharset)) return cp;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return CP_UTF8;
    if (UINT cp = CharsetCodePage(CharsetFromMeta(bytes))) return cp;
    return IsValidUtf8(bytes) ? CP_UTF8 : kGbk;
}

void HtmlTextModel::Clear() {
    m_bodyHtml.Empty();
    m_innerHtml.Empty();
    m_title.Empty();
    m_runs.clear();
    m_links.clear();
    m_codePage = CP_UTF8;
}

void HtmlTextModel::Parse(std::string_view bytes, const std::string& headerCharset) {
    UINT cp = DetectCodePage(bytes, headerCharset);
    // The mark is stripped only when UTF-8 was chosen, so in that case it never reaches the parser
    // as text.
    if (cp == CP_UTF8 && bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    ParseText(CString(BytesToUtf16(bytes, cp)));
    // Set after ParseText, because the Clear inside ParseText resets m_codePage to UTF-8.
    m_codePage = cp;
}

// When called directly with text that is already decoded, the code page stays at the UTF-8 value
// Clear sets.
void HtmlTextModel::ParseText(const CString& html) {
    Clear();
    const std::u16string& s = html.str();
    PageParser parser(s, &m_runs, &m_links, &m_title);
    parser.Run();
    // Runs after the parser because the body slices need the bounds found over the full pass.
    ExtractBody(s, parser.Bounds(), &m_innerHtml, &m_bodyHtml);
}

// Joins all runs and writes each break as CR LF, so "a\nb" becomes "a\r\nb"; the link and bold
// information is dropped.
CString HtmlTextModel::Text() const {
    std::u16string out;
    for (const HtmlRun& r : m_runs)
        for (char16_t c : r.text.str()) {
            if (c == u'\n') out.push_back(u'\r');
            out.push_back(c);
        }
    return CString(out);
}

}  // namespace qv
