/*
 * Runs the demo generator executable twice into separate temporary folders and checks both runs
 * produced the same set of files with identical bytes. It then writes a row into the generated
 * UserDb.mdb and runs the generator again over that folder, to check the row is still there
 * afterwards.
 */
#include "data/CADOServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Maps each regular file under dir, keyed by its path relative to dir, to its contents, so two
// trees compare equal only when they hold the same names with the same bytes.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = qvtest::ReadFile(e.path());
    return out;
}

int RunDemogen(const fs::path& dir) {
    // Both the executable and the folder are wrapped in double quotes so a path with spaces
    // reaches the shell as one argument; the raw std::system status is returned, so zero means the
    // command exited with status zero.
    const std::string command = std::string("\"") + QV_DEMOGEN + "\" \"" + dir.string() + "\"";
    return std::system(command.c_str());
}

// Two runs write the same bytes, and a second run into the same folder keeps the user's rules.
TEST(DemoGenerator, WritesTheSameFilesEveryTimeAndKeepsTheUsersRules) {
    qvtest::TempDir a, b;
    ASSERT_EQ(RunDemogen(a.path()), 0);
    ASSERT_EQ(RunDemogen(b.path()), 0);
    const auto first = Files(a.path());
    // More than 100 files keeps two empty or aborted runs from passing as equal.
    EXPECT_GT(first.size(), 100u);
    EXPECT_TRUE(first == Files(b.path()));

    {
        CADOServer user;
        ASSERT_TRUE(user.OpenAccessDb(CString::FromUtf8((a.path() / "UserDb.mdb").string()), u""));
        ASSERT_TRUE(user.Execute(u"insert into CharacteristicValue (characteristicValueId, DimensionRule) values (10010101, 'mine')"));
    }
    // The block above has ended, so its CADOServer is destroyed before the generator runs over the
    // same UserDb.mdb.
    ASSERT_EQ(RunDemogen(a.path()), 0);
    CADOServer user;
    ASSERT_TRUE(user.OpenAccessDb(CString::FromUtf8((a.path() / "UserDb.mdb").string()), u""));
    CString rule;
    user.QueryValue(u"select DimensionRule from CharacteristicValue where characteristicValueId = 10010101", &rule);
    EXPECT_EQ(rule, CString(u"mine"));
}

}  // namespace
