#include "platform/base/CString.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
template <class... A>
CString F(const char16_t* fmt, const A&... a) {
    CString s;
    s.Format(fmt, a...);
    return s;
}
}  // namespace

TEST(Format, MsvcWidePrintfConversions) {
    CString wide(u"宽");
    EXPECT_EQ(F(u"%s|%S", wide, "narrow"), u"宽|narrow");
    EXPECT_EQ(F(u"%d %ld %hd %u", -5, 7L, 70000, 3u), u"-5 7 4464 3");
    EXPECT_EQ(F(u"%x %X %08lx %02X", 255, 255, 0xBEEFul, 7), u"ff FF 0000beef 07");
    EXPECT_EQ(F(u"%d", -1LL), u"-1");
    EXPECT_EQ(F(u"%u", -1), u"4294967295");  // "l" and plain ints are 32 bits, as on Windows
    EXPECT_EQ(F(u"%I64d %lld", 5000000000LL, -5000000000LL), u"5000000000 -5000000000");
    EXPECT_EQ(F(u"%c%c", u'中', u'A'), u"中A");
    EXPECT_EQ(F(u"100%%"), u"100%");
    EXPECT_EQ(F(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abcd"), u"[   ab][ab   ][ab]");
    EXPECT_EQ(F(u"[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42), u"[   42][42   ][-0042][+42][ 42]");
    EXPECT_EQ(F(u"%*d", 4, 7), u"   7");
    EXPECT_EQ(F(u"%q"), u"q");  // an unknown letter prints as itself, as the legacy runtime does
    EXPECT_EQ(F(u"%d"), u"0");  // a missing argument reads as zero, never as garbage
}

TEST(Format, FloatsUseADotWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the test holds either way
    EXPECT_EQ(F(u"%f", 1.5), u"1.500000");
    EXPECT_EQ(F(u"%.2f|%8.3f|%-8.1f|", 3.14159, 2.5, 1.25), u"3.14|   2.500|1.3     |");
    EXPECT_EQ(F(u"%e", 12345.678), u"1.234568e+004");
    EXPECT_EQ(F(u"%g %g %G", 0.0001, 1e20, 1e-10), u"0.0001 1e+020 1E-010");
    EXPECT_EQ(F(u"%f", -0.0), u"-0.000000");
    EXPECT_EQ(F(u"%d-%d-%d", 2026, 12, 14), u"2026-12-14");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Format, AppendFormatKeepsText) {
    CString s(u"n=");
    s.AppendFormat(u"%d", 3);
    EXPECT_EQ(s, u"n=3");
}

TEST(Format, AsTheLegacyRuntimePrints) {
    const double inf = std::numeric_limits<double>::infinity();
    const double qnan = std::numeric_limits<double>::quiet_NaN();
    double ind;
    const std::uint64_t indBits = 0xFFF8000000000000ull;  // what 0.0 / 0.0 gives on x86
    std::memcpy(&ind, &indBits, sizeof ind);
    struct Case { CString got; const char16_t* expected; };
    const Case cases[] = {
        {F(u"%E", 1.23), u"1.230000E+000"},
        {F(u"%e|%.0e|%#.0e", 1e-300, 5.0, 5.0), u"1.000000e-300|5e+000|5.e+000"},
        {F(u"%g|%g|%G", 1e100, 123456789.0, 1e-5), u"1e+100|1.23457e+008|1E-005"},
        {F(u"%f|%f|%e|%g", inf, -inf, inf, inf), u"1.#INF00|-1.#INF00|1.#INF00e+000|1.#INF"},
        {F(u"%f|%f", ind, qnan), u"-1.#IND00|1.#QNAN0"},
        {F(u"%.2f|%.3f|%.0f|%10.2f|%010f", inf, inf, inf, inf, inf), u"1.#J|1.#IO|1|      1.#J|001.#INF00"},
        // Halves round away from zero, on the 17 significant digits the runtime works with.
        {F(u"%.0f|%.0f|%.0f|%.1f|%.2f|%.1f|%.2f", 0.5, 1.5, 2.5, 0.25, -0.375, 0.35, 2.675), u"1|2|3|0.3|-0.38|0.3|2.67"},
        {F(u"%.20f|%.3e|%.3e", 0.1, 1.0005, 1.0625), u"0.10000000000000001000|1.000e+000|1.063e+000"},
        {F(u"%.3f|%.0f|%.1f", 0.9995, 9.5, 99.96), u"1.000|10|100.0"},
        // The zero flag pads texts and characters as well; "hh" is a short.
        {F(u"[%05s][%-05s][%03c]", u"ab", u"ab", u'x'), u"[000ab][ab   ][00x]"},
        {F(u"%hhd|%hhu", 300, 70000), u"300|4464"},
        {F(u"%y|%5k|%-#q", 1), u"y|k|q"},
        // "z", "j" and "t" are no sizes to this runtime; a conversion the text ends in prints nothing.
        {F(u"%k%m%q%r%t%v%y%z"), u"kmqrtvyz"},
        {F(u"%3h"), u""},
        {F(u"a%"), u"a"},
        {F(u"%jd|%zu", 5, 6), u"jd|zu"},
        {F(u"%#020p|%p", reinterpret_cast<void*>(57), reinterpret_cast<void*>(57)), u"  0X0000000000000039|0000000000000039"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, EveryInputHasADefinedResult) {
    // Precisions above the runtime's 512 count as 512; widths are held to 100000.
    const CString big = F(u"%.400f", 1.5);
    EXPECT_EQ(big.GetLength(), 402);
    EXPECT_EQ(big.Left(4), u"1.50");
    EXPECT_EQ(big.Right(3), u"000");
    EXPECT_EQ(F(u"%.100000f", 1e308).GetLength(), 309 + 1 + 512);
    EXPECT_EQ(F(u"%.600d", 7).GetLength(), 512);
    EXPECT_EQ(F(u"%.600s", u"abc"), u"abc");
    EXPECT_EQ(F(u"%2000000000d", 1).GetLength(), 100000);
    EXPECT_EQ(F(u"%99999999999999999999d", 1).GetLength(), 100000);
    EXPECT_EQ(F(u"%*d|", INT_MIN, 5).GetLength(), 100001);
    EXPECT_EQ(F(u"%*d|", LLONG_MIN, 5).GetLength(), 100001);  // found by the format fuzz target
    EXPECT_EQ(F(u"%.*f", INT_MIN, 2.5), u"2.500000");  // a negative precision is none
    // A double given for an integer conversion is converted, saturated.
    EXPECT_EQ(F(u"%d|%d|%d|%I64d|%d|%u|%hd", 1.9, -2.9, 1e300, -1e300, std::nan(""), -5.0, 1e9),
              u"1|-2|2147483647|-9223372036854775808|0|0|32767");
    EXPECT_EQ(F(u"%d", 3.0), u"3");
    EXPECT_EQ(F(u"%.17g|%.17e", 5e-324, 1.7976931348623157e308), u"4.9406564584124654e-324|1.79769313486231570e+308");
}
