// The secret store's fallbacks: without a session bus the secret service is unavailable (and the
// lookup returns at once), the user's settings folder follows XDG_CONFIG_HOME, and a settings
// file counts as private only while no one but its owner may read or write it.
#include "platform/secret/SecretStore.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(SecretStoreTest, WithoutASessionBusTheServiceIsUnavailable) {
    // The secret service library is loaded by the first lookup (no test before this one makes
    // one), and the answer comes from it: it tried the bus.
    EXPECT_EQ(::dlopen(QV_SECRET_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);
    qvtest::TempDir dir;
    qvtest::ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-bus").string());
    CString password = u"left over";
    EXPECT_EQ(qv::SecretLookup::Unavailable,
              qv::LookupPassword("com.quarvelin.Test", {{"server", "127.0.0.1"}, {"user", "u"}}, &password));
    EXPECT_TRUE(password.IsEmpty());
    EXPECT_NE(::dlopen(QV_SECRET_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST(SecretStoreTest, TheSettingsFolderFollowsTheEnvironment) {
    {
        qvtest::ScopedVariable config("XDG_CONFIG_HOME", "/x/config");
        EXPECT_EQ(CString(u"/x/config/quarvelin"), qv::UserSettingsFolder());
    }
    qvtest::ScopedVariable config("XDG_CONFIG_HOME", "");
    qvtest::ScopedVariable home("HOME", "/home/u");
    EXPECT_EQ(CString(u"/home/u/.config/quarvelin"), qv::UserSettingsFolder());
}

TEST(SecretStoreTest, OnlyAFileOfTheOwnersAloneIsPrivate) {
    qvtest::TempDir dir;
    const fs::path file = dir / "UpDwg.Ini";
    EXPECT_EQ(qv::FileAccess::Missing, qv::GetFileAccess(CString::FromUtf8(file.string())));
    EXPECT_EQ(qv::FileAccess::Missing, qv::GetFileAccess(CString::FromUtf8(dir.path().string())));
    qvtest::WriteFile(file, "[UpDwg]\n");
    using P = fs::perms;
    const std::pair<P, qv::FileAccess> cases[] = {
        {P::owner_read | P::owner_write, qv::FileAccess::OwnerOnly},
        {P::owner_read, qv::FileAccess::OwnerOnly},
        {P::owner_read | P::owner_write | P::group_read, qv::FileAccess::Shared},
        {P::owner_read | P::owner_write | P::others_read, qv::FileAccess::Shared},
        {P::owner_read | P::others_write, qv::FileAccess::Shared},
    };
    for (const auto& [perms, access] : cases) {
        fs::permissions(file, perms);
        EXPECT_EQ(access, qv::GetFileAccess(CString::FromUtf8(file.string()))) << static_cast<int>(perms);
    }
}

TEST(ReadableRegularFileTest, FoldersDevicesAndMissingFilesAreNot) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "a.dwg", "x");
    fs::create_symlink(dir / "a.dwg", dir / "link.dwg");
    const std::pair<fs::path, BOOL> cases[] = {
        {dir / "a.dwg", TRUE}, {dir / "link.dwg", TRUE}, {dir.path(), FALSE}, {dir / "missing", FALSE},
        {"/dev/null", FALSE},
    };
    for (const auto& [path, readable] : cases)
        EXPECT_EQ(readable, qv::IsReadableRegularFile(CString::FromUtf8(path.string()))) << path;
}

}  // namespace
