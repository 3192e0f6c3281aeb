// Numbers as a Chinese (zh-CN) spreadsheet shows them through its built-in formats and the
// format codes of Chinese order forms: Chinese dates and times, yuan accounting, Chinese
// numerals, literals between digit places, conditional sections. `secondReader` marks the
// cases LibreOffice in the zh-CN locale shows alike.
#pragma once

namespace officetest {

// An expected rendering: either a built-in format id with code null, or id 0 with an explicit
// code. value is a spreadsheet serial number, whole days plus the time as a fraction of a day.
struct ChineseFormatCase {
    int builtinId;     // a built-in format id, or 0 for the code
    const char* code;  // the format code when builtinId is 0
    double value;
    // Compared as exact text, so leading and trailing padding spaces in the accounting cases are
    // part of the expectation.
    const char* shown;
    bool secondReader;
};

// 2020-01-01 1:01:01 and 2020-12-20.
constexpr double kNewYearMorning = 43831 + 3661.0 / 86400;
// kNewYearMorning adds 3661 seconds (1 h 1 min 1 s) as 3661/86400 of a day to day 43831.
// kDecember20 is 354 days after 43831 and has no fraction, so its time is midnight.
constexpr double kDecember20 = 44185;

// Worked cases: 0.75 + 61/86400 is 18:01:01, shown in the afternoon form of the 12-hour clock.
// With "[<=999]000;000-00", 12 meets the condition and is padded to "012", while 1234 falls to the
// second section and becomes "012-34". In "####\-####" the escaped dash is a literal and leading #
// places show no zeros, so 23459 gives "2-3459". For 120034 and 1000010 the skipped places are
// shown as a single zero numeral between the groups.
inline const ChineseFormatCase kChineseFormatCases[] = {
    {14, nullptr, 36892, "2001/1/1", false},
    {22, nullptr, kNewYearMorning, "2020/1/1 1:01", false},
    {27, nullptr, kNewYearMorning, "2020年1月", true},
    {28, nullptr, kNewYearMorning, "1月1日", true},
    {29, nullptr, kNewYearMorning, "1月1日", true},
    {30, nullptr, kNewYearMorning, "1-1-20", true},
    {31, nullptr, kNewYearMorning, "2020年1月1日", true},
    {32, nullptr, kNewYearMorning, "1时01分", true},
    {33, nullptr, kNewYearMorning, "1时01分01秒", true},
    {34, nullptr, kNewYearMorning, "上午1时01分", true},
    {35, nullptr, 0.75 + 61.0 / 86400, "下午6时01分01秒", true},
    {36, nullptr, kNewYearMorning, "2020年1月", true},
    {50, nullptr, kNewYearMorning, "2020年1月", true},
    {51, nullptr, kNewYearMorning, "1月1日", true},
    {52, nullptr, kNewYearMorning, "2020年1月", true},
    {53, nullptr, kNewYearMorning, "1月1日", true},
    {54, nullptr, kNewYearMorning, "1月1日", true},
    {55, nullptr, kNewYearMorning, "上午1时01分", true},
    {56, nullptr, kNewYearMorning, "上午1时01分01秒", true},
    {57, nullptr, kNewYearMorning, "2020年1月", true},
    {58, nullptr, kNewYearMorning, "1月1日", true},
    {5, nullptr, -1234.5, "￥-1,235", true},
    {7, nullptr, 1234.5, "￥1,234.50", true},
    {37, nullptr, -1234.5, "-1,235", true},
    {39, nullptr, -1234.5, "-1,234.50", true},
    {41, nullptr, 1234.5, " 1,235 ", true},
    {42, nullptr, 1234.5, " ￥1,235 ", true},
    {43, nullptr, 1234.5, " 1,234.50 ", true},
    {44, nullptr, 1234.5, " ￥1,234.50 ", true},
    {44, nullptr, -1234.5, " ￥-1,234.50 ", true},
    {44, nullptr, 0, " ￥-   ", true},
    {0, "[DBNum1]0", 123, "一百二十三", true},
    {0, "[DBNum2]0", 123, "壹佰贰拾叁", true},
    {0, "[DBNum1]0", 1005, "一千〇五", true},
    {0, "[DBNum2]0", 1005, "壹仟零伍", true},
    {0, "[DBNum1]0", 10, "一十", true},
    {0, "[DBNum2]0", 10, "壹拾", true},
    {0, "[DBNum1]0", 120034, "一十二万〇三十四", true},
    {0, "[DBNum1]0", 1000010, "一百万〇一十", true},
    {0, "[DBNum1]0", 100000000, "一亿", true},
    {0, "[DBNum1][$-804]0", 21, "二十一", true},
    {0, "[DBNum2]0\"元\"", 1500, "壹仟伍佰元", true},
    {0, "[DBNum2][$-804]0\"元整\"", 26800, "贰万陆仟捌佰元整", true},
    {0, "[DBNum3]0", 123, "１百２十３", false},
    {0, "[DBNum1]0", -25, "-二十五", false},
    {0, "[DBNum1]yyyy\"年\"m\"月\"d\"日\"", 43831, "二〇二〇年一月一日", true},
    {0, "[DBNum1]yyyy\"年\"m\"月\"d\"日\"", kDecember20, "二〇二〇年十二月二十日", true},
    {0, "[DBNum2]yyyy\"年\"m\"月\"d\"日\"", kDecember20, "贰零贰零年拾贰月贰拾日", true},
    {0, "上午/下午h\"时\"mm\"分\"", 0.75, "下午6时00分", false},
    {0, "上午/下午h\"时\"mm\"分\"", 0.25, "上午6时00分", false},
    {0, "000-0000", 1234567, "123-4567", true},
    {0, "####\\-####", 23459, "2-3459", true},
    {0, "[<=999]000;000-00", 12, "012", true},
    {0, "[<=999]000;000-00", 1234, "012-34", true},
    {0, "[<=999]000;000-00", 12345, "123-45", true},
    {0, "[>=100][Red]0;[Blue]0.0", 250, "250", true},
    {0, "[>=100][Red]0;[Blue]0.0", 2.5, "2.5", true},
};

}  // namespace officetest
