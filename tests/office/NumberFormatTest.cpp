// Displayed texts of numbers through their number formats.
#include "platform/office/NumberFormat.h"

#include "ChineseFormatCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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

// Codes as workbooks from many spreadsheets write them, with the texts a Chinese (zh-CN)
// spreadsheet shows in a column of usual width.
TEST(NumberFormat, ShowsCodesOfEveryKindAsTheSpreadsheetDoes) {
    const Case cases[] = {
        // Fractions with the escaped space the spreadsheet's own dialog writes.
        {12.3, "#\\ ?/10", "12 3/10"},
        {-1.2, "#\\ ?/4", "-1 1/4"},
        {1, "#\\ ?\?/16", "1      "},
        // A negative number under a date or time does not fit, with a text section or not.
        {-1, "m/d/yy;@", "####"},
        {-0.5, "[h]:mm:ss;@", "####"},
        {-1, "m/d/yy", "####"},
        // The system's long date and time.
        {123.5670023148148, "[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", "1900年5月2日"},
        {123.5670023148148, "[$-F400]h:mm:ss\\ AM/PM", "13:36:29"},
        // General turns scientific where leading zeros would take the column.
        {8.88178419700125E-016, "General", "8.88178E-16"},
        {-0.00000621154686086811, "General", "-6.21155E-06"},
        {0.00001, "General", "0.00001"},
        {1234567890123456789.0, "General", "1.23457E+18"},
        {0.25, "A/P", "A"},
        {0.75, "A/P", "P"},
        {0.75, "h A/P", "6 P"},
        // A section chosen by its condition shows the number without its sign.
        {-26, "[<-25]0;0.0", "26"},
        {-5, "[<-25]0;0.0", "-5.0"},
        {0, "d-mmm-yy", "0-Jan-00"},
        {0, "yyyy-mm-dd dddd", "1900-01-00 Saturday"},
        // Literals between the decimal places stay between them.
        {12345.678, "\"a\"#\"b\"#\"c\"0.0\"d\"0", "a123b4c5.6d8"},
        {0.5, "0.#\"x\"#", "0.5x"},
        // Elapsed hours keep the width of their code.
        {0.001875, "[hh]:mm:ss", "00:02:42"},
        {1.25, "[hh]:mm", "30:00"},
        {0.001875, "[mm]:ss", "02:42"},
        // Padding takes the whole character after "_", whatever its bytes.
        {12, "0_元", "12 "},
        {12, "0_д\\д", "12 д"},
        // A fraction that rounds to a whole one is carried, the fraction's room left blank.
        {-0.99, "# ?/2", "-1    "},
        {0.88, "# ?/4", "1    "},
        {2.97, "# ?/8", "3    "},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.code), c.shown) << c.value << " " << c.code;
}

TEST(NumberFormat, ShowsNumbersAsAChineseSpreadsheetDoes) {
    for (const auto& c : officetest::kChineseFormatCases) {
        const std::string code = c.builtinId ? qv::office::BuiltinNumberFormat(c.builtinId) : c.code;
        EXPECT_EQ(FormatNumber(c.value, code), c.shown) << c.builtinId << " " << code << " " << c.value;
    }
}

// Values and codes from hostile workbooks: each has a defined text, within a bounded length.
TEST(NumberFormat, ShowsADefinedTextForEveryValueAndCode) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string percents(170, '%');
    const std::string twenty(20, '?');
    const struct {
        double value;
        std::string code;
        std::string shown;
    } cases[] = {
        // Not finite: as the spreadsheet shows a number it cannot hold.
        {inf, "0.00", "#NUM!"},
        {-inf, "#,##0", "#NUM!"},
        {std::nan(""), "0.00E+00", "#NUM!"},
        {inf, "", "#NUM!"},
        {inf, "yyyy-mm-dd", "#NUM!"},
        {std::nan(""), "# ?/?", "#NUM!"},
        // Beyond what the format can show.
        {0, "0" + percents, "0" + percents},
        {5, "0" + percents, "###"},
        {1e300, "0%%%%%%%%%%", "###"},
        // The smallest magnitudes in scientific formats.
        {1e-323, "0.00E+00", "9.88E-324"},
        {4.9e-324, "0.00E+00", "4.94E-324"},
        {-4.9e-324, "##0.0E+0", "-4.9E-324"},
        // Dates and times: from serial 0 to 9999-12-31; before and after it does not fit.
        {2958465.5, "yyyy-mm-dd hh:mm", "9999-12-31 12:00"},
        {2958466, "yyyy-mm-dd", "####"},
        {1e15, "yyyy-mm-dd", "####"},
        {-1e300, "[h]:mm:ss", "####"},
        {1e300, "[h]:mm", "####"},
        {0.1234567, "ss.000000000000000000000000000000", "46.659000000000000000000000000000"},
        // Fractions of huge values, and denominators of any size.
        {1e20, "# ?/?", "100000000000000000000    "},
        {1e20, "?/?", "100000000000000000000/1"},
        {-1e300, "?/8", "-8" + std::string(300, '0') + "/8"},
        {0.45, "# ?????????\?/?????????\?", "          9/20        "},
        {2.5, "# " + twenty + "/" + twenty, "2 " + std::string(19, ' ') + "1/2" + std::string(19, ' ')},
        {0.3, "# ?/99999999999999999999999", "###"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.code), c.shown) << c.value << " " << c.code;
}

TEST(NumberFormat, KeepsTheShownTextWithinACellsLength) {
    // A text repeated once per "@": the shown text stops at what a cell holds.
    const std::string text(1000, 'x');
    const std::string shown = FormatText(text, std::string(100, '@'));
    EXPECT_EQ(shown, std::string(qv::office::kMaxShownLength, 'x'));
    // Cut at a whole character.
    const std::string chinese = FormatText("型号", std::string(20000, '@'));
    EXPECT_LE(chinese.size(), qv::office::kMaxShownLength);
    EXPECT_EQ(chinese.size() % 3, 0u);
    // A number whose text cannot fit shows that it does not.
    EXPECT_EQ(FormatNumber(1, std::string(40000, '0')), "###");
    EXPECT_EQ(FormatNumber(1, std::string(40000, '@')), "###");
}

TEST(NumberFormat, ShowsTextThroughTheTextSection) {
    EXPECT_EQ(FormatText("abc", "@"), "abc");
    EXPECT_EQ(FormatText("abc", "0;0;0;\"型号 \"@"), "型号 abc");
    EXPECT_EQ(FormatText("abc", "0.00"), "abc");
    // The accounting formats pad a text with a space on each side.
    EXPECT_EQ(FormatText("合计", qv::office::BuiltinNumberFormat(44)), " 合计 ");
    // A text section of General shows the text itself.
    EXPECT_EQ(FormatText("foo", "0;-0;0;General"), "foo");
    EXPECT_EQ(FormatText("foo", "m/d/yy;@"), "foo");
}

TEST(NumberFormat, BuiltinIdsHaveTheirCodes) {
    EXPECT_EQ(qv::office::BuiltinNumberFormat(4), "#,##0.00");
    EXPECT_EQ(qv::office::BuiltinNumberFormat(49), "@");
    EXPECT_EQ(qv::office::BuiltinNumberFormat(200), "");
}

}  // namespace
