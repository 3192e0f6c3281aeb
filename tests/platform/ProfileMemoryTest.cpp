// A settings file is read in memory near its size, however many lines it has: a file of millions
// of empty or tiny lines (a damaged disk, a hostile download) must not take hundreds of bytes per line.
#include "platform/sys/Profile.h"
#include "platform/sys/TextLines.h"
#include "tests/platform/HeapPeak.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes) out += piece;
    return out;
}

std::string Numbered(const char* before, const char* after, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + 32);
    for (int i = 0; out.size() < bytes; ++i) out += before + std::to_string(i) + after;
    return out;
}

TEST(ProfileMemory, AFileOfMillionsOfShortLinesIsReadNearItsSize) {
    constexpr std::size_t kBytes = std::size_t{2} << 20;
    const std::string last = "\n[last]\nkey=found\n";
    std::string last16;
    for (const char c : last) last16 += std::string{c, '\0'};
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"line feeds", Repeat("\n", kBytes)},
        {"CR LF", Repeat("\r\n", kBytes)},
        {"lone CR", Repeat("\r", kBytes)},
        {"UTF-16 line feeds", "\xFF\xFE" + Repeat(std::string("\n\0", 2), kBytes) + last16},
        {"blanks and comments", Repeat(" \n;\n", kBytes)},
        {"headers", Numbered("[s", "]\n", kBytes)},
        {"keys of one section", "[s]\n" + Numbered("k", "=\n", kBytes)},
        {"list lines", "[s]\n" + Numbered("", "\n", kBytes)},
    };
    for (Case& c : cases)
        if (c.body.rfind("\xFF\xFE", 0) != 0) c.body += last;
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const std::filesystem::path file = dir / "big.ini";
        // The value asked for is at the very end: every line is gone through.
        qvtest::WriteFile(file, c.body);
        const CString path = CString::FromUtf8(file.string());
        const long long before = qvtest::HeapHeld();
        qvtest::MarkHeapPeak();
        char16_t value[16] = {};
        GetPrivateProfileStringW(u"last", u"key", u"", value, 16, path);
        const long long taken = qvtest::HeapPeak() - before;
        EXPECT_EQ(CString(value), CString(u"found")) << c.what;
        const auto size = static_cast<long long>(std::filesystem::file_size(file));
        // The file itself and a word or two per line.
        EXPECT_LE(taken, 10 * size + (1 << 20)) << c.what << ": " << (taken >> 20) << " MB for " << (size >> 20) << " MB";

        const long long parsed = qvtest::HeapHeld();
        qvtest::MarkHeapPeak();
        qv::TextLines lines;
        ASSERT_TRUE(qv::ReadTextLines(file.string(), lines)) << c.what;
        EXPECT_EQ(lines[lines.size() - 1], u"key=found") << c.what;
        EXPECT_LE(qvtest::HeapPeak() - parsed, 10 * size + (1 << 20)) << c.what;
    }
}

}  // namespace
