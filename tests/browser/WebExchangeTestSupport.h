// The pieces the tests of the web drawing tree and the drawing upload page share: a program
// directory and per-user settings of the test's own, the online flag set, a recording desktop
// opener, the user's settings folder inside the test's folder and no session bus (so the desktop's
// secret service is never asked), and a visible frame to hold the page.
#pragma once

#include "common/Globals.h"
#include "platform/Afx.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/net/WinInet.h"
#include "res/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

namespace fs = std::filesystem;

class WebExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallResources();
        qv::Headless().Reset();
        programDir = dir / "prog";
        fs::create_directories(programDir);
        fs::create_directories(dir / "config");
        opened = dir / "opened.txt";
        const fs::path opener = dir / "opener";
        qvtest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
        fs::permissions(opener, fs::perms::owner_all);
        m_variables.push_back(std::make_unique<qvtest::ScopedVariable>("QV_OPENER", opener.string()));
        m_variables.push_back(std::make_unique<qvtest::ScopedVariable>("XDG_CONFIG_HOME", (dir / "config").string()));
        m_variables.push_back(std::make_unique<qvtest::ScopedVariable>(
            "DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-session-bus").string()));
        qv::SetNetTimeouts(qv::NetTimeouts{5000, 5000});

        m_oldAppDir = g_strAppDir;
        m_oldUserIni = g_strUserIni;
        m_oldOnline = g_bOnline;
        m_oldUserId = g_strUserID;
        g_strAppDir = Text(programDir) + u"\\";
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
        g_strUserID = u"u42";
        g_bOnline = TRUE;
    }
    void TearDown() override {
        for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetTopWindow(nullptr)) ::DestroyWindow(h);
        qv::PumpMessages();
        qv::SetNetTimeouts(qv::NetTimeouts{});
        g_strAppDir = m_oldAppDir;
        g_strUserIni = m_oldUserIni;
        g_bOnline = m_oldOnline;
        g_strUserID = m_oldUserId;
        m_variables.clear();
        qv::Headless().Reset();
    }

    static CString Text(const fs::path& p) { return CString::FromUtf8(p.string()); }
    qv::HeadlessHost& Host() { return qv::Headless(); }

    CWnd& Frame() {
        if (!m_frame.GetSafeHwnd()) {
            LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                              reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
            m_frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
        }
        return m_frame;
    }

    // Answers every message box with the answer given for its text's start, else the default.
    void Answer(std::vector<std::pair<CString, int>> answers) {
        Host().SetMessageBoxResponder([answers](const qv::MessageBoxRecord& box) {
            for (const auto& [start, answer] : answers)
                if (box.text.Left(start.GetLength()) == start) return answer;
            return (box.type & 0xF) == MB_YESNO ? IDNO : IDOK;
        });
    }
    std::vector<CString> BoxTexts() {
        std::vector<CString> texts;
        for (const qv::MessageBoxRecord& b : Host().MessageBoxes()) texts.push_back(b.text);
        return texts;
    }
    // What the desktop opener was handed, one line per opening, once the line expected last is
    // there (real time: the opener is a process of its own).
    std::string Opened(const std::string& expectedLast) {
        for (int i = 0; i < 3000; ++i) {
            std::error_code ec;
            if (fs::exists(opened, ec)) {
                const std::string text = qvtest::ReadFile(opened);
                if (text.find(expectedLast + "\n") != std::string::npos) return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "timed out";
    }

    qvtest::TempDir dir;
    fs::path programDir;
    fs::path opened;
    qv::ScriptedUser user;

private:
    CWnd m_frame;
    std::vector<std::unique_ptr<qvtest::ScopedVariable>> m_variables;
    CString m_oldAppDir, m_oldUserIni, m_oldUserId;
    BOOL m_oldOnline = FALSE;
};

}  // namespace webtest
