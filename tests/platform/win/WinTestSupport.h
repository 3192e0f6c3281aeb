// Shared pieces of the window manager's tests: a fixture that leaves no window or host state behind,
// a recording window class, and the scripted user.
#pragma once

#include "platform/Afx.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {

// Every message a window of the "QvRecorder" class receives, by name, in order.
struct MessageLog {
    std::vector<std::string> entries;
    void Clear() { entries.clear(); }
    std::string Joined() const;
};
MessageLog& Log();
std::string MessageName(UINT message);
// Registers "QvRecorder": logs "<text>:<message>" for each message it is sent, then default handling.
void RegisterRecorderClass();
HWND CreateRecorder(LPCTSTR name, DWORD style, const RECT& r, HWND parent, UINT id = 0, DWORD exStyle = 0);

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    qv::HeadlessHost& Host() { return qv::Headless(); }
    qv::ScriptedUser user;
};

}  // namespace qvtest
