// The fonts made ready on a thread of their own as the program starts measure and draw exactly as
// fonts made on demand: a child process measures without the warm-up, this one with it.
#include "platform/Afx.h"
#include "platform/gdi/GdiInternal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Metrics, extents and the drawn pixels of a few faces, as one list of numbers.
std::vector<std::int64_t> Measure() {
    struct Face {
        const char16_t* name;
        int height;
        int weight;
    } faces[] = {{u"宋体", -12, FW_NORMAL}, {u"宋体", -12, FW_BOLD}, {u"黑体", 16, FW_BOLD}, {u"Arial", -13, FW_NORMAL}};
    const char16_t* texts[] = {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", u"产品目录 123"};
    std::vector<std::int64_t> out;
    for (const Face& f : faces) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 400, 24);
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        CFont font;
        font.CreateFont(f.height, 0, 0, 0, f.weight, 0, 0, 0, 0, 0, 0, 0, 0, f.name);
        CFont* oldFont = dc.SelectObject(&font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        out.insert(out.end(), {tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmAveCharWidth, tm.tmMaxCharWidth});
        for (const char16_t* text : texts) {
            const CSize extent = dc.GetTextExtent(text);
            out.insert(out.end(), {extent.cx, extent.cy});
            dc.FillSolidRect(0, 0, 400, 24, RGB(255, 255, 255));
            dc.TextOut(0, 0, text);
            std::int64_t ink = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 400; ++x) ink = ink * 31 + static_cast<std::int64_t>(dc.GetPixel(x, y));
            out.push_back(ink);
        }
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
    }
    return out;
}

TEST(FontWarmUp, FontsPreparedAtStartMeasureAndDrawAsFontsMadeOnDemand) {
    // Forked before any thread or font exists here (each test runs in a process of its own), the
    // child makes its fonts on demand and hands its numbers back through a pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        const std::vector<std::int64_t> numbers = Measure();
        const char* p = reinterpret_cast<const char*>(numbers.data());
        std::size_t left = numbers.size() * sizeof(std::int64_t);
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) ::_exit(1);
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    qv::StartFontWarmUp();
    qv::StartFontWarmUp();  // once only
    const std::vector<std::int64_t> warm = Measure();

    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(bytes.size(), warm.size() * sizeof(std::int64_t));
    std::vector<std::int64_t> onDemand(warm.size());
    std::memcpy(onDemand.data(), bytes.data(), bytes.size());
    EXPECT_EQ(warm, onDemand);
    EXPECT_GT(warm[0], 0);
}

}  // namespace
