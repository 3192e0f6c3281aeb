// The page's text model: the visible text a person sees, the body HTML the program reads, and the
// code page the bytes are read with.
#include "platform/controls/HtmlTextModel.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using qv::HtmlTextModel;

// One case: a name that labels a failure, the HTML given to the model, and the text a reader
// should see.
struct TextCase {
    const char* name;
    const char16_t* html;
    const char16_t* text;
};

TEST(HtmlTextModelTest, VisibleText) {
    // Line breaks in the visible text are "\r\n". Block elements leave a blank line between them,
    // and a tag left open takes the rest of the input with it.
    const TextCase cases[] = {
        {"plain", u"<html><body>Hello</body></html>", u"Hello"},
        {"whitespace collapses", u"<body>  a \r\n\t b   c  </body>", u"a b c"},
        {"br breaks a line", u"<body>one<br>two<BR/>three</body>", u"one\r\ntwo\r\nthree"},
        {"paragraphs leave a blank line", u"<body><p>one</p><p>two</p></body>", u"one\r\n\r\ntwo"},
        {"div and li on their own lines", u"<body><div>a</div><ul><li>b<li>c</ul>d</body>", u"a\r\n\r\nb\r\nc\r\n\r\nd"},
        {"script and style skipped", u"<body>a<script>var x='<b>no</b>';</script>b<style>p{}</style>c</body>", u"abc"},
        {"head and title skipped", u"<html><head><title>T</title><meta charset=utf-8></head><body>x</body></html>", u"x"},
        {"comments skipped", u"<body>a<!-- <p>hidden</p> -->b</body>", u"ab"},
        {"named entities", u"<body>&lt;a&gt; &amp; &quot;q&quot; x&nbsp;y</body>", u"<a> & \"q\" x y"},
        {"numeric entities", u"<body>&#20013;&#x6587; &#128512;</body>", u"中文 \U0001F600"},
        {"unknown entity kept", u"<body>a &bogus; b & c</body>", u"a &bogus; b & c"},
        {"invalid code point replaced", u"<body>&#0;&#x110000;</body>", u"\uFFFD\uFFFD"},
        {"pre keeps lines and spaces", u"<body><pre>a  b\n c</pre></body>", u"a  b\r\n c"},
        {"table cells apart", u"<body><table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table></body>", u"a b\r\nc"},
        {"no body tag", u"<html><head><title>x</title></head>plain text</html>", u"plain text"},
        {"bare text", u"just text", u"just text"},
        {"unclosed tag swallows the rest", u"<body>a<b class=\"x", u"a"},
        {"stray less-than", u"<body>1 < 2 and 3 <4</body>", u"1 < 2 and 3 <4"},
        {"text after the body ignored", u"<body>in</body>out", u"in"},
        {"image alt text", u"<body>see <img src=a.png alt=\"the plan\"> here</body>", u"see the plan here"},
        {"Chinese", u"<body><p>文件正在上传</p></body>", u"文件正在上传"},
        {"empty", u"", u""},
    };
    for (const TextCase& c : cases) {
        // A fresh model for each case, so nothing carries over from one parse to the next.
        HtmlTextModel m;
        m.ParseText(CString(c.html));
        EXPECT_EQ(CString(c.text), m.Text()) << c.name;
    }
}

struct BodyCase {
    const char* name;
    const char16_t* html;
    const char16_t* body;
};

// BodyHtml keeps the body tag's case and attributes as the page wrote them. It adds "</BODY>" when
// the end tag is missing, and wraps the text in "<BODY>…</BODY>" when there is no body tag at all.
TEST(HtmlTextModelTest, BodyHtmlAsThePageWroteIt) {
    const BodyCase cases[] = {
        {"upper case", u"<HTML><BODY>\"x\"|C:\\a.dwg|up\\a.dwg</BODY></HTML>", u"<BODY>\"x\"|C:\\a.dwg|up\\a.dwg</BODY>"},
        {"lower case", u"<html><body>a<b>b</b></body></html>", u"<body>a<b>b</b></body>"},
        {"attributes kept", u"<body bgcolor=\"#fff\">x</body>", u"<body bgcolor=\"#fff\">x</body>"},
        {"no end tag", u"<body>x\r\n</html>", u"<body>x\r\n</BODY>"},
        {"no body tag", u"<html><head><title>t</title></head>text</html>", u"<BODY>text</BODY>"},
        {"bare text", u"\"a\"|b|c", u"<BODY>\"a\"|b|c</BODY>"},
    };
    for (const BodyCase& c : cases) {
        HtmlTextModel m;
        m.ParseText(CString(c.html));
        EXPECT_EQ(CString(c.body), m.BodyHtml()) << c.name;
    }
    HtmlTextModel m;
    m.ParseText(u"<body id=b><p>x</p></body>");
    // InnerHtml drops the body tag and its attributes and keeps only what lies between the tags.
    EXPECT_EQ(CString(u"<p>x</p>"), m.InnerHtml());
}

TEST(HtmlTextModelTest, TitleAndLinks) {
    HtmlTextModel m;
    // The title has its entity decoded and its white space collapsed and trimmed. Only anchors
    // with an href count as links, whether written in upper or lower case or with single quotes,
    // and "&amp;" in an href becomes "&".
    m.ParseText(u"<title> A &amp;\n B </title><body>go <a href=\"p2.html?a=1&amp;b=2\">next</a> or "
                u"<a name=x>anchor</a> <A HREF='/abs'>abs</A></body>");
    EXPECT_EQ(CString(u"A & B"), m.Title());
    ASSERT_EQ(2u, m.Links().size());
    EXPECT_EQ(CString(u"p2.html?a=1&b=2"), m.Links()[0]);
    EXPECT_EQ(CString(u"/abs"), m.Links()[1]);
    EXPECT_EQ(CString(u"go next or anchor abs"), m.Text());
    // The link texts are runs of their own, so they can be drawn as links.
    int linked = 0;
    // The link texts must come out as separate runs, each with a non-negative link.
    for (const qv::HtmlRun& r : m.Runs())
        if (r.link >= 0) {
            ++linked;
            EXPECT_TRUE(r.text == u"next" || r.text == u"abs") << r.text.ToUtf8();
        }
    EXPECT_EQ(2, linked);
}

TEST(HtmlTextModelTest, HeadingsAndStrongTextAreBold) {
    HtmlTextModel m;
    m.ParseText(u"<body><h2>Title</h2>plain <b>bold <a href=x>link</a></b> <strong>s</strong> end</body>");
    std::string seen;
    for (const qv::HtmlRun& r : m.Runs()) seen += (r.bold ? "[B:" : "[") + r.text.ToUtf8() + "]";
    // Bold passes down to a link nested in <b>. The break after the heading goes into the next
    // plain run as "\n\n", not "\r\n".
    EXPECT_EQ("[B:Title][\n\nplain ][B:bold ][B:link][ ][B:s][ end]", seen);
}

TEST(HtmlTextModelTest, CodePageOfTheBytes) {
    const std::string gbk = "\xD6\xD0\xCE\xC4";          // 中文 in GBK
    const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文 in UTF-8
    struct Case {
        const char* name;
        std::string bytes;
        std::string header;
        UINT codePage;
    } cases[] = {
        {"header gbk", "<body>" + gbk + "</body>", "gb2312", 936},
        {"header wins over meta", "<meta charset=gbk><body>" + utf8 + "</body>", "UTF-8", CP_UTF8},
        {"meta charset", "<meta charset=\"GBK\"><body>" + gbk + "</body>", "", 936},
        {"meta http-equiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><body>" + gbk + "</body>", "", 936},
        {"byte-order mark", "\xEF\xBB\xBF<body>" + utf8 + "</body>", "", CP_UTF8},
        {"valid UTF-8", "<body>" + utf8 + "</body>", "", CP_UTF8},
        {"otherwise GBK", "<body>" + gbk + "</body>", "", 936},
        {"unknown header charset ignored", "<body>" + gbk + "</body>", "x-unknown", 936},
    };
    for (const Case& c : cases) {
        HtmlTextModel m;
        m.Parse(c.bytes, c.header);
        EXPECT_EQ(c.codePage, m.CodePage()) << c.name;
        // The decoded text must also be 中文, so the code page reported is the one that was actually
        // used.
        EXPECT_EQ(CString(u"中文"), m.Text()) << c.name;
    }
}

TEST(HtmlTextModelTest, GarbageGivesADefinedResult) {
    std::string bytes;
    // Since 131 is odd, each block of 256 values of i gives every byte value once, so the 4096
    // bytes hold each value 16 times. The tail adds markup left unfinished: an unclosed comment,
    // empty numeric references and an open href.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
    bytes += "<<<&#;&#x;<!--<body><a href=";
    HtmlTextModel m;
    m.Parse(bytes);
    // All that is asked is that Parse returns and that the body comes out non-empty.
    EXPECT_FALSE(m.BodyHtml().IsEmpty());
}

}  // namespace
