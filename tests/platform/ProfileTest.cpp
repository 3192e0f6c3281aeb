/*
 * Tests the private-profile calls against real files in temporary folders: each test writes a
 * settings file, reads it back through the Get and GetPrivateProfile* calls, and writes through
 * WritePrivateProfileStringW. After a write, it compares the bytes on disk. Get and List turn the
 * calls' buffers into strings and lists that tests compare directly, and kSample is shared text
 * that mixes comments, blanks, quotes, Chinese text and CR LF ends. Encoding tests round-trip
 * kSample through EncodeText and DecodeText. The SettingsFileWrites counter shows whether a call
 * actually wrote the file.
 */
#include "platform/base/CodePage.h"
#include "platform/sys/FileStore.h"
#include "platform/sys/Profile.h"
#include "platform/sys/TextEncoding.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pairs a trace label with the encoding kSample is stored in, so a failure names the encoding it
// happened in.
struct EncodingCase {
    const char* name;
    qv::TextEncoding encoding;
};

const EncodingCase kEncodings[] = {
    {"utf16le-bom", qv::TextEncoding::Utf16Le},
    {"utf8-bom", qv::TextEncoding::Utf8Bom},
    {"utf8", qv::TextEncoding::Utf8},
    {"gbk", qv::TextEncoding::Gbk},
};

CString Path(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// The '#' fill makes any character the call did not write show up in the returned string instead
// of reading as empty. The extra element beyond size is outside what the call may touch.
CString Get(const CString& file, const char16_t* section, const char16_t* key, const char16_t* def = u"", DWORD size = 26000) {
    std::vector<char16_t> buffer(size + 1, u'#');
    GetPrivateProfileStringW(section, key, def, buffer.data(), size, file);
    return CString(buffer.data());
}

// Walks a double-NUL list: each step skips an item and its NUL, and the loop stops at the empty
// item the final NUL makes. For example, "REGPROV\0common\0\0" gives two items.
std::vector<CString> List(const char16_t* buffer) {
    std::vector<CString> items;
    for (const char16_t* p = buffer; *p; p += CString(p).GetLength() + 1) items.push_back(p);
    return items;
}

// Values here carry blanks around '=', double and single quotes, and an empty value, which reads
// must trim and unquote; the comment and blank lines must survive rewrites.
const char kSample[] =
    "; 注释\r\n"
    "[REGPROV]\r\n"
    "appName = 选型软件 \r\n"
    "Version=2.5\r\n"
    "country=\"cn\"\r\n"
    "language='中文'\r\n"
    "Empty=\r\n"
    "\r\n"
    "[common]\r\n"
    "DbConnect=<%InstallPath%>DATA\\<%Country%>.mdb\r\n"
    "  LeftTree =  1  \r\n";

}  // namespace

TEST(Profile, ReadsEveryEncodingAndRewritesInIt) {
    for (const EncodingCase& e : kEncodings) {
        SCOPED_TRACE(e.name);
        qvtest::TempDir dir;
        const auto path = dir / "Start.ini";
        // kSample is UTF-8 source text, converted to UTF-16 and then stored in the case's
        // encoding.
        qvtest::WriteFile(path, qv::EncodeText(qv::Utf8ToUtf16(kSample), e.encoding));
        const CString file = Path(path);

        // Section and key names match without regard to case.
        EXPECT_EQ(Get(file, u"regprov", u"APPNAME"), u"选型软件");
        EXPECT_EQ(Get(file, u"REGPROV", u"version"), u"2.5");
        EXPECT_EQ(Get(file, u"REGPROV", u"country"), u"cn");
        EXPECT_EQ(Get(file, u"REGPROV", u"language"), u"中文");
        // An empty value is still a value, so the default is not used; a missing key gives the
        // default with its trailing blanks trimmed, "dflt  " becoming "dflt".
        EXPECT_EQ(Get(file, u"REGPROV", u"Empty", u"dflt"), u"");
        EXPECT_EQ(Get(file, u"REGPROV", u"missing", u"dflt  "), u"dflt");
        EXPECT_EQ(Get(file, u"common", u"DbConnect"), u"<%InstallPath%>DATA\\<%Country%>.mdb");
        // "  1  " reads as 1 despite the blanks around it.
        EXPECT_EQ(GetPrivateProfileIntW(u"common", u"LeftTree", 7, file), 1u);

        EXPECT_TRUE(WritePrivateProfileStringW(u"common", u"UserID", u"用户1", file));
        EXPECT_TRUE(WritePrivateProfileStringW(u"REGPROV", u"version", u"3.0", file));
        EXPECT_TRUE(WritePrivateProfileStringW(u"新节", u"键", u"值", file));

        const std::string bytes = qvtest::ReadFile(path);
        // DecodeText reports the encoding it detected; rewriting must keep the file in the
        // encoding it came in.
        qv::TextEncoding again;
        const CString text(qv::DecodeText(bytes, &again));
        EXPECT_EQ(again, e.encoding);
        EXPECT_GE(text.Find(u"UserID=用户1"), 0);
        EXPECT_GE(text.Find(u"; 注释"), 0);
        // No "2.5" left means the version line was replaced, not added beside the new one.
        EXPECT_LT(text.Find(u"2.5"), 0);
        EXPECT_EQ(Get(file, u"common", u"userid"), u"用户1");
        EXPECT_EQ(Get(file, u"新节", u"键"), u"值");
        EXPECT_EQ(Get(file, u"REGPROV", u"Version"), u"3.0");
        EXPECT_EQ(Get(file, u"REGPROV", u"appName"), u"选型软件");
        // The new key lands inside its section, before the next header.
        EXPECT_LT(text.Find(u"UserID"), text.Find(u"[新节]"));
        EXPECT_GT(text.Find(u"UserID"), text.Find(u"[common]"));
    }
}

TEST(Profile, ListsWithDoubleNulAndBufferRules) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "a.ini", kSample);
    const CString file = Path(dir / "a.ini");
    char16_t buffer[200];
    DWORD n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, 200, file);
    EXPECT_EQ(List(buffer), (std::vector<CString>{u"REGPROV", u"common"}));
    // 7 characters of REGPROV, a NUL, 6 of common and a NUL make 15.
    EXPECT_EQ(n, 15u);  // "REGPROV\0common\0", the final NUL not counted
    n = GetPrivateProfileStringW(u"common", nullptr, nullptr, buffer, 200, file);
    EXPECT_EQ(List(buffer), (std::vector<CString>{u"DbConnect", u"LeftTree"}));
    // With room for 6, the list is cut to "REGP" plus two NULs, and the count is 4, size minus 2.
    n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, 6, file);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(CString(buffer), u"REGP");
    EXPECT_EQ(buffer[5], 0);
    n = GetPrivateProfileSectionNamesW(buffer, 200, file);
    EXPECT_EQ(n, 15u);
    n = GetPrivateProfileSectionW(u"COMMON", buffer, 200, file);
    EXPECT_EQ(List(buffer), (std::vector<CString>{u"DbConnect=<%InstallPath%>DATA\\<%Country%>.mdb", u"LeftTree=1"}));
    n = GetPrivateProfileStringW(u"none", nullptr, nullptr, buffer, 200, file);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buffer[0], 0);

    // A value cut to the buffer: size - 1 characters and the count of them.
    n = GetPrivateProfileStringW(u"REGPROV", u"appName", u"", buffer, 3, file);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(CString(buffer), u"选型");
    // A zero size or a null buffer gives 0 characters.
    EXPECT_EQ(GetPrivateProfileStringW(u"REGPROV", u"appName", u"", buffer, 0, file), 0u);
    EXPECT_EQ(GetPrivateProfileStringW(u"REGPROV", u"appName", u"", nullptr, 10, file), 0u);
}

TEST(Profile, MissingFileReadsEmptyAndWriteCreatesUtf8) {
    qvtest::TempDir dir;
    const CString file = Path(dir / "New.ini");
    EXPECT_EQ(Get(file, u"s", u"k", u"default"), u"default");
    // The default -4 comes back as an unsigned value.
    EXPECT_EQ(GetPrivateProfileIntW(u"s", u"k", -4, file), static_cast<UINT>(-4));
    EXPECT_TRUE(WritePrivateProfileStringW(u"段", u"k", u"中文", file));
    // A new file is UTF-8 without a BOM, with CR LF line ends.
    EXPECT_EQ(qvtest::ReadFile(dir / "New.ini"), "[段]\r\nk=中文\r\n");
    // Another case of the same name is the same file.
    EXPECT_EQ(Get(Path(dir / "NEW.INI"), u"段", u"K"), u"中文");
    // Writes fail when the folder is missing or when no section is named.
    EXPECT_FALSE(WritePrivateProfileStringW(u"s", u"k", u"v", Path(dir / "nofolder" / "x.ini")));
    EXPECT_FALSE(WritePrivateProfileStringW(nullptr, u"k", u"v", file));
}

// Writing what the file holds already leaves the file alone; any change is written.
TEST(Profile, TheSameValueAgainIsNoWrite) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "s.ini", "[A]\nx = 1\nq=\"v w\"\nempty=\n");
    const CString file = Path(dir / "s.ini");
    const unsigned long before = qv::SettingsFileWrites();
    // Each write matches the stored value after trimming and unquoting ("x = 1" holds "1", and q
    // holds "v w"), and deleting an absent key changes nothing, so the counter stays put.
    EXPECT_TRUE(WritePrivateProfileStringW(u"a", u"X", u"1", file));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"q", u"v w", file));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"empty", u"", file));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"gone", nullptr, file));
    EXPECT_EQ(qv::SettingsFileWrites(), before);
    EXPECT_EQ(qvtest::ReadFile(dir / "s.ini"), "[A]\nx = 1\nq=\"v w\"\nempty=\n");
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"x", u"2", file));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"new", u"", file));
    EXPECT_EQ(qv::SettingsFileWrites(), before + 2);
    // A changed line is rewritten without its old blanks, and a new key goes at the end of its
    // section.
    EXPECT_EQ(qvtest::ReadFile(dir / "s.ini"), "[A]\nx=2\nq=\"v w\"\nempty=\nnew=\n");
}

TEST(Profile, DeleteKeyAndSection) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "d.ini", "[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    const CString file = Path(dir / "d.ini");
    EXPECT_TRUE(WritePrivateProfileStringW(u"a", u"X", nullptr, file));
    EXPECT_EQ(qvtest::ReadFile(dir / "d.ini"), "[A]\ny=2\n\n[B]\nz=3\n");
    // Deleting a section takes its header, its keys and the blank line after them.
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", nullptr, nullptr, file));
    EXPECT_EQ(qvtest::ReadFile(dir / "d.ini"), "[B]\nz=3\n");
    EXPECT_TRUE(WritePrivateProfileStringW(u"B", u"missing", nullptr, file));
    EXPECT_EQ(Get(file, u"B", u"z"), u"3");
}

TEST(Profile, IntegersAsWindowsReadsThem) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "i.ini", "[s]\na=12abc\nb=abc\nc=-5\nd=0x1F\ne=\nf= 7 \n");
    const CString file = Path(dir / "i.ini");
    struct Case { const char16_t* key; UINT expected; };
    // Leading digits are read ("12abc" is 12, "abc" is 0), "-5" wraps to unsigned, "0x1F" is 31,
    // and an empty value or a missing key gives the default 9.
    const Case cases[] = {{u"a", 12}, {u"b", 0}, {u"c", static_cast<UINT>(-5)}, {u"d", 31}, {u"e", 9}, {u"f", 7}, {u"none", 9}};
    for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileIntW(u"s", c.key, 9, file), c.expected) << CString(c.key).ToUtf8();
}

TEST(Profile, MalformedBinaryAndLongContentNeverBreak) {
    qvtest::TempDir dir;
    std::string garbage = "[ok]\nkey=good\n";
    // Because 37 is odd, each run of 256 values of i yields every byte value once, so the 4096
    // bytes hold every byte, line breaks and brackets included, 16 times.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) & 0xFF);
    garbage += "\n[broken\nno equals sign here\n=value without key\n[]\n[ok2]\nk2 = v2\n";
    garbage += "long=" + std::string(100000, 'x') + "\n";
    garbage += std::string("nul=a\0b\n", 8);
    garbage += "[last]\nq=\"\n";
    qvtest::WriteFile(dir / "g.ini", garbage);
    const CString file = Path(dir / "g.ini");
    EXPECT_EQ(Get(file, u"ok", u"key"), u"good");
    EXPECT_EQ(Get(file, u"ok2", u"k2"), u"v2");
    // "[broken" has no closing bracket and is no header, and a line with no '=' is no key, so the
    // default comes back.
    EXPECT_EQ(Get(file, u"broken", u"no equals sign here", u"d"), u"d");
    EXPECT_EQ(Get(file, u"last", u"q"), u"\"");  // a lone quote is kept
    // The 100000-character value is cut to size minus 1, 25999.
    EXPECT_EQ(Get(file, u"ok2", u"long", u"", 26000).GetLength(), 25999);
    // A NUL inside a value ends it.
    EXPECT_EQ(Get(file, u"ok2", u"nul"), u"a");
    char16_t names[400];
    GetPrivateProfileSectionNamesW(names, 400, file);
    const auto list = List(names);
    EXPECT_EQ(list.front(), u"ok");
    EXPECT_EQ(list.back(), u"last");

    EXPECT_TRUE(WritePrivateProfileStringW(u"ok2", u"k2", u"v3", file));
    EXPECT_EQ(Get(file, u"ok2", u"k2"), u"v3");
    EXPECT_EQ(Get(file, u"ok", u"key"), u"good");
    // The rewrite keeps the long line whole, as a large enough buffer shows.
    EXPECT_EQ(Get(file, u"ok2", u"long", u"", 200000).GetLength(), 100000);

    // A UTF-16 file with an odd number of bytes and a folder in place of a file.
    qvtest::WriteFile(dir / "odd.ini", std::string("\xFF\xFE[\0s\0]\0\n\0k\0=\0v\0\x01", 17));
    EXPECT_EQ(Get(Path(dir / "odd.ini"), u"s", u"k"), u"v");
    // A folder given as the file reads as the default, and writing to it fails.
    EXPECT_EQ(Get(Path(dir.path()), u"s", u"k", u"d"), u"d");
    EXPECT_FALSE(WritePrivateProfileStringW(u"s", u"k", u"v", Path(dir.path())));
}

// What Windows gives for these calls, as recorded on Windows by the conformance tests of a
// Windows-compatible runtime.
TEST(Profile, AsWindowsListsKeysAndSections) {
    qvtest::TempDir dir;
    char16_t buffer[64];
    // The result includes the character after the count, so the list's closing NUL is checked too.
    const auto keyList = [&](const CString& file) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        const DWORD n = GetPrivateProfileStringW(u"s", nullptr, u"", buffer, 64, file);
        return std::make_pair(n, std::u16string(buffer, n + 1));
    };
    // A line without "=" is no key to list; its look-up gives the default.
    for (const char* end : {"\r\n", "\r"}) {
        const std::string eol = end;
        qvtest::WriteFile(dir / "k.ini", "[s]" + eol + "name1=val1" + eol + "name2=" + eol + "name3" + eol + "name4=a" + eol);
        const CString file = Path(dir / "k.ini");
        // Three names of 5 characters, each with its NUL, make 18; the closing NUL is not counted.
        EXPECT_EQ(keyList(file), std::make_pair(DWORD(18), std::u16string(u"name1\0name2\0name4\0\0", 19))) << (eol == "\r" ? "CR" : "CR LF");
        EXPECT_EQ(Get(file, u"s", u"name3", u"dflt"), u"dflt");
        ASSERT_TRUE(WritePrivateProfileStringW(u"s", u"name5", u"val5", file));
        // Four names make 24.
        EXPECT_EQ(keyList(file), std::make_pair(DWORD(24), std::u16string(u"name1\0name2\0name4\0name5\0\0", 25)));
    }

    // Section names: an exact fit is cut (26, not 27), a missing file writes only buffer[0].
    qvtest::WriteFile(dir / "n.ini", "[ section1 ]\r\nname1=val1\r\n[section2]\r\n[section3]\r\n");
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The full list, headers trimmed of their blanks, is 28 characters with both NULs: with
    // exactly 28 of room, the count is 26, size minus 2, as for a cut list.
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 28, Path(dir / "n.ini")), 26u);
    EXPECT_EQ(std::u16string(buffer, 28), std::u16string(u"section1\0section2\0section3\0\0", 28));
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // With 29 of room, the count is 27 and the last element keeps its '#'.
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 29, Path(dir / "n.ini")), 27u);
    EXPECT_EQ(std::u16string(buffer, 29), std::u16string(u"section1\0section2\0section3\0\0#", 29));
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 10, Path(dir / "missing.ini")), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], u'#');
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, u"", buffer, 10, Path(dir / "missing.ini")), 0u);
    EXPECT_EQ(buffer[1], u'#');

    // Deleting from a file that is not there yet: TRUE, and an empty file is made.
    const CString made = Path(dir / "made.ini");
    // Deleting from a missing file succeeds and creates it empty; with no key, the value is not
    // written.
    EXPECT_TRUE(WritePrivateProfileStringW(u"App", nullptr, u"string", made));
    EXPECT_TRUE(std::filesystem::exists(dir / "made.ini"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"App", u"key", nullptr, made));
    EXPECT_EQ(qvtest::ReadFile(dir / "made.ini"), "");
    // A file that is there is left as it is.
    qvtest::WriteFile(dir / "kept.ini", "[B]\r\nx=1\r\n");
    // Deleting an absent section or key leaves an existing file's bytes untouched.
    EXPECT_TRUE(WritePrivateProfileStringW(u"App", nullptr, nullptr, Path(dir / "kept.ini")));
    EXPECT_TRUE(WritePrivateProfileStringW(u"B", u"key", nullptr, Path(dir / "kept.ini")));
    EXPECT_EQ(qvtest::ReadFile(dir / "kept.ini"), "[B]\r\nx=1\r\n");
}
