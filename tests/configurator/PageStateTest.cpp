// What the page takes from the settings file and hands to the desktop: fonts, the back button,
// documents opened by the user's own programs.
#include "EngineTestSupport.h"

#include "common/CIniFile.h"
#include "configurator/SettingFont.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiDefs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace enginetest {
namespace {

// The absent-key case has to come first: every later case writes the same key into the settings
// file and none removes it.
TEST(SettingFontTest, ThreePartsMakeAFont) {
    qvtest::TempDir dir;
    g_strUserIni = U(dir / "Quarvelin.Ini");
    struct Case {
        const char16_t* value;  // nullptr: key absent
        bool made;
        int height;
        int weight;
    };
    const Case cases[] = {
        {nullptr, true, 12, FW_BOLD},  // the default "宋体,12,1"
        {u"Arial,16,0", true, 16, FW_NORMAL},
        {u"Arial,12", false, 0, 0},
        {u"Arial,12,1,9", false, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.value) CIniFile::WriteString(u"Font", u"Name", c.value, g_strUserIni);
        // The third part gives the weight, 1 for FW_BOLD and 0 for FW_NORMAL; a value with two or
        // four parts makes no font, and the caller gets null.
        std::unique_ptr<CFont> font(CreateSettingFont(u"Name", u"宋体,12,1"));
        ASSERT_EQ(font != nullptr, c.made) << (c.value ? CString(c.value).ToUtf8() : "default");
        if (!font) continue;
        LOGFONT lf{};
        ASSERT_TRUE(font->GetLogFont(&lf));
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    }
}

class DesktopOpenerTest : public EngineFixture {};

// Row 6 hides the two buttons whose flags are exactly '0'; row 7's '00', '' and ' 1' hide nothing,
// and neither does a product without a row.
TEST_F(DesktopOpenerTest, DisplayFlagsHideOnlyExactZeros) {
    Exec(u"insert into offerItem (offerItemId, ShowDimSetting, ShowDim, ShowPutCAD, ShowDimDesc) values (6, '0', '0', '1', '1')");
    Exec(u"insert into offerItem (offerItemId, ShowDimSetting, ShowDim, ShowPutCAD, ShowDimDesc) values (7, '00', '', ' 1', '1')");
    Open(6);
    // Cleared after Open, so only what ApplyDisplayFlags shows or hides is compared.
    view.shown.clear();  // the attachment buttons
    page->ApplyDisplayFlags();
    EXPECT_EQ(view.shown, (std::map<int, bool>{{IDC_COPY_TO_CURRENT, false}, {IDC_SHOW_DESCRIPTION, false}}));
    Open(7);
    view.shown.clear();
    page->ApplyDisplayFlags();
    EXPECT_TRUE(view.shown.empty());
    Open(8);  // no product row
    view.shown.clear();
    page->ApplyDisplayFlags();
    EXPECT_TRUE(view.shown.empty());
}

// The opener script writes its one argument into a FIFO, so the test can read what the page handed
// to the desktop.
TEST_F(DesktopOpenerTest, PdfAndOtherKindsGoToTheDesktopAndBackNeedsTheMainWindow) {
    const std::filesystem::path fifo = dir / "opened.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path script = dir / "opener";
    qvtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + fifo.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("QV_OPENER", script.c_str(), 1);
    qvtest::WriteFile(dir / "doc.pdf", "%PDF-1.4\n");
    Product(5, u"");
    Open(5);
    auto open = [&](const char16_t* type, const char16_t* code, const char16_t* remote) {
        // The read end is opened without blocking before the call, so the script's open for
        // writing finds a reader and does not hang.
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        CStringArray triple;
        triple.Add(type);
        triple.Add(code);
        triple.Add(remote);
        page->OpenAttachment(triple, u"文档");
        std::string received;
        pollfd p{fd, POLLIN, 0};
        char buffer[512];
        // Reading stops when the writer closes (read returns 0), when poll reports no input, or
        // after 30 seconds with nothing.
        while (::poll(&p, 1, 30000) == 1) {
            const ssize_t n = (p.revents & POLLIN) ? ::read(fd, buffer, sizeof buffer) : 0;
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return received;
    };
    // The local file exists, so its path goes out in place of the remote address.
    EXPECT_EQ(open(u"PDF", u"<%InstallPath%>doc.pdf", u"http://example.invalid/x.pdf"), (dir / "doc.pdf").string() + "\n");
    // No local file: the remote address is opened.
    EXPECT_EQ(open(u"xls", u"<%InstallPath%>missing.xls", u"http://example.invalid/t.xls"), "http://example.invalid/t.xls\n");
    ::unsetenv("QV_OPENER");

    page->OnBack();
    EXPECT_EQ(view.backs, 1);
    // Without the main window, a second OnBack leaves the count at one.
    view.mainWindow = FALSE;
    page->OnBack();
    EXPECT_EQ(view.backs, 1);
}

}  // namespace
}  // namespace enginetest
