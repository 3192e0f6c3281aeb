// Word's wildcard find: the syntax as the order forms use it, patterns that cannot be read,
// work that stays linear where a backtracking matcher explodes, a search that would run past its
// budget refused with the document left as it was, and finds that stop at tabs, breaks,
// reference marks and pictures.
#include "platform/office/DocumentFile.h"
#include "platform/office/WordWildcards.h"

#include "OfficeTestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using qv::office::WordWildcard;

// The text with every match replaced, as a replace-all does it.
std::u16string ReplaceEvery(const std::u16string& pattern, const std::u16string& text, const std::u16string& with) {
    WordWildcard w;
    std::string error;
    EXPECT_TRUE(w.Compile(pattern, error)) << error;
    std::u16string out;
    std::size_t from = 0;
    std::int64_t budget = 1'000'000;
    WordWildcard::Match m;
    while (w.Find(text, from, m, budget) == WordWildcard::Result::Found) {
        out += text.substr(from, m.start - from) + WordWildcard::Expand(with, text, m);
        from = m.end;
    }
    return out + text.substr(from);
}

TEST(WordWildcard, MatchesAsWordsSyntaxSays) {
    const struct {
        const char16_t *pattern, *text, *with, *expected;
    } cases[] = {
        {u"%a=*%", u"x%a=1%y%a=22%z", u"", u"xyz"},             // * is the shortest run
        {u"%a=?%", u"%a=1%%a=22%", u"", u"%a=22%"},             // ? is one character
        {u"[A-C][0-9]@", u"A12 B7 C D9", u"#", u"# # C D9"},    // @ takes the most
        {u"[!0-9]@", u"ab12cd", u"-", u"-12-"},
        {u"1{2}", u"1111 1", u"x", u"xx 1"},
        {u"1{2,}", u"11111 1", u"x", u"x 1"},
        {u"1{1;2}", u"11111", u"x", u"xxx"},
        {u"(ab){2}c", u"ababcabc", u"x", u"xabc"},
        {u"<ab>", u"ab abc cab ab", u"x", u"x abc cab x"},    // word edges
        {u"(%*=)(*)%", u"%极数=3P%", u"\\2\\1^&", u"3P%极数=%极数=3P%"},
        {u"\\*\\?\\@", u"a*?@b", u"!", u"a!b"},                  // escaped wildcards are themselves
        {u"a.b", u"axb a.b", u"!", u"axb !"},                   // other regex characters are plain
        {u"(a@)@b", u"aaaaab", u"\\1", u"aaaaa"},
        {u"?*", u"abc", u"-", u"---"},                          // no empty match is ever taken
        {u"[a-]", u"x-a", u"!", u"x!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(ReplaceEvery(c.pattern, c.text, c.with)).ToUtf8(), CString(c.expected).ToUtf8()) << CString(c.pattern).ToUtf8();
}

TEST(WordWildcard, PatternsThatCannotBeReadAreRefused) {
    for (const char16_t* bad : {u"[A-", u"[]", u"[z-a]", u"(a", u"a)", u"@a", u"a@@", u"*@", u"<@", u"a{3,1}", u"{2}", u"a{x}",
                                u"a{,2}", u"a{1,2,3}", u"a\\", u"a{1", u"?{1,5000}"}) {
        WordWildcard w;
        std::string error;
        EXPECT_FALSE(w.Compile(bad, error)) << CString(bad).ToUtf8();
        EXPECT_NE(error.find("wildcard pattern cannot be used"), std::string::npos);
    }
}

// The work a search takes, in steps.
std::int64_t WorkOf(const std::u16string& pattern, const std::u16string& text) {
    WordWildcard w;
    std::string error;
    EXPECT_TRUE(w.Compile(pattern, error)) << error;
    std::int64_t budget = INT64_MAX;
    WordWildcard::Match m;
    for (std::size_t from = 0; w.Find(text, from, m, budget) == WordWildcard::Result::Found;) from = m.end;
    return INT64_MAX - budget;
}

TEST(WordWildcard, WorkGrowsWithTheTextNotWithBacktracking) {
    // Patterns that a backtracking matcher takes exponential or quadratic time over.
    for (const char16_t* pattern : {u"(a@)@b", u"*?*?*%", u"%额定电流=*%"}) {
        const std::u16string shortText = u"%额定电流=" + std::u16string(400, u'a');
        const std::u16string longText = u"%额定电流=" + std::u16string(4000, u'a');
        const std::int64_t small = WorkOf(pattern, shortText), large = WorkOf(pattern, longText);
        EXPECT_LT(large, small * 12) << CString(pattern).ToUtf8();
    }
}

TEST(WordWildcard, ASetCostsAStepForEachOfItsEntries) {
    // Every character tried against an 8,000-character set is 8,000 comparisons: over a short
    // text the search runs past a budget that the same search with a one-character set keeps.
    const std::u16string text(200, u'a');
    for (const auto& [entries, result] : {std::pair{8000, WordWildcard::Result::OverBudget}, std::pair{1, WordWildcard::Result::NotFound}}) {
        WordWildcard w;
        std::string error;
        ASSERT_TRUE(w.Compile(u"[" + std::u16string(static_cast<std::size_t>(entries), u'b') + u"]@x", error)) << error;
        std::int64_t budget = 1'000'000;
        WordWildcard::Match m;
        EXPECT_EQ(w.Find(text, 0, m, budget), result) << entries;
    }
}

fs::path OneParagraphDocument(const qvtest::TempDir& dir, std::vector<std::vector<std::string>> paragraphs) {
    const fs::path file = dir / "订货单.docx";
    officetest::WriteDocx(file, paragraphs);
    return file;
}

TEST(WordWildcard, AnOpenPlaceholderOverALongParagraphIsLeftAlone) {
    // Sixty thousand characters after "%额定电流=" and no closing "%": a recursive matcher runs
    // out of stack here.
    qvtest::TempDir dir;
    std::string tail;
    for (int i = 0; i < 60000; ++i) tail += 'x';
    const fs::path file = OneParagraphDocument(dir, {{"%额定电流=" + tail}, {"%额定电流=10A%", "后"}});
    std::string error;
    auto doc = qv::office::Document::Load(file.string(), error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->ReplaceAll(u"%额定电流=*%", u"", {false, true}, error), 1) << error;
    EXPECT_EQ(doc->Text(), u"%额定电流=" + std::u16string(60000, u'x') + u"\n后\n");
}

TEST(WordWildcard, ASearchPastItsBudgetIsRefusedAndChangesNothing) {
    qvtest::TempDir dir;
    // The first paragraph has a match; the second takes the pattern's every count at every
    // place. Nothing may be replaced, not even the first match.
    const fs::path file = OneParagraphDocument(dir, {{"ax"}, {std::string(30000, 'a')}});
    std::string error;
    auto doc = qv::office::Document::Load(file.string(), error);
    ASSERT_TRUE(doc) << error;
    const std::u16string before = doc->Text();
    EXPECT_EQ(doc->ReplaceAll(u"?{1,1900}x", u"", {false, true}, error), -1);
    EXPECT_NE(error.find("more work"), std::string::npos) << error;
    EXPECT_EQ(doc->Text(), before);
}

TEST(WordWildcard, ReplaceAllOverManyMatchesAcrossRuns) {
    qvtest::TempDir dir;
    // Forty thousand matches, many of them across two runs: each run is written once.
    std::vector<std::string> runs;
    for (int i = 0; i < 20000; ++i) runs.push_back("%a%b%");
    const fs::path file = OneParagraphDocument(dir, {runs});
    std::string error;
    auto doc = qv::office::Document::Load(file.string(), error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->ReplaceAll(u"%", u"", {}, error), 60000);
    EXPECT_EQ(doc->Text(), [] {
        std::u16string t;
        for (int i = 0; i < 20000; ++i) t += u"ab";
        return t + u"\n";
    }());
    EXPECT_EQ(doc->ReplaceAll(u"ba", u"-", {}, error), 19999);
    EXPECT_EQ(doc->Text(), u"a" + std::u16string(19999, u'-') + u"b\n");
}

TEST(WordWildcard, AReplacementWithControlCharactersStillSavesADocument) {
    qvtest::TempDir dir;
    const fs::path file = OneParagraphDocument(dir, {{"%型号%"}});
    std::string error;
    auto doc = qv::office::Document::Load(file.string(), error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->ReplaceAll(u"%型号%", u"QV\u0001B1\u000B-63\tA", {}, error), 1);
    ASSERT_TRUE(doc->Save((dir / "out.docx").string(), error)) << error;
    auto back = qv::office::Document::Load((dir / "out.docx").string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Text(), u"QVB1-63\tA\n");
}

TEST(WordWildcard, FindStopsAtTabsBreaksReferenceMarksAndPictures) {
    qvtest::TempDir dir;
    const fs::path file = OneParagraphDocument(
        dir, {{"%极", "<w:tab/>", "数%"},
              {"%极", "<w:footnoteReference w:id=\"1\"/>", "数%"},
              {"%极", "<w:br/>", "数%"},
              {"%附件=", "<w:endnoteReference w:id=\"2\"/>", "OF%"},
              {"%极", "<w:drawing/>", "数%"},
              {"%极", "<w:rPr><w:b/></w:rPr><w:t>数%</w:t>"}});  // run properties are no stop
    std::string error;
    auto doc = qv::office::Document::Load(file.string(), error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->ReplaceAll(u"%极数%", u"3P", {}, error), 1);
    EXPECT_EQ(doc->ReplaceAll(u"%附件=*%", u"", {false, true}, error), 0);
    EXPECT_EQ(doc->ReplaceAll(u"%*%", u"[^&]", {false, true}, error), 0);
    EXPECT_EQ(doc->Text(), u"%极数%\n%极数%\n%极数%\n%附件=OF%\n%极数%\n3P\n");
    ASSERT_TRUE(doc->Save((dir / "out.docx").string(), error)) << error;
    qv::office::Package saved;
    ASSERT_TRUE(qv::office::ReadPackage((dir / "out.docx").string(), saved, error)) << error;
    const std::string xml = saved["word/document.xml"];
    for (const char* kept : {"<w:tab/>", "<w:footnoteReference w:id=\"1\"/>", "<w:endnoteReference w:id=\"2\"/>", "<w:drawing/>"})
        EXPECT_NE(xml.find(kept), std::string::npos) << kept;
}

}  // namespace
