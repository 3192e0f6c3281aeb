// A private X server for a test: Xvfb on a display number it picks itself, with $DISPLAY set to
// it while the object lives, with one screen of the size given. Start-up is bounded in real time.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace qvtest {

class XvfbDisplay {
public:
    explicit XvfbDisplay(int width = 1280, int height = 800);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False when Xvfb is not installed (the test then skips) or did not come up.
    bool Started() const { return !m_name.empty(); }
    static bool Installed();
    const std::string& Name() const { return m_name; }   // ":N"

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// Runs a program to its end (bounded), giving the caller's pump a turn while it waits, so that an
// X client of this process keeps answering meanwhile. Returns the exit status and its output.
int RunTool(const std::vector<std::string>& argv, std::string* out, void (*pump)() = nullptr, int timeoutMs = 20000);

// One turn of the program's side under the live host: its messages, then the desktop's events for at
// most 20 ms or until the next timer is due, then the messages those brought.
void PumpOnce();
// Turns until the condition holds; real time, bounded. False when the time ran out.
bool PumpUntil(const std::function<bool()>& done, int ms = 15000);

}  // namespace qvtest
