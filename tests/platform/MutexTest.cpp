// The named single-instance mutex between real processes.
#include "platform/sys/Mutex.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// environ is passed to posix_spawn so the probes see the XDG_RUNTIME_DIR the fixture sets.
extern char** environ;

namespace {

// The mutexes of a test live in a runtime folder of its own, so parallel runs never meet.
class NamedMutex : public ::testing::Test {
protected:
    // Before each test the variable points at this fixture's temporary folder; any former value is
    // kept for TearDown.
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_old = old;
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    // Restores the former value, or removes the variable if there was none.
    void TearDown() override {
        if (m_old) {
            ::setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

    // Runs the probe in "try" mode to its end; its exit code.
    static int TryInOtherProcess(const std::string& name) {
        pid_t pid = -1;
        std::string probe = QV_MUTEX_PROBE, mode = "try", arg = name;
        char* argv[] = {probe.data(), mode.data(), arg.data(), nullptr};
        // Gives -1 when the probe cannot be spawned or does not exit normally, a value no test
        // expects.
        if (::posix_spawn(&pid, probe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A probe that holds the mutex until its input is closed.
    struct Holder {
        pid_t pid = -1;
        int input = -1;
        std::string firstLine;
    };
    static Holder StartHolder(const std::string& name) {
        Holder h;
        int in[2], out[2];
        // O_CLOEXEC keeps the pipe ends out of every spawned probe except the two duplicated onto
        // its standard input and output, so the probe sees end of input when the test closes its
        // write end.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return h;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string probe = QV_MUTEX_PROBE, mode = "hold", arg = name;
        char* argv[] = {probe.data(), mode.data(), arg.data(), nullptr};
        ::posix_spawn(&h.pid, probe.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // The input's write end stays open: the probe holds the mutex until Finish closes it.
        h.input = in[1];
        char c;
        // Reads one character at a time up to the newline, giving up after 30 seconds without
        // data, so firstLine is the error the probe printed.
        pollfd p{out[0], POLLIN, 0};
        while (::poll(&p, 1, 30000) == 1 && ::read(out[0], &c, 1) == 1 && c != '\n') h.firstLine += c;
        ::close(out[0]);
        return h;
    }
    static int Finish(Holder& h) {
        ::close(h.input);
        int status = 0;
        ::waitpid(h.pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    qvtest::TempDir runtime;

private:
    std::optional<std::string> m_old;
};

TEST_F(NamedMutex, ASecondProcessFindsItHeldUntilItIsClosed) {
    HANDLE mine = CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A named mutex appears as a lock file in the runtime folder, its name built from the user id
    // and the mutex name.
    EXPECT_TRUE(std::filesystem::exists(runtime / ("qv-mutex-" + std::to_string(::getuid()) + "-QuarvelinExe.lock")));
    EXPECT_EQ(TryInOtherProcess("QuarvelinExe"), 1);
    EXPECT_EQ(TryInOtherProcess("OtherName"), 0);

    // Another handle of this process finds it too.
    HANDLE again = CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    // A second create in the same process returns a handle but reports that the mutex already
    // existed.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(again));

    EXPECT_TRUE(CloseHandle(mine));
    EXPECT_FALSE(CloseHandle(mine));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Once both handles are closed, another process gets it first again.
    EXPECT_EQ(TryInOtherProcess("QuarvelinExe"), 0);
}

TEST_F(NamedMutex, ItIsReleasedWhenTheHoldingProcessEnds) {
    Holder holder = StartHolder("QuarvelinExe");
    ASSERT_GT(holder.pid, 0);
    // The holder printed 0, so it created the mutex first.
    ASSERT_EQ(holder.firstLine, "0");
    HANDLE mine = CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(mine);
    // Closing the holder's input lets it exit, and its ending releases the mutex.
    EXPECT_EQ(Finish(holder), 0);
    mine = CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(mine);
}

TEST_F(NamedMutex, AProgramStartedByTheHolderDoesNotKeepIt) {
    HANDLE mine = CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    Holder child = StartHolder("QuarvelinExe");  // started while we hold it: it finds it held
    ASSERT_EQ(child.firstLine, "183");
    CloseHandle(mine);
    EXPECT_EQ(TryInOtherProcess("QuarvelinExe"), 0);  // the child still runs, but holds nothing
    EXPECT_EQ(Finish(child), 0);
}

TEST_F(NamedMutex, NamesStayInsideTheRuntimeFolder) {
    // Names with separators and parent steps, one with non-ASCII and a space, and the unnamed
    // case.
    const char16_t* names[] = {u"Local\\a/../../b", u"../escape", u"互斥 量", nullptr};
    for (const char16_t* name : names) {
        HANDLE h = CreateMutexW(nullptr, TRUE, name);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        HANDLE second = CreateMutexW(nullptr, FALSE, name);
        // An unnamed mutex is not shared, so the second create makes a new one and reports
        // success.
        EXPECT_EQ(GetLastError(), name ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        CloseHandle(second);
        CloseHandle(h);
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(runtime.path())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    // Three named mutexes leave three plain lock files, the unnamed one none, and no name reaches
    // the parent folder.
    EXPECT_EQ(files, 3);
    EXPECT_FALSE(std::filesystem::exists(runtime.path().parent_path() / "escape.lock"));
}

}  // namespace
