// A web page reduced to what the headless web browser control shows and what the program reads of
// it: the body element's HTML as the page delivered it, the visible text, the title and the links.
// The parser is lenient: any bytes give a defined result. Scripts, styles and forms are not run.
//
// Not thread-safe; a model belongs to the thread that parsed it.
#pragma once

#include "platform/base/CString.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A stretch of visible text drawn alike. Line breaks inside are "\n".
struct HtmlRun {
    CString text;
    int link = -1;  // index into Links(), -1 for plain text
    bool bold = false;  // headings, <b> and <strong>
};

class HtmlTextModel {
public:
    // Decodes the page (UTF-8 or GBK; the HTTP header's charset first, then a byte-order mark, the
    // page's meta tag, and at last whether the bytes are valid UTF-8) and parses it.
    void Parse(std::string_view bytes, const std::string& headerCharset = std::string());
    // Parses text that is already decoded.
    void ParseText(const CString& html);
    void Clear();

    // "<body ...>...</body>" as the page wrote it; "<BODY>" + content + "</BODY>" when the page has
    // no body tag or no end tag (the missing tag is supplied, as a browser's document has one).
    const CString& BodyHtml() const { return m_bodyHtml; }
    // What lies between the body tags.
    const CString& InnerHtml() const { return m_innerHtml; }
    // The visible text of the body: whitespace collapsed, block elements on their own lines
    // ("\r\n" between lines), entities decoded.
    CString Text() const;
    const CString& Title() const { return m_title; }
    const std::vector<HtmlRun>& Runs() const { return m_runs; }
    // The href of each link, entities decoded, as written.
    const std::vector<CString>& Links() const { return m_links; }
    // The code page the bytes were read with (CP_UTF8 or 936).
    UINT CodePage() const { return m_codePage; }

    // CP_UTF8 for "utf-8", 936 for "gbk", "gb2312", "gb18030" and the like; 0 for anything else.
    static UINT CharsetCodePage(std::string_view name);
    // The code page to read the bytes with, by the rules of Parse.
    static UINT DetectCodePage(std::string_view bytes, const std::string& headerCharset);

private:
    CString m_bodyHtml;
    CString m_innerHtml;
    CString m_title;
    std::vector<HtmlRun> m_runs;
    std::vector<CString> m_links;
    UINT m_codePage = CP_UTF8;
};

}  // namespace qv
