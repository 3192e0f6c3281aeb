// The XML wrappers on real documents: built, edited, saved and read back by another reader
// (xmllint), and files from elsewhere (namespaces, CDATA, comments, a GBK declaration) read in.
#include "data/CXmlNodeWrapper.h"
#include "platform/base/CodePage.h"
#include "platform/db/ComError.h"
#include "tests/support/TestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Runs a shell command and returns all it wrote to stdout; pclose is the deleter so the pipe is
// closed on every return, and a failed popen leaves pipe null so the result is empty.
std::string Shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // fgets reads at most 4095 characters per call, so a longer line is appended in pieces.
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

// A default wrapper holds no node: queries answer zero, null or empty, while InsertChild,
// SetAttribute and GetDocument throw _com_error with E_POINTER.
TEST(XmlWrapperTest, EmptyWrappersAnswerNothingAndTheUncheckedCallsRaise) {
    CXmlNodeWrapper node;
    EXPECT_FALSE(node.IsValid());
    EXPECT_EQ(node.GetChildCount(), 0);
    EXPECT_EQ(node.GetAttributeCount(), 0);
    EXPECT_EQ(node.GetChild(0), nullptr);
    EXPECT_EQ(node.SelectSingle(u"a"), nullptr);
    EXPECT_EQ(node.SelectAll(u"a"), nullptr);
    EXPECT_EQ(node.GetParent(), nullptr);
    EXPECT_TRUE(node.GetName().IsEmpty());
    EXPECT_TRUE(node.GetAttribute(u"x").IsEmpty());
    EXPECT_TRUE(node.GetXml().IsEmpty());
    // The unary + turns each captureless lambda into a plain function pointer, so the braced list
    // has a single element type for the range-for.
    for (auto call : {+[](CXmlNodeWrapper& n) { n.InsertChild(0, u"a"); }, +[](CXmlNodeWrapper& n) { n.SetAttribute(u"a", u"b"); },
                      +[](CXmlNodeWrapper& n) { n.GetDocument(); }}) {
        try {
            call(node);
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "no error raised";
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Error(), E_POINTER);
        }
    }
    CXmlNodeListWrapper list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetNextNode(), nullptr);
    EXPECT_EQ(list.ToDocument(), nullptr);
}

TEST(XmlWrapperTest, TheXmlLibraryIsLoadedWithTheFirstDocumentAndWorksThroughIt) {
    // RTLD_NOLOAD returns a handle only if the library is already mapped, without loading it; if
    // an earlier test in this process loaded it, the load by this document cannot be observed, so
    // the test is skipped.
    if (::dlopen(QV_XML_LIBRARY, RTLD_LAZY | RTLD_NOLOAD)) GTEST_SKIP() << "an earlier test of this process read XML";
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.LoadText(u"<root><a n=\"中文\">text</a></root>"));
    // After LoadText the library must be mapped, showing the first document brought it in.
    EXPECT_NE(::dlopen(QV_XML_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);
    CXmlNodeWrapper root(doc.GetRoot());
    CXmlNodeWrapper a(root.SelectSingle(u"a"));
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.GetAttribute(u"n"), u"中文");
    // Attributes come back double-quoted and the non-ASCII text as characters, not as character
    // references.
    EXPECT_EQ(root.GetXml(), u"<root><a n=\"中文\">text</a></root>");
}

TEST(XmlWrapperTest, BuildsEditsAndWalksADocument) {
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.LoadText(u"<root><a/><b/></root>"));
    CXmlNodeWrapper root(doc.GetRoot());
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(root.GetName(), u"root");
    EXPECT_EQ(root.GetTypeText(), u"element");

    // An index equal to the child count appends; a smaller one inserts before that child.
    CXmlNodeWrapper last(root.InsertChild(root.GetChildCount(), u"c"));
    CXmlNodeWrapper first(root.InsertChild(0, u"z"));
    EXPECT_EQ(root.GetXml(), u"<root><z/><a/><b/><c/></root>");

    CXmlNodeWrapper a(root.GetChild(1));
    CXmlNodeWrapper afterA(root.InsertAfterChild(a.GetInterface(), u"a2"));
    CXmlNodeWrapper beforeA(root.InsertBeforeChild(a.GetInterface(), u"a0"));
    // The copy goes to index 0 while a stays where it is: z a b c became z a0 a a2 b c, then a z
    // a0 a a2 b c, then end after c.
    CXmlNodeWrapper copyOfA(root.InsertChildCopy(0, a.GetInterface()));
    CXmlNodeWrapper afterLast(root.InsertAfterChild(last.GetInterface(), u"end"));
    EXPECT_EQ(root.GetXml(), u"<root><a/><z/><a0/><a/><a2/><b/><c/><end/></root>");

    // The typed overloads format as follows: bool gives True or False, double six decimals (2.5
    // gives 2.500000), long and short plain integers.
    a.SetAttribute(u"flag", true);
    a.SetAttribute(u"width", 2.5);
    a.SetAttribute(u"count", 7L);
    a.SetAttribute(u"small", static_cast<short>(-3));
    a.SetAttribute(u"名称", u"断路器 «ä» \U0001F600");
    a.SetAttribute(u"flag", false);  // replaces the one of the same name
    EXPECT_EQ(a.GetAttribute(u"flag"), u"False");
    EXPECT_EQ(a.GetAttribute(u"width"), u"2.500000");
    EXPECT_EQ(a.GetAttribute(u"count"), u"7");
    EXPECT_EQ(a.GetAttribute(u"small"), u"-3");
    EXPECT_EQ(a.GetAttribute(u"名称"), u"断路器 «ä» \U0001F600");
    EXPECT_TRUE(a.GetAttribute(u"missing").IsEmpty());
    // Five attributes, not six: the second flag replaced the first in its own slot, so index 1 is
    // still width and index 2 count.
    ASSERT_EQ(a.GetAttributeCount(), 5);
    EXPECT_EQ(a.GetAttributeName(1), u"width");
    EXPECT_EQ(a.GetAttributeText(2), u"7");
    // An index past the end gives an empty name rather than an error.
    EXPECT_TRUE(a.GetAttributeName(9).IsEmpty());

    a.SetText(u"额定电流 63A");
    EXPECT_EQ(a.GetText(), u"额定电流 63A");
    CXmlNodeWrapper parent(a.GetParent());
    EXPECT_EQ(parent.GetName(), u"root");
    CXmlNodeWrapper next(a.GetNext());
    EXPECT_EQ(next.GetName(), u"a2");
    CXmlNodeWrapper previous(a.GetPrevious());
    EXPECT_EQ(previous.GetName(), u"a0");

    // Removed and replaced nodes stay usable by whoever still holds them.
    CXmlNodeWrapper removed(root.RemoveChild(first.GetInterface()));
    EXPECT_EQ(removed.GetName(), u"z");
    EXPECT_EQ(first.GetName(), u"z");
    // The first argument is the child being replaced and the second its replacement: z takes a0's
    // place and a0 loses its parent; the count stays at 7, since z was removed from eight children
    // and then swapped in for a0.
    root.ReplaceChild(beforeA.GetInterface(), removed.GetInterface());
    EXPECT_EQ(beforeA.GetName(), u"a0");
    EXPECT_FALSE(CXmlNodeWrapper(beforeA.GetParent()).IsValid());
    EXPECT_EQ(root.GetChildCount(), 7);

    // The two a elements are the copy at index 0 and a itself; only a carries flag='False', since
    // the copy was made before its attributes were set.
    CXmlNodeListWrapper as(root.SelectAll(u"a"));
    EXPECT_EQ(as.GetCount(), 2);
    CXmlNodeWrapper single(root.SelectSingle(u"//a[@flag='False']"));
    EXPECT_EQ(single.GetText(), u"额定电流 63A");
    EXPECT_EQ(root.SelectSingle(u"nothing"), nullptr);
    // A malformed path and one that yields a number, not nodes, both return null rather than
    // throwing.
    EXPECT_EQ(root.SelectSingle(u"a[[bad"), nullptr);
    EXPECT_EQ(root.SelectAll(u"count(a)"), nullptr);  // a number is not a node list

    // Every node matching the path is detached from root.
    root.RemoveSelected(u"a");
    EXPECT_EQ(root.SelectSingle(u"a"), nullptr);
    EXPECT_EQ(a.GetText(), u"额定电流 63A");  // still held, out of the tree

    // Loading over the document leaves the nodes handed out before valid.
    ASSERT_TRUE(doc.LoadText(u"<other/>"));
    EXPECT_EQ(root.GetName(), u"root");
    EXPECT_EQ(CXmlNodeWrapper(doc.GetRoot()).GetName(), u"other");
}

TEST(XmlWrapperTest, NodeListsBecomeDocumentsAndDocumentsCopy) {
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.LoadText(u"<r><i n='1'>x</i><j/><i n='2'>y</i></r>"));
    CXmlNodeWrapper root(doc.GetRoot());

    CXmlNodeListWrapper none(root.SelectAll(u"missing"));
    ASSERT_TRUE(none.IsValid());
    CXmlDocumentWrapper empty(none.ToDocument());
    EXPECT_EQ(CXmlNodeWrapper(empty.GetRoot()).GetXml(), u"<NodeList/>");

    CXmlNodeListWrapper items(root.SelectAll(u"i"));
    CXmlDocumentWrapper listed(items.ToDocument());
    EXPECT_EQ(CXmlNodeWrapper(listed.GetRoot()).GetXml(), u"<NodeList><i n=\"1\">x</i><i n=\"2\">y</i></NodeList>");
    EXPECT_EQ(root.GetChildCount(), 3);  // the copies left the originals where they were

    // Reset puts the cursor before the first node so the walk starts at the beginning whatever ran
    // before; GetNextNode goes in document order and returns null past the end.
    items.Reset();
    CXmlNodeWrapper firstItem(items.GetNextNode());
    CXmlNodeWrapper secondItem(items.GetNextNode());
    EXPECT_EQ(secondItem.GetAttribute(u"n"), u"2");
    EXPECT_EQ(items.GetNextNode(), nullptr);

    // Copy is deep: a child added to the copy leaves the original's three children as they were.
    CXmlDocumentWrapper copy(doc.Copy());
    CXmlNodeWrapper(copy.GetRoot()).InsertChild(0, u"new");
    EXPECT_EQ(root.GetChildCount(), 3);
    EXPECT_EQ(CXmlNodeWrapper(copy.GetRoot()).GetChildCount(), 4);
}

TEST(XmlWrapperTest, SavedFilesReadBackInAnotherReader) {
    qvtest::TempDir dir;
    // A non-ASCII file name, tag, attribute and text check that both the path and the content
    // survive the save.
    const fs::path file = dir.path() / "设置.xml";
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.LoadText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><配置/>"));
    CXmlNodeWrapper root(doc.GetRoot());
    CXmlNodeWrapper item(root.InsertChild(0, u"项目"));
    item.SetAttribute(u"名称", u"断路器 & <熔断器>");
    item.SetText(u"额定 \"63A\"");
    ASSERT_TRUE(doc.SaveFile(U(file)));

    // The file must be well-formed for xmllint to read it, so the & and < in the value must have
    // been escaped on save; xmllint then prints them unescaped.
    const std::string read = Shell("xmllint --noout --xpath 'string(/*/*[1]/@*[1])' '" + file.string() + "' 2>&1");
    EXPECT_EQ(read, "断路器 & <熔断器>\n");
    EXPECT_EQ(Shell("xmllint --noout --xpath 'string(/*/*[1])' '" + file.string() + "' 2>&1"), "额定 \"63A\"\n");

    CXmlDocumentWrapper again;
    ASSERT_TRUE(again.LoadFile(U(file)));
    // A document loaded from a file reports that path as its URL, which is what an empty-path save
    // writes to.
    EXPECT_EQ(again.GetUrl(), U(file));
    EXPECT_EQ(CXmlNodeWrapper(again.GetRoot()).GetXml(), root.GetXml());
    // An empty path saves to the document's own file.
    CXmlNodeWrapper(again.GetRoot()).InsertChild(1, u"追加");
    ASSERT_TRUE(again.SaveFile(u""));
    EXPECT_NE(Shell("xmllint --noout '" + file.string() + "' 2>&1 && echo ok").find("ok"), std::string::npos);
    EXPECT_NE(qvtest::ReadFile(file).find("追加"), std::string::npos);

    // Nowhere to write: FALSE, and the file that was there is untouched.
    EXPECT_FALSE(doc.SaveFile(U(dir.path() / "missing" / "x.xml")));
    CXmlDocumentWrapper fresh;
    // A document never loaded from a file has no path of its own, so saving with an empty path
    // fails.
    EXPECT_FALSE(fresh.SaveFile(u""));
}

TEST(XmlWrapperTest, ReadsFilesFromElsewhere) {
    qvtest::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* xpath;
        const char16_t* text;
    };
    // The declaration and body are encoded to code page 936 bytes, so the reader must follow the
    // declared encoding to find the text.
    const std::string gbk = qv::Utf16ToBytes(u"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<产品><名称>小型断路器</名称></产品>", 936);
    // The namespace case selects the prefixed a:item as the first element child; CDATA text comes
    // back raw; comments add no text; a UTF-8 byte-order mark before the root is accepted.
    const Case cases[] = {
        {"ns.xml", "<a:root xmlns:a='urn:x' xmlns='urn:d'><a:item>1</a:item><item>2</item></a:root>", u"*[1]", u"1"},
        {"cdata.xml", "<r><![CDATA[<not a tag> & more]]></r>", u".", u"<not a tag> & more"},
        {"comment.xml", "<!-- before --><r><!-- inside -->text</r>", u".", u"text"},
        {"gbk.xml", gbk, u"名称", u"小型断路器"},
        {"bom.xml", "\xEF\xBB\xBF<r>bom</r>", u".", u"bom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::WriteFile(dir.path() / c.name, c.bytes);
        CXmlDocumentWrapper doc;
        ASSERT_TRUE(doc.LoadFile(U(dir.path() / c.name)));
        CXmlNodeWrapper root(doc.GetRoot());
        CXmlNodeWrapper node(root.SelectSingle(c.xpath));
        ASSERT_TRUE(node.IsValid());
        EXPECT_EQ(node.GetText(), c.text);
    }
    CXmlDocumentWrapper ns;
    ASSERT_TRUE(ns.LoadFile(U(dir.path() / "ns.xml")));
    CXmlNodeWrapper nsRoot(ns.GetRoot());
    EXPECT_EQ(nsRoot.GetName(), u"root");  // the base name, without the prefix
    CXmlDocumentWrapper commented;
    ASSERT_TRUE(commented.LoadFile(U(dir.path() / "comment.xml")));
    // The comment inside r is its first child: child nodes include comments, not only elements.
    CXmlNodeWrapper inner(CXmlNodeWrapper(commented.GetRoot()).GetChild(0));
    EXPECT_EQ(inner.GetTypeText(), u"comment");

    // A GBK document saved again keeps its encoding, and its text.
    CXmlDocumentWrapper gbkDoc;
    ASSERT_TRUE(gbkDoc.LoadFile(U(dir.path() / "gbk.xml")));
    ASSERT_TRUE(gbkDoc.SaveFile(U(dir.path() / "gbk2.xml")));
    const std::string saved = qvtest::ReadFile(dir.path() / "gbk2.xml");
    // The saved bytes must carry the GBK declaration and the name in code page 936 bytes, not in
    // UTF-8.
    EXPECT_NE(saved.find("encoding=\"GBK\""), std::string::npos);
    EXPECT_NE(saved.find(qv::Utf16ToBytes(u"小型断路器", 936)), std::string::npos);

    // A document declared in an encoding whose output reads back as nothing (found by the XML
    // fuzz target) is saved in UTF-8: it loads again with all its text.
    qvtest::WriteFile(dir.path() / "utf7.xml", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<r a=\"1\">text &amp; more</r>\n");
    CXmlDocumentWrapper utf7;
    ASSERT_TRUE(utf7.LoadFile(U(dir.path() / "utf7.xml")));
    ASSERT_TRUE(utf7.SaveFile(U(dir.path() / "utf7-saved.xml")));
    CXmlDocumentWrapper reread;
    ASSERT_TRUE(reread.LoadFile(U(dir.path() / "utf7-saved.xml")));
    // The &amp; in the original is read back as a plain &.
    EXPECT_EQ(CXmlNodeWrapper(reread.GetRoot()).GetText(), u"text & more");
}

// The most memory this process has held so far, in KB.
long PeakMemoryKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux and never goes down, so the difference of two readings
    // bounds the growth between them.
    return usage.ru_maxrss;
}

TEST(XmlWrapperTest, RefusesWhatCouldReachOutOrExplode) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.path() / "secret.txt", "SECRET");
    // The entity points at a local file; a parser that resolved it would put SECRET into the
    // document text.
    const std::string external = "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM 'file://" +
                                 (dir.path() / "secret.txt").string() + "'>]><r>&x;</r>";
    // Eleven levels each expand to ten copies of the level below, so &a11; would become 10^11
    // copies of 'lol', about 300 GB.
    std::string laughs = "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY a0 'lol'>";
    for (int i = 1; i < 12; ++i) {
        laughs += "<!ENTITY a" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k) laughs += "&a" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]><r>&a11;</r>";
    // The external DTD sits on loopback port 9, where nothing is expected to answer.
    const std::string network = "<?xml version='1.0'?><!DOCTYPE r SYSTEM 'http://127.0.0.1:9/x.dtd'><r>n</r>";

    // Refused without being expanded: the entities would take gigabytes, the refusal takes none.
    const long peakBefore = PeakMemoryKb();
    for (const std::string& text : {external, laughs}) {
        CXmlDocumentWrapper doc;
        qvtest::WriteFile(dir.path() / "bad.xml", text);
        EXPECT_FALSE(doc.LoadFile(U(dir.path() / "bad.xml")));
        EXPECT_FALSE(doc.LoadText(CString::FromUtf8(text)));
        EXPECT_EQ(doc.GetXml().Find(u"SECRET"), -1);
        EXPECT_FALSE(CXmlNodeWrapper(doc.GetRoot()).IsValid());
    }
    // 64 * 1024 KB is 64 MB, the most the peak may grow across both refusals.
    EXPECT_LT(PeakMemoryKb() - peakBefore, 64 * 1024);

    // An external subset is never fetched; the document itself still reads.
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.LoadText(CString::FromUtf8(network)));
    EXPECT_EQ(CXmlNodeWrapper(doc.GetRoot()).GetText(), u"n");

    // Empty text, an unclosed element, mismatched tags, plain text and a repeated attribute are
    // each not well-formed and must fail.
    for (const char16_t* broken : {u"", u"<a>", u"<a></b>", u"no xml", u"<a x='1' x='2'/>"}) {
        CXmlDocumentWrapper d;
        EXPECT_FALSE(d.LoadText(broken)) << CString(broken).ToUtf8();
    }
    CXmlDocumentWrapper missing;
    EXPECT_FALSE(missing.LoadFile(U(dir.path() / "none.xml")));
}

}  // namespace
