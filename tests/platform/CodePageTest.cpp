/*
 * Checks GBK and UTF-8 conversion both ways, how unmappable or broken input becomes '?' or U+FFFD,
 * and that the Win32-style calls count the terminator and fail on a short buffer.
 */
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, GbkRoundTripAndReplacement) {
    EXPECT_EQ(qv::BytesToUtf16("\xC4\xE3\xBA\xC3", CP_ACP), u"你好");
    EXPECT_EQ(qv::Utf16ToBytes(u"你好", CP_GBK), "\xC4\xE3\xBA\xC3");
    // A character GBK lacks becomes '?', as WideCharToMultiByte does.
    EXPECT_EQ(qv::Utf16ToBytes(u"a\U0001F600b", CP_ACP), "a?b");
    // A truncated double-byte sequence decodes to a replacement, never past the input.
    EXPECT_EQ(qv::BytesToUtf16("A\xC4", CP_ACP), u"A\uFFFD");
}

TEST(CodePage, Utf8HandlesSurrogatesAndBadBytes) {
    std::u16string s = u"x\U0001F600y";
    EXPECT_EQ(qv::Utf8ToUtf16(qv::Utf16ToUtf8(s)), s);
    EXPECT_EQ(qv::Utf8ToUtf16("\xFF" "a\xE4\xB8"), u"\uFFFDa\uFFFD");
    EXPECT_TRUE(qv::IsValidUtf8("中文"));
    EXPECT_FALSE(qv::IsValidUtf8("\xC4\xE3\xBA\xC3"));
    EXPECT_FALSE(qv::IsValidUtf8("\xE4\xB8"));
}

TEST(CodePage, Win32BufferConventions) {
    // With -1 as the length the terminator is counted: two characters plus one gives 3.
    int need = MultiByteToWideChar(CP_UTF8, 0, "中a", -1, nullptr, 0);
    EXPECT_EQ(need, 3);
    char16_t buf[3];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "中a", -1, buf, 3), 3);
    EXPECT_EQ(std::u16string(buf), u"中a");
    // A buffer of 2 cannot also take the terminator, so the call returns 0 instead of truncating.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "中a", -1, buf, 2), 0);
    char out[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"中", -1, out, sizeof out, nullptr, nullptr), 3);
    EXPECT_STREQ(out, "\xD6\xD0");
}
