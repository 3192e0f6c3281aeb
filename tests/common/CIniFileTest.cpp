/*
 * Checks the CIniFile reader and writer against real files in a temporary folder. It covers typed
 * reads with their defaults, writes that create the file, size limits that leave the file
 * untouched, section deletion that rewrites the remaining lines, and section listings. Each test
 * writes its input with qvtest::WriteFile, calls the static CIniFile members or the
 * GetIniStringShort and SetIniString helpers by path, and checks either the values returned or the
 * bytes left on disk.
 */
#include "common/CIniFile.h"
#include "platform/sys/TextEncoding.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Converts a filesystem path through UTF-8 into the CString form that the INI calls take.
CString Path(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

std::vector<CString> Items(const CStringArray& a) { return std::vector<CString>(a.begin(), a.end()); }

}  // namespace

TEST(CIniFile, ReadsWithDefaultsAndNumbers) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "Quarvelin.Ini",
                      "[common]\nLetters=abc\nLead=12abc\nEmpty=\nNeg=-7\nRate=1.5s\nExp=2e3\nHuge=99999999999\n"
                      "Long=" + std::string(300, 'y') + "\n");
    const CString file = Path(dir / "Quarvelin.Ini");
    struct IntCase { const char16_t* key; int expected; };
    // Non-numeric text reads as 0 rather than the default 42, and leading digits give their value
    // ("12abc" is 12). An empty or missing key gives the default, and a value past the int range
    // stops at 2147483647.
    const IntCase ints[] = {{u"Letters", 0}, {u"Lead", 12}, {u"Empty", 42}, {u"Missing", 42}, {u"Neg", -7}, {u"Huge", 2147483647}};
    for (const IntCase& c : ints) EXPECT_EQ(CIniFile::GetInt(u"common", c.key, 42, file), c.expected) << CString(c.key).ToUtf8();
    struct DoubleCase { const char16_t* key; double expected; };
    // The double reader takes exponents ("2e3" is 2000) and stops at the first non-numeric
    // character ("1.5s" is 1.5). An empty value falls back to 3.0.
    const DoubleCase doubles[] = {{u"Rate", 1.5}, {u"Letters", 0.0}, {u"Empty", 3.0}, {u"Exp", 2000.0}, {u"Lead", 12.0}};
    for (const DoubleCase& c : doubles) EXPECT_DOUBLE_EQ(CIniFile::GetDouble(u"common", c.key, 3.0, file), c.expected);

    EXPECT_EQ(CIniFile::GetString(u"common", u"Empty", u"d", file), u"d");
    EXPECT_EQ(CIniFile::GetString(u"common", u"Letters", u"d", file), u"abc");
    // An empty section name finds nothing and returns the default.
    EXPECT_EQ(CIniFile::GetString(u"", u"Letters", u"d", file), u"d");
    EXPECT_EQ(CIniFile::GetString(u"common", u"Long", u"", file).GetLength(), 300);
    // GetString returns all 300 characters, while the short form stops at 259.
    EXPECT_EQ(GetIniStringShort(u"common", u"Long", u"", file).GetLength(), 259);
    // Section, key and file name all match here regardless of case.
    EXPECT_EQ(GetIniStringShort(u"COMMON", u"letters", u"", Path(dir / "QUARVELIN.INI")), u"abc");
}

TEST(CIniFile, WritesTextIntegersAndDoubles) {
    qvtest::TempDir dir;
    const CString file = Path(dir / "w.ini");
    // An empty section refuses the write through both entry points, and no file is created.
    EXPECT_FALSE(CIniFile::WriteString(u"", u"k", u"v", file));
    EXPECT_FALSE(SetIniString(u"", u"k", u"v", file));
    EXPECT_FALSE(std::filesystem::exists(dir / "w.ini"));
    EXPECT_TRUE(CIniFile::WriteInt(u"s", u"i", -5, file));
    EXPECT_TRUE(CIniFile::WriteDouble(u"s", u"d", 1.5, file));
    EXPECT_TRUE(SetIniString(u"s", u"t", u"文本", file));
    EXPECT_EQ(CIniFile::GetString(u"s", u"i", u"", file), u"-5");
    // Doubles are written with six decimals, so 1.5 reads back as "1.500000".
    EXPECT_EQ(CIniFile::GetString(u"s", u"d", u"", file), u"1.500000");
    EXPECT_EQ(CIniFile::GetString(u"s", u"t", u"", file), u"文本");
}

TEST(CIniFile, OverlongNamesAndValuesAreRefusedAndTheFileKept) {
    // A catalogue text of a million characters as a key would make the file megabytes.
    qvtest::TempDir dir;
    const CString file = Path(dir / "Quarvelin.Ini");
    ASSERT_TRUE(CIniFile::WriteInt(u"设备默认初始化参数10", u"极数", 2, file));
    const std::string before = qvtest::ReadFile(dir / "Quarvelin.Ini");
    // Values at the limits themselves are accepted. Each case below exceeds one limit by one
    // character: the key, the section or the value.
    const CString longest(u'名', CIniFile::kMaxNameLength), longestValue(u'v', CIniFile::kMaxValueLength);
    const struct {
        CString section, key, value;
    } refused[] = {
        {u"s", CString(u'名', 1000000), u"1"},
        {u"s", CString(u'名', CIniFile::kMaxNameLength + 1), u"1"},
        {CString(u's', CIniFile::kMaxNameLength + 1), u"k", u"1"},
        {u"s", u"k", CString(u'v', CIniFile::kMaxValueLength + 1)},
    };
    for (const auto& c : refused) EXPECT_FALSE(CIniFile::WriteString(c.section, c.key, c.value, file));
    // Refused writes leave the file byte for byte as it was.
    EXPECT_EQ(qvtest::ReadFile(dir / "Quarvelin.Ini"), before);
    // At the limits a write is taken and reads back whole.
    EXPECT_TRUE(CIniFile::WriteString(u"s", longest, longestValue, file));
    EXPECT_EQ(CIniFile::GetString(u"s", longest, u"", file), longestValue);
}

TEST(CIniFile, DeleteSectionKeepsOtherLines) {
    struct Case { const char* before; const char16_t* section; const char* after; };
    // Headers are matched after trimming and with their case kept, so "[a]" survives deleting "A".
    // Text after the closing bracket still counts as that header. A lone CR ends a line, and blank
    // lines inside the deleted section go with it.
    const Case cases[] = {
        {"[A]\nk=1\n\n[B]\nb=2\n", u"A", "[B]\nb=2\n"},
        // Kept lines are written back trimmed, each followed by a line feed.
        {"top\r\n\n[B]\n  b = 2  \r[A]\nk=1\n\nk2=2\n[C]\n", u"A", "top\n\n[B]\nb = 2\n[C]\n"},
        {"[A]\r\nk=1\r\n[B]\r\nb=2\r\n\r\nc=3", u"A", "[B]\nb=2\n\nc=3\n"},
        {"\t[B] \n b=2\n [A] \nk=1\n  [C]\t\n c = 3 ", u"A", "[B]\nb=2\n[C]\nc = 3\n"},
        {"[a]\nk=1\n", u"A", "[a]\nk=1\n"},
        {"[A]x\nk=1\n[B]\n", u"A", "[B]\n"},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "d.ini", c.before);
        EXPECT_TRUE(CIniFile::DeleteSection(c.section, Path(dir / "d.ini")));
        EXPECT_EQ(qvtest::ReadFile(dir / "d.ini"), c.after) << c.before;
    }
    qvtest::TempDir dir;
    // A file that does not exist yields FALSE.
    EXPECT_FALSE(CIniFile::DeleteSection(u"A", Path(dir / "none.ini")));
    // The rewrite keeps a UTF-16 file in UTF-16.
    qvtest::WriteFile(dir / "u.ini", qv::EncodeText(u"[A]\r\nk=1\r\n[B]\r\n键=值\r\n", qv::TextEncoding::Utf16Le));
    EXPECT_TRUE(CIniFile::DeleteSection(u"A", Path(dir / "u.ini")));
    qv::TextEncoding encoding;
    EXPECT_EQ(qv::DecodeText(qvtest::ReadFile(dir / "u.ini"), &encoding), u"[B]\n键=值\n");
    EXPECT_EQ(encoding, qv::TextEncoding::Utf16Le);
}

TEST(CIniFile, SectionEntriesMapAndNames) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "e.ini", "[X]\n\n key = value \nno equals\nk=v=w\nkey=again\n[Y]\ny=1\n[]\n[Z\n");
    const CString file = Path(dir / "e.ini");
    // "old" is there to show that both arrays are emptied before filling.
    CStringArray keys{u"old"}, values;
    EXPECT_TRUE(CIniFile::GetSectionEntries(keys, values, u"X", file));
    // A line without '=' gives an empty key and the whole line as its value. Lines split at the
    // first '=', blanks are trimmed, empty lines are skipped, and duplicate keys are kept in
    // order.
    EXPECT_EQ(Items(keys), (std::vector<CString>{u"key", u"", u"k", u"key"}));
    EXPECT_EQ(Items(values), (std::vector<CString>{u"value", u"no equals", u"v=w", u"again"}));
    // A missing section counts as success with empty arrays, unlike a missing file.
    EXPECT_TRUE(CIniFile::GetSectionEntries(keys, values, u"none", file));
    EXPECT_EQ(keys.GetSize(), 0);
    EXPECT_FALSE(CIniFile::GetSectionEntries(keys, values, u"X", Path(dir / "none.ini")));

    CMapStringToString map;
    EXPECT_TRUE(CIniFile::GetSectionMap(&map, u"X", file));
    CString v;
    EXPECT_TRUE(map.Lookup(u"key", v));
    // In the map the later of duplicate keys wins, leaving three entries: "key", "" and "k".
    EXPECT_EQ(v, u"again");
    EXPECT_EQ(map.GetCount(), 3);

    CStringArray names;
    EXPECT_TRUE(CIniFile::GetSectionNames(names, file));
    // "[]" and the unclosed "[Z" are not counted as section names.
    EXPECT_EQ(Items(names), (std::vector<CString>{u"X", u"Y"}));
    EXPECT_FALSE(CIniFile::GetSectionNames(names, Path(dir / "none.ini")));
}
