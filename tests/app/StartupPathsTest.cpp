/*
 * Tests ExpandDbConnect's placeholder substitution, and checks GetProgramDirectory's upper-cased,
 * slash-ended form against the running test program's folder.
 */
#include "app/StartupPaths.h"
#include "platform/sys/PathResolve.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(StartupPaths, DbConnectPlaceholders) {
    struct Case { const char16_t* value; const char16_t* expected; };
    // <%InstallPath%> becomes the given directory, and <%Country%> or <%country%> becomes the
    // country code at every occurrence; other casings stay literal.
    const Case cases[] = {
        {u"<%InstallPath%>DATA\\<%Country%>.mdb", u"C:\\APP\\DATA\\cn.mdb"},
        {u"<%InstallPath%><%country%>\\<%country%>.mdb", u"C:\\APP\\cn\\cn.mdb"},
        {u"<%INSTALLPATH%>x.mdb", u"<%INSTALLPATH%>x.mdb"},  // case-sensitive
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandDbConnect(c.value, u"C:\\APP\\", u"cn"), c.expected);
}

TEST(StartupPaths, ProgramDirectoryIsUpperCaseWithSeparator) {
    const CString dir = GetProgramDirectory();
    ASSERT_FALSE(dir.IsEmpty());
    CString upper = dir;
    upper.MakeUpper();
    EXPECT_EQ(dir, upper);
    // Ends in '/', so a file name can be appended directly, as the check below does.
    EXPECT_EQ(dir.Right(1), u"/");
    // The upper-cased directory still names the folder of this test program.
    EXPECT_TRUE(std::filesystem::exists(qv::ResolvePath(dir + u"app_tests")) ||
                std::filesystem::exists(qv::ResolvePath(dir + u"APP_TESTS")));
}
