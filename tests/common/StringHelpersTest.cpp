/*
 * Tests the string helpers: splitting, array search and editing, natural comparison and sorting,
 * number tokens, case-blind replacement, stripping of repeats and wildcard matching.
 * CompareNatural is checked three ways: against listed expectations, for antisymmetry over a mixed
 * set, and against qvtest::ReferenceNatural. That last check runs over every pair built from
 * corner pieces and over tens of thousands of generated pairs. The sorting tests then depend on
 * that comparison to put the greatest value first.
 */
#include "common/StringHelpers.h"
#include "tests/support/NaturalReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies an array into a vector so gtest can compare and print the whole contents.
std::vector<CString> Items(const CStringArray& a) { return std::vector<CString>(a.begin(), a.end()); }

}  // namespace

TEST(SplitString, KeepsInnerEmptyPartsAndDropsATrailingOne) {
    struct Case { const char16_t* text; const char16_t* sep; std::vector<CString> parts; };
    // A single trailing empty part is dropped, while leading and inner empty parts stay. Empty
    // text yields one empty part, an empty separator leaves the text whole, and separators may be
    // longer than one character.
    const Case cases[] = {
        {u"a,,b,", u",", {u"a", u"", u"b"}},
        {u",a", u",", {u"", u"a"}},
        {u"", u",", {u""}},
        {u"a|b|", u"|", {u"a", u"b"}},
        {u"abc", u"|", {u"abc"}},
        {u"abc", u"", {u"abc"}},
        {u"1<>2<>3", u"<>", {u"1", u"2", u"3"}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        EXPECT_EQ(SplitString(&out, c.text, c.sep), static_cast<int>(c.parts.size())) << CString(c.text).ToUtf8();
        EXPECT_EQ(Items(out), c.parts) << CString(c.text).ToUtf8();
    }
    CStringArray out{u"old"};
    // The return is the array's size afterwards: "old" plus "x" and "y".
    EXPECT_EQ(SplitString(&out, u"x;y", u";"), 3);  // appends, never empties
}

TEST(SplitString, ListFormSkipsRunsOfSeparators) {
    CStringList list;
    // Runs of separators count as one, but a leading separator still gives an empty first item, so
    // the result is "", "a" and "b".
    EXPECT_EQ(SplitStringToList(&list, u",a,,,b,", u","), 3);
    std::vector<CString> got;
    for (POSITION p = list.GetHeadPosition(); p;) got.push_back(list.GetNext(p));
    EXPECT_EQ(got, (std::vector<CString>{u"", u"a", u"b"}));
    CStringList ci;
    // The separator matches regardless of case, so "Xx" is one run and the parts are "a" and "b".
    SplitStringToList(&ci, u"aXxb", u"x");
    EXPECT_EQ(ci.GetCount(), 2);
    CStringArray chars;
    EXPECT_EQ(SplitChars(&chars, u"中a"), 2);
    EXPECT_EQ(chars[0], u"中");
}

TEST(StringArrays, FindRemoveReplaceWithAndWithoutCase) {
    CStringArray a{u"Name", u"id", u"NAME", u"x", u"name"};
    // With FALSE, case is ignored and the first match at index 0 wins. TRUE requires exact case
    // and finds index 4.
    EXPECT_EQ(FindStringInArray(a, u"name", FALSE), 0);
    EXPECT_EQ(FindStringInArray(a, u"name", TRUE), 4);
    EXPECT_EQ(FindStringInArray(a, u"none", FALSE), -1);
    EXPECT_EQ(FindStringInArray(&a, u"ID", FALSE), 1);

    CStringArray d = a;
    // Case-blind removal keeps the first item of each group and returns the count left.
    EXPECT_EQ(RemoveDuplicateStrings(&d, FALSE), 3);
    EXPECT_EQ(Items(d), (std::vector<CString>{u"Name", u"id", u"x"}));
    d = a;
    // With exact case all five items differ, so nothing is removed.
    EXPECT_EQ(RemoveDuplicateStrings(&d, TRUE), 5);

    CStringArray r = a;
    // Every case-blind match is removed, not just the first.
    RemoveString(&r, u"name", FALSE);
    EXPECT_EQ(Items(r), (std::vector<CString>{u"id", u"x"}));
    r = a;
    // Removing "x" and "id" leaves three of the five items, and "zz" is absent so it changes
    // nothing.
    EXPECT_EQ(RemoveStringsInArray(&r, CStringArray{u"x", u"id", u"zz"}, TRUE), 3);
    EXPECT_EQ(r.GetSize(), 3);

    CStringArray p = a;
    // Returns how many items were replaced: the three spellings of "name".
    EXPECT_EQ(ReplaceInArray(&p, u"NAME", u"N", FALSE), 3);
    EXPECT_EQ(Items(p), (std::vector<CString>{u"N", u"id", u"N", u"x", u"N"}));
}

TEST(CompareNatural, ListedOrders) {
    struct Case { const char16_t* a; const char16_t* b; BOOL exact; int expected; };
    // Numbers compare by value, so "file2" comes before "file10" and "v1.5a" after "v1.25a". A
    // digit ranks above a letter, a minus sign makes a number negative, and equal values with
    // longer text ("2.0", "01") come after the shorter. Exact mode ranks upper case below lower.
    const Case cases[] = {
        {u"file2", u"file10", FALSE, -1},
        {u"B", u"a", FALSE, 1},
        {u"abc", u"abd", FALSE, -1},
        {u"ab", u"abc", FALSE, -1},
        {u"", u"x", FALSE, -1},
        {u"x", u"", FALSE, 1},
        {u"1", u"a", FALSE, 1},
        {u"2.0", u"2", FALSE, 1},
        // Mended: the reverse of the line above must be its opposite, or sorting breaks.
        {u"2", u"2.0", FALSE, -1},
        {u"01", u"1", FALSE, 1},
        {u"1", u"01", FALSE, -1},
        {u"ABC", u"abc", FALSE, 0},
        {u"ABC", u"abc", TRUE, -1},
        {u"a", u"a1", FALSE, -1},
        {u"a1b", u"a1", FALSE, 1},
        {u"-5", u"3", FALSE, -1},
        {u"x-2", u"x-10", FALSE, -1},
        {u"v1.5a", u"v1.25a", FALSE, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNatural(c.a, c.b, c.exact), c.expected)
            << CString(c.a).ToUtf8() << " vs " << CString(c.b).ToUtf8();
    }
}

TEST(CompareNatural, IsAntisymmetricOverAMixedSet) {
    const std::vector<CString> items = {u"", u"2", u"2.0", u"02", u"10", u"a", u"A1", u"a01", u"a1b", u"-3",
                                        u"1.5", u"b", u"B2", u"x-1", u"中文", u"1a", u"a1", u"1.", u"-"};
    // All 361 ordered pairs of the 19 items are checked, each against its reverse.
    for (const CString& a : items)
        for (const CString& b : items)
            EXPECT_EQ(CompareNatural(a, b, FALSE), -CompareNatural(b, a, FALSE)) << a.ToUtf8() << " / " << b.ToUtf8();
}

TEST(CompareNatural, AgreesWithItsTokensOverCornerCases) {
    const std::vector<CString> parts = {u"", u"a", u"B", u"b", u"-", u".", u" ", u"-.", u"1", u"01", u"2.0", u"2.",
                                        u"0.0000005", u"-3", u"é", u"É", u"中", u"x-", u" 7 ", u"1.2.3", u"99999999999999999999"};
    std::vector<CString> texts;
    // Every piece followed by every piece, with and without a trailing "1", gives 882 texts. Each
    // mode then compares all 777,924 ordered pairs and stops at the first disagreement.
    for (const CString& p : parts)
        for (const CString& q : parts)
            for (const CString& r : {CString(), CString(u"1")}) texts.push_back(p + q + r);
    for (const BOOL exact : {FALSE, TRUE})
        for (const CString& a : texts)
            for (const CString& b : texts)
                ASSERT_EQ(CompareNatural(a, b, exact), qvtest::ReferenceNatural(a, b, exact))
                    << a.ToUtf8() << " / " << b.ToUtf8() << " exact " << exact;
}

// Generated pairs, many of them sharing a long start (where a compare may skip ahead) and then
// differing by one character, one inserted or one cut: digits next to points, minus signs and
// blanks, letters in either case (Latin-1 and full-width too), numbers past 15 digits (beyond
// what a double holds exactly) and past a hundred characters, values a millionth apart.
TEST(CompareNatural, AgreesWithItsTokensOverGeneratedPairs) {
    // Dots, minus signs and blanks appear twice in the alphabet, so they are drawn twice as often
    // as other characters.
    const std::u16string alphabet = u"0123456789..--  aAbBzZ\u00e9\u00c9\u00ff\u00f7\uff41\uff21\u4e2d\u0131_";
    // A fixed seed makes every run generate the same pairs.
    std::mt19937 rng(20261215);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    auto randomText = [&](size_t maxLength) {
        std::u16string s;
        const size_t n = pick(maxLength + 1);
        for (size_t i = 0; i < n; ++i) s += alphabet[pick(alphabet.size())];
        return s;
    };
    const std::u16string starts[] = {u"", u"Relay ", u"relay 12", u"\u4ea7\u54c1 4711", u"x-", u"-", u"1.5", u" 7", u"v1.25a",
                                     u"0.0000005", u"5.0000001", u"123456789012345", u"9007199254740993", u"12345678901234567", u"1234567890123456789",
                                     u"-.", u"a b"};
    for (int round = 0; round < 60000; ++round) {
        // Every fourth round allows a tail of up to 160 characters, and the other rounds up to 8.
        std::u16string a = starts[pick(std::size(starts))] + randomText(round % 4 == 0 ? 160 : 8);
        std::u16string b = a;
        // The five branches replace b entirely, change one character, insert one, delete one, or
        // cut b and append a new tail.
        switch (pick(5)) {
        case 0: b = randomText(12); break;
        case 1: if (!b.empty()) b[pick(b.size())] = alphabet[pick(alphabet.size())]; break;
        case 2: b.insert(pick(b.size() + 1), 1, alphabet[pick(alphabet.size())]); break;
        case 3: if (!b.empty()) b.erase(pick(b.size()), 1); break;
        default: b = b.substr(0, pick(b.size() + 1)) + randomText(6); break;
        }
        for (const BOOL exact : {FALSE, TRUE}) {
            const CString x(a), y(b);
            ASSERT_EQ(CompareNatural(x, y, exact), qvtest::ReferenceNatural(x, y, exact)) << x.ToUtf8() << " / " << y.ToUtf8() << " exact " << exact;
            // Both argument orders are checked so that an error on one side only is caught.
            ASSERT_EQ(CompareNatural(y, x, exact), qvtest::ReferenceNatural(y, x, exact)) << y.ToUtf8() << " / " << x.ToUtf8() << " exact " << exact;
        }
    }
}

// Numbers 8e-7 apart: each equals its neighbours but not the ones beyond, so no order holds all
// of them. The sort must still end with every value in it, and whole steps still order.
TEST(CompareNatural, SortOfValuesAMillionthApartEndsWithEveryValue) {
    CStringArray values;
    for (int i = 0; i < 2000; ++i) {
        CString v;
        // 7919 and 2000 share no factor, so i * 7919 % 2000 visits each step from 0 to 1999 once,
        // in scrambled order. For i = 1 that is step 1919, giving 5 + 0.0015352, or "5.0015352".
        v.Format(u"%.7f", 5 + (i * 7919 % 2000) * 8e-7);
        values.Add(v);
    }
    values.Add(u"7");
    values.Add(u"3");
    CStringArray sorted = values;
    SortStringsNatural(&sorted);
    ASSERT_EQ(sorted.GetSize(), values.GetSize());
    // The greatest value comes first: "7" leads and "3" ends the array, each a whole step away
    // from the 5.x block.
    EXPECT_EQ(sorted[0], u"7");
    EXPECT_EQ(sorted[sorted.GetSize() - 1], u"3");
    std::vector<std::u16string> a, b;
    for (int i = 0; i < values.GetSize(); ++i) {
        a.push_back(values[i].str());
        b.push_back(sorted[i].str());
    }
    // Sorting both copies by plain text compares them as multisets, showing no value was lost or
    // duplicated.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST(CompareNatural, SortGreatestFirst) {
    CStringArray a{u"file2", u"File10", u"file1", u"2", u"abc"};
    SortStringsNatural(&a);
    // Numbers rank above letters, so "2" comes first. The file names follow in descending order of
    // their numbers, ignoring case.
    EXPECT_EQ(Items(a), (std::vector<CString>{u"2", u"File10", u"file2", u"file1", u"abc"}));
}

TEST(NumberStrings, IsNumberAndTokens) {
    struct Case { const char16_t* text; BOOL number; };
    // Surrounding blanks are ignored and a trailing point is allowed. A number must start with a
    // digit or a minus sign, and "-" alone does not count while "-." does.
    const Case cases[] = {{u"12", TRUE}, {u"-3.5", TRUE}, {u"1.", TRUE}, {u"-.", TRUE}, {u" 7 ", TRUE},
                          {u"1.2.3", FALSE}, {u"1a", FALSE}, {u".5", FALSE}, {u"-", FALSE}, {u"", FALSE}};
    for (const Case& c : cases) EXPECT_EQ(IsNumberString(c.text), c.number) << CString(c.text).ToUtf8();

    CString t(u"ab12.5cd-3x");
    std::vector<CString> tokens;
    while (!t.IsEmpty()) tokens.push_back(TakeNumberOrTextRun(t));
    // A minus sign joins a number only at the start of a run. After letters it stays with the
    // text, as in "cd-".
    EXPECT_EQ(tokens, (std::vector<CString>{u"ab", u"12.5", u"cd-", u"3", u"x"}));
    CString neg(u"-7kg");
    EXPECT_EQ(TakeNumberOrTextRun(neg), u"-7");
    CString odd(u"-.a1");
    // "-." with no digit after it counts as text, so the run continues up to the digit and leaves
    // "1".
    EXPECT_EQ(TakeNumberOrTextRun(odd), u"-.a");
    EXPECT_EQ(odd, u"1");
}

TEST(NumberStrings, FormatIncrementParse) {
    const struct {
        double value;
        const char16_t* expected;
    } formats[] = {{2.5, u"2.5"}, {3.0, u"3"}, {0.0, u"0"}, {100.0, u"100"}};
    // Trailing zeros and a bare decimal point are trimmed.
    for (const auto& c : formats) EXPECT_EQ(FormatDoubleTrimmed(c.value), c.expected) << c.value;

    const struct {
        const char16_t* text;
        double step;
        BOOL keepWidth;
        const char16_t* expected;
    } increments[] = {
        {u"A-009", 1, TRUE, u"A-010"}, {u"A-009", 1, FALSE, u"A-10"}, {u"x1y2z", 0.5, FALSE, u"x1y2.5z"},
        {u"99", 1, TRUE, u"100"},      {u"none", 1, TRUE, u"none"},
    };
    for (const auto& c : increments)
        EXPECT_EQ(IncrementLastNumber(c.text, c.step, c.keepWidth), c.expected) << CString(c.text).ToUtf8();

    // Every character is a decimal place, a non-digit a zero; a long text wraps modulo 2^32 (the
    // sanitizer build shows it never overflows a signed number on the way).
    const struct {
        const char16_t* text;
        int expected;
    } parses[] = {
        {u"1a2", 102}, {u"42", 42}, {nullptr, 0}, {u"4294967297", 1}, {u"99999999999999999999999999", -469762049},
    };
    for (const auto& c : parses) EXPECT_EQ(ParseDigits(c.text), c.expected) << (c.text ? CString(c.text).ToUtf8() : "null");
}

TEST(Replace, NoCaseKeepsTheRestAndNeverLoops) {
    EXPECT_EQ(ReplaceNoCase(u"Hello <%NAME%>", u"<%name%>", u"Bob"), u"Hello Bob");
    // Each "a" is replaced once and the inserted text is not searched again, so three matches give
    // six letters.
    EXPECT_EQ(ReplaceNoCase(u"aAa", u"a", u"aa"), u"aaaaaa");
    EXPECT_EQ(ReplaceNoCase(u"Line1\r\nLine2", u"\r\n", u"$"), u"Line1$Line2");
    // An empty search text returns the input unchanged.
    EXPECT_EQ(ReplaceNoCase(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(ReplaceNoCase(u"XyXY", u"xy", u"Q"), u"QQ");
    // Texts holding NUL characters are matched over their whole length.
    const CString withNul(std::u16string(u"x\0yX\0Y", 6));
    EXPECT_EQ(ReplaceNoCase(withNul, CString(std::u16string(u"\0y", 2)), u"-"), u"x-X-");
    EXPECT_EQ(ReplaceNoCase(u"abc", CString(std::u16string(u"\0", 1)), u"zz"), u"abc");
    // Each of the two NULs becomes two, so six characters become eight.
    EXPECT_EQ(ReplaceNoCase(withNul, CString(std::u16string(u"\0", 1)), CString(std::u16string(u"\0\0", 2))).GetLength(), 8);
}

TEST(Strip, LeadingAndTrailingRepetitions) {
    struct Case { const char16_t* text; const char16_t* part; BOOL ignoreCase; bool trailing; const char16_t* expected; };
    const Case cases[] = {
        {u"a//", u"/", FALSE, true, u"a"},
        {u"a/", u"//", FALSE, true, u"a/"},
        {u"xXxa", u"x", TRUE, false, u"a"},
        {u"xXxa", u"x", FALSE, false, u"Xxa"},
        {u"abab", u"ab", FALSE, true, u""},
        {u"abc", u"", FALSE, true, u"abc"},
    };
    for (const Case& c : cases) {
        CString t = c.text;
        if (c.trailing) StripTrailing(t, c.part, c.ignoreCase);
        else StripLeading(t, c.part, c.ignoreCase);
        EXPECT_EQ(t, c.expected) << CString(c.text).ToUtf8();
    }
    EXPECT_EQ(LeftChars(u"abc", 5), u"abc");
    EXPECT_EQ(LeftChars(u"abc", 2), u"ab");
    EXPECT_EQ(RightChars(u"abc", 2), u"bc");
    EXPECT_EQ(RightChars(u"abc", 0), u"");
    // A count of zero or below gives an empty string, and a count past the length returns the
    // whole text.
    EXPECT_EQ(RightChars(u"abc", -1), u"");
    EXPECT_TRUE(HasNonAscii(u"a中"));
    EXPECT_FALSE(HasNonAscii(u"abc~"));
    EXPECT_EQ(ReturnNotFound(u"x"), -1);
}

TEST(Wildcards, PatternsListsAndInversion) {
    struct Case { const char16_t* patterns; const char16_t* text; BOOL ignoreCase; BOOL match; };
    const Case cases[] = {
        {u"*.dwg", u"plan.dwg", FALSE, TRUE},
        {u"*.dwg", u"plan.DWG", FALSE, FALSE},
        {u"*.dwg", u"plan.DWG", TRUE, TRUE},
        {u"*.txt,*.dwg", u"a.dwg", FALSE, TRUE},
        {u"a?c", u"abc", FALSE, TRUE},
        {u"a?c", u"ac", FALSE, FALSE},
        {u"##-@", u"12-x", FALSE, TRUE},
        {u"##-@", u"1x-x", FALSE, FALSE},
        {u"a.b", u"a-b", FALSE, TRUE},
        {u"a.b", u"a1b", FALSE, FALSE},
        {u"[a-c]x", u"bx", FALSE, TRUE},
        {u"[c-a]x", u"bx", FALSE, TRUE},
        {u"[~a-c]x", u"bx", FALSE, FALSE},
        {u"[~a-c]x", u"dx", FALSE, TRUE},
        {u"`*", u"*", FALSE, TRUE},
        {u"`*", u"a", FALSE, FALSE},
        {u"a`,b", u"a,b", FALSE, TRUE},
        {u"~*.bak", u"x.dwg", FALSE, TRUE},
        {u"~*.bak", u"x.bak", FALSE, FALSE},
        {u"**", u"", FALSE, TRUE},
        {u"?", u"", FALSE, FALSE},
        {u"*a*a*a*a*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", FALSE, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcardList(c.patterns, c.text, c.ignoreCase), c.match)
            << CString(c.patterns).ToUtf8() << " ~ " << CString(c.text).ToUtf8();
}

TEST(Wildcards, CommaTokenizerContinues) {
    // Like strtok, a null argument continues from the previous text. An escaped comma stays in its
    // token together with the backtick, and adjacent commas give an empty token.
    const char16_t* t = NextCommaToken(u"a,b`,c,,d");
    std::vector<CString> got;
    while (t) {
        got.push_back(t);
        t = NextCommaToken(nullptr);
    }
    EXPECT_EQ(got, (std::vector<CString>{u"a", u"b`,c", u"", u"d"}));
}
