// System helpers: processes, version code, desktop shortcuts, restart, layered windows.
#include "common/LayeredWindowApi.h"
#include "common/SystemHelpers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Turns a filesystem path into a backslash-separated CString, the form the helpers take.
CString Win(const fs::path& p) {
    CString s = CString::FromUtf8(p.string());
    s.Replace(u'/', u'\\');
    return s;
}

TEST(SystemHelpers, TheRunningTestIsListedByItsExactProgramName) {
    // The test program's own file name, read from the /proc link to the running executable.
    const CString self = CString::FromUtf8(fs::read_symlink("/proc/self/exe").filename().string());
    CStringArray names;
    names.Add(u"kept");
    // Names are appended after the existing "kept" entry rather than replacing it.
    ListProcessNames(&names);
    ASSERT_GT(names.GetSize(), 1);
    EXPECT_EQ(names[0], u"kept");
    bool found = false;
    for (int i = 1; i < names.GetSize(); ++i) found = found || names[i] == self;
    EXPECT_TRUE(found) << self.ToUtf8();

    CString otherCase = self;
    otherCase.MakeUpper();
    EXPECT_TRUE(IsProcessRunning(self));
    // A process name matches only in full and with exact case.
    EXPECT_FALSE(IsProcessRunning(otherCase));
    EXPECT_FALSE(IsProcessRunning(self.Left(self.GetLength() - 1)));
    EXPECT_FALSE(IsProcessRunning(u""));
}

TEST(SystemHelpers, VersionCodeIsTheCachedCodeOfALaterWindowsNt) {
    EXPECT_EQ(GetWindowsVersionCode(), 5);
    // Called twice to show that the second call returns the same cached code.
    EXPECT_EQ(GetWindowsVersionCode(), 5);
}

TEST(SystemHelpers, RestartIsRefused) { EXPECT_FALSE(RebootWindows()); }

TEST(SystemHelpers, ShortcutIsADesktopEntryWithItsArgumentsQuoted) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "My App/app.exe", "");
    qvtest::WriteFile(dir / "My App/app.ico", "");
    const std::string app = (dir / "My App").string();
    const struct {
        CString arguments;
        std::string exec;
    } cases[] = {
        {u"", "\"" + app + "/app.exe\""},
        {u"/s plain", "\"" + app + "/app.exe\" /s plain"},
        {u"\"C:\\Program Files\\x\" 100% $HOME", "\"" + app + "/app.exe\" \"C:\\\\\\\\Program Files\\\\\\\\x\" 100%% \"\\\\$HOME\""},
        {u"say\\\"hi\\\" `id` a\\b", "\"" + app + "/app.exe\" \"say\\\\\"hi\\\\\"\" \"\\\\`id\\\\`\" \"a\\\\\\\\b\""},
        {u"\"\"  tab\there", "\"" + app + "/app.exe\" \"\" tab here"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CreateShellShortcut(Win(dir / "my app/APP.EXE"), Win(dir / "Start 中文.lnk"), c.arguments,
                                        Win(dir / "my app"), Win(dir / "My App/app.ico")));
        // No .lnk file is made; the entry takes the link's title as its Name and the .desktop
        // extension.
        EXPECT_FALSE(fs::exists(dir / "Start 中文.lnk"));
        EXPECT_EQ(qvtest::ReadFile(dir / "Start 中文.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Start 中文\nExec=" + c.exec + "\nPath=" + app +
                      "\nIcon=" + app + "/app.ico\n")
            << c.arguments.ToUtf8();
    }
    // A missing target folder or an empty program path gives FALSE.
    EXPECT_FALSE(CreateShellShortcut(Win(dir / "My App/app.exe"), Win(dir / "missing/x.desktop"), u"", u"", u""));
    EXPECT_FALSE(CreateShellShortcut(u"", Win(dir / "y.desktop"), u"", u"", u""));
}

TEST(SystemHelpers, LayeredWindowCallsReportNotFoundWithoutTouchingTheWindow) {
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x10));  // not a real window: must stay unused
    // The layered-window calls report the API as missing and return 0, and asking to initialise it
    // does not change that.
    EXPECT_FALSE(HasLayeredWindowApi());
    EXPECT_FALSE(InitLayeredWindowApi());
    EXPECT_EQ(CallSetLayeredWindowAttributes(window, 0x00FF00FF, 128, 2), 0);
    EXPECT_EQ(CallUpdateLayeredWindow(window, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 2), 0);
    EXPECT_FALSE(HasLayeredWindowApi());
}

}  // namespace
