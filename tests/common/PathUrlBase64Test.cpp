/*
 * Exercises the path, URL, code-page and Base64 helpers with fixed inputs and expected outputs.
 * Most helpers return a CString. The escape helpers return a newly allocated char16_t buffer,
 * which Take wraps so that each test frees it after copying. Only the existence test touches the
 * disk, through a temporary folder.
 */
#include "common/Base64.h"
#include "common/PathHelpers.h"
#include "common/UrlHelpers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes ownership of a new[]-allocated buffer. The returned CString is built before the unique_ptr
// frees the buffer on leaving.
CString Take(char16_t* buffer) {
    std::unique_ptr<char16_t[]> owner(buffer);
    return CString(buffer);
}

}  // namespace

TEST(PathPieces, FolderNameAndTitle) {
    // Forward slashes come back as backslashes and a doubled separator collapses. A name without a
    // separator has no folder, and with TRUE a path that does not exist gives "".
    EXPECT_EQ(GetFolderOfPath(u"C:/data/x.txt", FALSE), u"C:\\data\\");
    EXPECT_EQ(GetFolderOfPath(u"C:\\data\\\\x.txt", FALSE), u"C:\\data\\");
    EXPECT_EQ(GetFolderOfPath(u"x.txt", FALSE), u"");
    EXPECT_EQ(GetFolderOfPath(u"C:\\data\\x.txt", TRUE), u"");
    EXPECT_EQ(GetFileNameOfPath(u"C:/data/x.txt", FALSE), u"x.txt");
    EXPECT_EQ(GetFileNameOfPath(u"C:\\data\\", FALSE), u"");
    // Without any separator the result is "", since the name is only taken after a separator.
    EXPECT_EQ(GetFileNameOfPath(u"x.txt", FALSE), u"");
    // Only the last extension is cut, and a name with no extension gives "".
    EXPECT_EQ(GetFileTitleOfPath(u"C:\\data\\x.tar.gz", FALSE), u"x.tar");
    EXPECT_EQ(GetFileTitleOfPath(u"C:\\data\\README", FALSE), u"");
}

TEST(PathPieces, MustExistResolvesCaseAndSeparators) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "Data" / "x.txt", "1");
    const CString native = CString::FromUtf8(dir.path().string());
    CString windows = native + u"\\DATA\\X.TXT";
    EXPECT_EQ(GetFolderOfPath(windows, TRUE), native.str() == u"" ? CString() : [&] {
        CString f = native + u"\\DATA\\";
        f.Replace(u'/', u'\\');
        return f;
    }());
    // The name comes back spelled as passed, though on disk it is "x.txt".
    EXPECT_EQ(GetFileNameOfPath(windows, TRUE), u"X.TXT");
    EXPECT_EQ(GetFileNameOfPath(native + u"/data/missing.txt", TRUE), u"");
}

TEST(PathPieces, ValidPathNames) {
    struct Case { const char16_t* path; BOOL valid; };
    // A doubled backslash is allowed only as the leading UNC prefix, and a colon only after a
    // drive letter. A trailing separator or a bare drive is not a valid name.
    const Case cases[] = {
        {u"", FALSE},           {u"name.txt", TRUE},     {u"C:\\a\\b.txt", TRUE}, {u"\\\\server\\share\\f", TRUE},
        {u"C:\\a\\\\b", FALSE}, {u"a/b", FALSE},         {u"a*b", FALSE},         {u"a?b", FALSE},
        {u"a\"b", FALSE},       {u"a<b", FALSE},         {u"a|b", FALSE},         {u"ab:c", FALSE},
        {u"C:\\a\\", FALSE},    {u"C:", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidPathName(c.path), c.valid) << CString(c.path).ToUtf8();
    EXPECT_TRUE(IsValidPath(u"C:\\x"));
    EXPECT_FALSE(IsValidPath(u""));
    // A 300-character component makes the whole path invalid.
    EXPECT_FALSE(IsValidPath(u"C:\\" + CString(u'a', 300)));
}

TEST(Url, EncodeUtf8AndLowBytes) {
    // Spaces become '+', '+' itself is escaped, and non-ASCII text is percent-encoded as UTF-8
    // bytes.
    EXPECT_EQ(UrlEncode(u"a b+é"), u"a+b%2B%C3%A9");
    EXPECT_EQ(UrlEncode(u"-_.!~*'()"), u"-_.!~*'()");
    EXPECT_EQ(UrlEncode(u"中"), u"%E4%B8%AD");
    EXPECT_EQ(UrlEncode(u"\U0001F600"), u"%ED%A0%BD%ED%B8%80");  // unit by unit
    EXPECT_EQ(UrlEncode(u"a/b?c=1&d"), u"a%2Fb%3Fc%3D1%26d");
    // Unlike UrlEncode, this form escapes '-'.
    EXPECT_EQ(UrlEncodeLowBytes(u"a b-"), u"a+b%2D");
    EXPECT_EQ(UrlEncodeLowBytes(u"\u4E41"), u"\u4E41");  // low byte 0x41 is a letter
}

TEST(Url, EscapesAndHex) {
    EXPECT_EQ(Take(EscapeNonAlnum(u"a b/1")), u"a%20b%2F1");
    // The count 2 limits escaping to the first two characters, "a" and the space.
    EXPECT_EQ(Take(EscapeNonAlnum(u"a b/1", 2)), u"a%20");
    EXPECT_EQ(Take(UnescapePercent(u"a%20b%2f")), u"a b/");
    // Malformed or cut-short percent sequences are copied unchanged.
    EXPECT_EQ(Take(UnescapePercent(u"100%zz%4")), u"100%zz%4");
    EXPECT_EQ(Take(DecodeUnicodeEscapes(u"x\\U+4E2D\\u+6587y\\U+zz")), u"x中文y\\U+zz");
    EXPECT_EQ(HexPairValue(u'4', u'F'), 0x4F);
    EXPECT_EQ(HexPairValue(u'f', u'f'), 0xFF);
    EXPECT_EQ(HexDigitChar(11), u'B');
    CByteArray bytes;
    HexToBytes(u"0aFFb", &bytes);  // lower case counts; odd last digit ignored
    ASSERT_EQ(bytes.GetSize(), 2);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xFF);
}

TEST(Url, ColumnLettersAndCodePages) {
    struct Case { int column; const char16_t* letters; };
    // 27 is "AA" and 702 is "ZZ" (26 × 26 + 26). Both 0 and 703 lie outside 1 to 702 and give "".
    const Case cases[] = {{1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {53, u"BA"}, {702, u"ZZ"}, {0, u""}, {703, u""}};
    for (const Case& c : cases) EXPECT_EQ(ColumnLetters(c.column), c.letters) << c.column;

    EXPECT_EQ(ConvertCodePage("\xD6\xD0", CP_ACP, CP_UTF8), "\xE4\xB8\xAD");
    char16_t* wide = nullptr;
    EXPECT_EQ(AnsiToWide("\xD6\xD0" "a", &wide), 3);
    EXPECT_EQ(Take(wide), u"中a");
    EXPECT_EQ(AnsiToWide(nullptr, &wide), 0);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Three bytes plus the terminator fill the four-byte buffer.
    EXPECT_EQ(WideToAnsiBuffer(u"a中", buffer, 4), 3);
    EXPECT_EQ(std::string(buffer), "a\xD6\xD0");
    EXPECT_EQ(WideToAnsiBuffer(u"a中", buffer, 2), 1);  // never half a character
    EXPECT_EQ(ShiftTextDown(ShiftTextUp(u"abc中")), u"abc中");
    EXPECT_NE(ShiftTextUp(u"abc"), u"abc");
}

TEST(Base64, DecodeAsStoredPasswordsAre) {
    struct Case { const char16_t* text; const char16_t* expected; };
    const Case cases[] = {
        {u"QUJD", u"ABC"}, {u"QQ==", u"A"},   {u"QU JD", u"ABC"}, {u"QQ", u""},
        {u"QUI=", u"AB"},  {u"", u""},        {u"1tA=", u"中"},   {u"QUJD\r\nREVG", u"ABCDEF"},
        {u"QQBC", u"A"},   {u"====", u""},    {u"Q===", u"\x01"},     {u"中文字符", u""},
        // Line breaks anywhere count for nothing, also before the last group.
        {u"QUJD\r\nRA==", u"ABCD"}, {u"QUJD\nREU=\r\n", u"ABCDE"}, {u"\r\nQ\rQ\n=\t=", u"A"},
    };
    for (const Case& c : cases) EXPECT_EQ(Base64Decode(c.text), c.expected) << CString(c.text).ToUtf8();
    EXPECT_EQ(Base64Decode(nullptr), u"");
}

TEST(Base64, EncodeRoundTripsAndBreaksLines) {
    EXPECT_EQ(Base64Encode(u"ABC"), u"QUJD");
    EXPECT_EQ(Base64Encode(u"A"), u"QQ==");
    EXPECT_EQ(Base64Encode(u"中"), u"1tA=");
    const CString longText(u'x', 100);
    const CString encoded = Base64Encode(longText);
    // The first line break comes after 76 characters of output.
    EXPECT_EQ(encoded.Find(u"\r\n"), 76);
    EXPECT_EQ(Base64Decode(encoded), longText);
    // Every length survives the round trip, line breaks and all.
    for (int n = 1; n <= 200; ++n) {
        const CString ascii(u'a', n);
        EXPECT_EQ(Base64Decode(Base64Encode(ascii)), ascii) << n;
        const CString chinese(u'中', n);
        EXPECT_EQ(Base64Decode(Base64Encode(chinese)), chinese) << n;
    }
}
