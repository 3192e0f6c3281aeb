// The drawing upload page on the live host under a private Xvfb server: the page's script writes the
// upload request into its body after loading, the page's 100 ms timer reads it from the WebKit view,
// and the question comes up as a real window. Enter takes its default, No: nothing is sent.
#include "browser/pages/CDlgUpDwg.h"
#include "common/Globals.h"
#include "platform/Afx.h"
#include "platform/host/live/LiveHost.h"
#include "platform/win/HostChoice.h"
#include "platform/win/WindowHooks.h"
#include "platform/win/WindowManager.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "tests/live/XvfbDisplay.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using qvtest::PumpOnce;
using qvtest::PumpUntil;

// The page, counting the passes of its timer.
class CCountingUpDwg : public CDlgUpDwg {
public:
    int timerPasses = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && static_cast<int>(wParam) == m_nTimerID) ++timerPasses;
        return CDlgUpDwg::WindowProc(message, wParam, lParam);
    }
};

// A question asked again after the answer, recorded and answered No at once.
int g_questionsAfterAnswer = 0;
int CountQuestion(HWND, const CString&, const CString&, UINT) {
    ++g_questionsAfterAnswer;
    return IDNO;
}

class LiveUploadPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qvtest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        static qvtest::XvfbDisplay display;
        ASSERT_TRUE(display.Started()) << "Xvfb did not start";
        setenv("DISPLAY", display.Name().c_str(), 1);
        setenv("QV_HOST", "live", 1);
        ASSERT_EQ(qv::HostKind::Live, qv::ChooseHost());
        InstallResources();
        m_oldAppDir = g_strAppDir;
        m_oldUserIni = g_strUserIni;
        g_strAppDir = CString::FromUtf8(dir.path().string()) + u"/";
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
    }
    void TearDown() override {
        if (m_frame.m_hWnd) m_frame.DestroyWindow();
        qv::WindowManager::Get().PumpUntilIdle();
        qv::SetHost(nullptr);
        unsetenv("QV_HOST");
        g_strAppDir = m_oldAppDir;
        g_strUserIni = m_oldUserIni;
    }

    qvtest::TempDir dir;
    CWnd m_frame;

private:
    CString m_oldAppDir, m_oldUserIni;
};

TEST_F(LiveUploadPageTest, TheScriptsRequestIsReadFromTheWebViewAndEnterAnswersNo) {
    const fs::path root = dir / "ftproot";
    fs::create_directories(root);
    qvtest::FtpServerOptions o;
    o.root = root;
    qvtest::FtpTestServer ftp(o);
    ASSERT_NE(0, ftp.Port());
    const fs::path drawing = dir / "a.dwg";
    qvtest::WriteFile(drawing, "AC1032 drawing");
    // The page shows its form, then its script puts the request in the body, as the upload site does.
    qvtest::WriteFile(dir / "upload.html",
                      "<html><head><meta charset=\"utf-8\"></head><body><p>图纸上传</p><script>"
                      "setTimeout(function() { document.body.innerHTML = '\"文件正在上传，请等待。。。\"|" +
                          drawing.string() + "|up\\\\a.dwg'; }, 300);</script></body></html>");
    qvtest::WriteFile(dir / "UpDwg.Ini", "[UpDwg]\nweb=<%InstallPath%>upload.html\nFtpServer=127.0.0.1:" +
                                             std::to_string(ftp.Port()) + "\nFtpUser=drawings\n");

    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, u"QvLiveUpload", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CRect(40, 40, 600, 440), nullptr, 0));
    CCountingUpDwg page;
    ASSERT_TRUE(page.Create(IDD_UP_DWG, &m_frame));
    page.MoveWindow(0, 0, 540, 360);
    page.ShowWindow(SW_SHOW);
    m_frame.ShowWindow(SW_SHOW);

    // The question window comes up from the page's timer; Enter on it takes the default button.
    // (The tool runs while this process pumps, so the page's message loop keeps going meanwhile.)
    std::string out;
    const int rc = qvtest::RunTool(
        {"/bin/sh", "-ec",
         "id=$(/usr/bin/xdotool search --sync --onlyvisible --name '^提示$'); "
         "/usr/bin/xdotool windowfocus --sync \"$id\"; /usr/bin/xdotool key Return"},
        &out, &PumpOnce, 30000);
    EXPECT_EQ(0, rc) << out;
    EXPECT_TRUE(PumpUntil([&] { return !page.m_strLocalFile.IsEmpty() && !page.IsUploading(); }));
    EXPECT_EQ(CString::FromUtf8(drawing.string()), page.m_strLocalFile);
    EXPECT_EQ(CString(u"up/a.dwg"), page.m_strRemotePath);
    // No: the server never heard from us, and the request shown on is not asked again while the
    // page's timer reads the view's body a few more times.
    const qv::MessageBoxRunner shown = qv::GetMessageBoxRunner();
    qv::SetMessageBoxRunner(&CountQuestion);
    const int passes = page.timerPasses;
    EXPECT_TRUE(PumpUntil([&] { return page.timerPasses >= passes + 3; }));
    qv::SetMessageBoxRunner(shown);
    EXPECT_EQ(0, g_questionsAfterAnswer);
    EXPECT_FALSE(page.IsUploading());
    EXPECT_TRUE(ftp.Commands().empty());
    page.DestroyWindow();
}

}  // namespace
