#include "platform/base/CString.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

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
    EXPECT_EQ(F(u"%q"), u"%q");
    EXPECT_EQ(F(u"%d"), u"0");  // a missing argument reads as zero, never as garbage
}

TEST(Format, FloatsUseADotWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the test holds either way
    EXPECT_EQ(F(u"%f", 1.5), u"1.500000");
    EXPECT_EQ(F(u"%.2f|%8.3f|%-8.1f|", 3.14159, 2.5, 1.25), u"3.14|   2.500|1.2     |");
    EXPECT_EQ(F(u"%e", 12345.678), u"1.234568e+04");
    EXPECT_EQ(F(u"%g %g %G", 0.0001, 1e20, 1e-10), u"0.0001 1e+20 1E-10");
    EXPECT_EQ(F(u"%f", -0.0), u"-0.000000");
    EXPECT_EQ(F(u"%d-%d-%d", 2026, 12, 14), u"2026-12-14");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Format, AppendFormatKeepsText) {
    CString s(u"n=");
    s.AppendFormat(u"%d", 3);
    EXPECT_EQ(s, u"n=3");
}
