// Starting a program: no shell, arguments passed as they are.
#include "platform/sys/Process.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/UpdateTestMain.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

namespace {

// The child is this test program itself, started with the record variable in its environment; the
// expected record is its own path and then the argument, each on a line of its own, so the file
// shows exactly what the child received.
TEST(StartProcess, PassesItsArgumentUntouched) {
    qvtest::TempDir dir;
    nettest::ScopedEnvironment env;
    const std::filesystem::path record = dir / "record.txt";
    env.Set(kProgramCopyRecordVariable, record.string());
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Blanks, both kinds of quote, a variable, a command substitution, a pipe and a glob: if a
    // shell stood in between, any of these would split or change the argument and the recorded
    // line would differ.
    const std::string argument = "/A DIR/with 'quotes' \"and\" $HOME;`x`|*\\";
    const long pid = qv::StartProcess(self, {argument});
    ASSERT_GT(pid, 0);
    int status = 0;
    // The child is reaped by its own pid before the record is read, so the file is complete when
    // it is compared.
    ASSERT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(qvtest::ReadFile(record), self + "\n" + argument + "\n");
}

// None of these three paths yields a pid; each call returns -1.
TEST(StartProcess, AMissingOrNonExecutableProgramIsNotStarted) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "plain.txt", "not a program");
    EXPECT_EQ(qv::StartProcess((dir / "missing").string(), {}), -1);
    EXPECT_EQ(qv::StartProcess((dir / "plain.txt").string(), {}), -1);
    EXPECT_EQ(qv::StartProcess("", {}), -1);
}

}  // namespace
