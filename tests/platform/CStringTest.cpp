/*
 * Exercises CString, a UTF-16 string class, on out-of-range positions and counts that clamp
 * instead of failing, searching, replacing, trimming (including the ideographic space U+3000),
 * case folding that covers accented Latin letters but leaves Chinese unchanged, in-place editing,
 * tokenizing, raw buffer access, and GBK and UTF-8 conversion. Each test builds its own strings,
 * so no state is shared.
 */
#include "platform/base/CString.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(CString, MidLeftRightClampLikeTheFramework) {
    CString s(u"中文abc");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.Mid(2), u"abc");
    // A negative start counts as 0, so two characters from the front come back.
    EXPECT_EQ(s.Mid(-3, 2), u"中文");
    EXPECT_EQ(s.Mid(4, 99), u"c");
    EXPECT_EQ(s.Mid(9), u"");
    // A negative count yields an empty string rather than failing.
    EXPECT_EQ(s.Mid(1, -1), u"");
    EXPECT_EQ(s.Left(-1), u"");
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(2), u"bc");
    EXPECT_EQ(s.Right(0), u"");
}

TEST(CString, FindReplaceTrimAndCase) {
    CString s(u"  a,b,,C  ");
    EXPECT_EQ(s.Find(u','), 3);
    EXPECT_EQ(s.Find(u",,"), 5);
    EXPECT_EQ(s.Find(u',', 4), 5);
    EXPECT_EQ(s.Find(u',', 40), -1);
    EXPECT_EQ(s.ReverseFind(u','), 6);
    EXPECT_EQ(s.FindOneOf(u"bC"), 4);
    s.Trim();
    EXPECT_EQ(s, u"a,b,,C");
    // The return value is the number of replacements, here three commas each becoming ";;".
    EXPECT_EQ(s.Replace(u",", u";;"), 3);
    EXPECT_EQ(s, u"a;;b;;;;C");
    // An empty search string replaces nothing and returns 0.
    EXPECT_EQ(s.Replace(u"", u"x"), 0);
    // All six semicolons go, leaving "abC".
    EXPECT_EQ(s.Remove(u';'), 6);
    s.MakeUpper();
    EXPECT_EQ(s, u"ABC");
    EXPECT_EQ(CString(u"ÀBC").MakeLower(), u"àbc");
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABD"), -1);
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"AB"), 1);
    EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABC"), 0);
    EXPECT_EQ(CString(u"b").Compare(u"a"), 1);
    CString full(u"\u3000全角\u3000");
    EXPECT_EQ(full.Trim(), u"全角");
    EXPECT_EQ(CString(u"xxaxx").Trim(u'x'), u"a");
    EXPECT_EQ(CString(u"-+a+-").TrimLeft(u"+-"), u"a+-");
}

TEST(CString, InsertDeleteAndTokenize) {
    CString s(u"ac");
    s.Insert(1, u'b');
    s.Insert(99, u"d");
    EXPECT_EQ(s, u"abcd");
    s.Delete(1, 2);
    EXPECT_EQ(s, u"ad");
    s.Delete(5);
    EXPECT_EQ(s, u"ad");

    CString list(u";a;;b;");
    int pos = 0;
    // Empty tokens between adjacent delimiters are skipped, and once the text is exhausted an
    // empty token is returned with pos set to -1.
    EXPECT_EQ(list.Tokenize(u";", pos), u"a");
    EXPECT_EQ(list.Tokenize(u";", pos), u"b");
    EXPECT_EQ(list.Tokenize(u";", pos), u"");
    EXPECT_EQ(pos, -1);
}

TEST(CString, BufferRoundTrip) {
    CString s;
    char16_t* p = s.GetBuffer(10);
    p[0] = u'h';
    p[1] = u'i';
    p[2] = 0;
    // With no length given, the length runs to the first null written, giving "hi".
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"hi");
    p = s.GetBufferSetLength(1);
    s.ReleaseBuffer(1);
    EXPECT_EQ(s, u"h");
}

TEST(CString, NarrowTextIsGbk) {
    // "中" in GBK is D6 D0.
    CString s("\xD6\xD0" "A");
    EXPECT_EQ(s, u"中A");
    EXPECT_EQ(s.ToAnsi(), "\xD6\xD0" "A");
    EXPECT_EQ(CString::FromUtf8("中文").ToUtf8(), "中文");
}

// The path, ini and number helpers lean on these.
TEST(CString, TruncateTrimRunsAndCaseFoldOfNames) {
    CString s(u"2.500000");
    s.TrimRight(u'0');
    EXPECT_EQ(s, u"2.5");
    CString zero(u"0.000000");
    zero.TrimRight(u'0');
    // Trimming zeros first leaves "0.", then trimming the dot leaves "0".
    zero.TrimRight(u'.');
    EXPECT_EQ(zero, u"0");
    CString t(u"abc");
    t.Truncate(5);
    EXPECT_EQ(t, u"abc");
    t.Truncate(1);
    EXPECT_EQ(t, u"a");
    CString p(u"C:/a/b");
    EXPECT_EQ(p.Replace(u'/', u'\\'), 2);
    EXPECT_EQ(p, u"C:\\a\\b");
    EXPECT_EQ(CString(u"Ärger.INI").CompareNoCase(u"ärger.ini"), 0);
    EXPECT_EQ(CString(u"图片").CompareNoCase(u"图片"), 0);
    CString u(u"/work/x/图片/");
    EXPECT_EQ(u.MakeUpper(), u"/WORK/X/图片/");
    EXPECT_EQ(CString(u"abc").Find(u"c", 5), -1);
}
