// Displayed texts of numbers through their number formats.
#include "platform/office/NumberFormat.h"

#include "ChineseFormatCases.h"

#include <gtest/gtest.h>

namespace {

using qv::office::FormatNumber;
using qv::office::FormatText;

struct Case {
    double value;
    const char* code;
    const char* shown;
};

TEST(NumberFormat, ShowsNumbersAsTheSpreadsheetDoes) {
    const Case cases[] = {
        {1234.5, "", "1234.5"},
        {0.1 + 0.2, "General", "0.3"},
        {1.0 / 3, "General", "0.333333333333333"},
        {123456789012.0, "General", "123456789012"},
        {-42, "General", "-42"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234.5, "#,##0", "1,235"},
        {2.675, "0.00", "2.68"},
        {-3.54, "0.0", "-3.5"},
        {-0.04, "0.0", "0.0"},
        {0.256, "0.0%", "25.6%"},
        {0.5, "0%", "50%"},
        {0.5, "#.##", ".5"},
        {12345678, "0.00E+00", "1.23E+07"},
        {12, "0\"个\"", "12个"},
        {12, "0\\m", "12m"},
        {-5, "0;(0)", "(5)"},
        {0, "0;-0;\"零\"", "零"},
        {1500, "[$¥-804]#,##0.00", "¥1,500.00"},
        {7, "000", "007"},
        {45292, "yyyy-mm-dd", "2024-01-01"},
        {45292.75, "yyyy/m/d h:mm", "2024/1/1 18:00"},
        {45292, "yyyy\"年\"m\"月\"d\"日\"", "2024年1月1日"},
        {45292, "mmm d, yyyy", "Jan 1, 2024"},
        {45292, "m/d/yyyy", "1/1/2024"},
        {0.5, "h:mm:ss", "12:00:00"},
        {0.75, "h:mm AM/PM", "6:00 PM"},
        {1.25, "[h]:mm", "30:00"},
        {100, "@", "100"},
        {1.5, "# ?/?", "1 1/2"},
        {0.5, "# ?/?", " 1/2"},
        {2.3333, "# ?/?", "2 1/3"},
        {3, "# ?/?", "3    "},
        {-1.25, "# ?/?", "-1 1/4"},
        {1.5, "# ?\?/?\?", "1  1/2 "},
        {1.5, "?/?", "3/2"},
        {0, "?/?", "0/1"},
        {0.5, "# ?/8", " 4/8"},
        {0.5, "0 ?/?", "0 1/2"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.code), c.shown) << c.value << " " << c.code;
}

TEST(NumberFormat, ShowsNumbersAsAChineseSpreadsheetDoes) {
    for (const auto& c : officetest::kChineseFormatCases) {
        const std::string code = c.builtinId ? qv::office::BuiltinNumberFormat(c.builtinId) : c.code;
        EXPECT_EQ(FormatNumber(c.value, code), c.shown) << c.builtinId << " " << code << " " << c.value;
    }
}

TEST(NumberFormat, ShowsTextThroughTheTextSection) {
    EXPECT_EQ(FormatText("abc", "@"), "abc");
    EXPECT_EQ(FormatText("abc", "0;0;0;\"型号 \"@"), "型号 abc");
    EXPECT_EQ(FormatText("abc", "0.00"), "abc");
    // The accounting formats pad a text with a space on each side.
    EXPECT_EQ(FormatText("合计", qv::office::BuiltinNumberFormat(44)), " 合计 ");
}

TEST(NumberFormat, BuiltinIdsHaveTheirCodes) {
    EXPECT_EQ(qv::office::BuiltinNumberFormat(4), "#,##0.00");
    EXPECT_EQ(qv::office::BuiltinNumberFormat(49), "@");
    EXPECT_EQ(qv::office::BuiltinNumberFormat(200), "");
}

}  // namespace
