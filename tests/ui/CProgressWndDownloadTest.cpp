// Downloads shown in a progress window once start-up has installed it.
#include "tests/platform/win/WinTestSupport.h"

#include "common/HttpTransport.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"
#include "ui/CProgressWndDownload.h"

namespace qvtest {
namespace {

class ProgressWndDownloadTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        InstallDownloadProgressWindow();
    }
    void TearDown() override {
        CDownloadProgress::SetFactory(nullptr);
        WinTest::TearDown();
    }
};

TEST_F(ProgressWndDownloadTest, TheInstalledFactoryMakesProgressWindows) {
    std::unique_ptr<CDownloadProgress> progress = CDownloadProgress::Create();
    auto* shown = dynamic_cast<CProgressWndDownload*>(progress.get());
    ASSERT_TRUE(shown);
    ASSERT_TRUE(progress->BeginModal(u"正在下载文件", FALSE));
    CProgressWnd& wnd = shown->Window();
    EXPECT_TRUE(wnd.IsWindowVisible());
    progress->SetRange(0, 4, 1);
    EXPECT_FALSE(wnd.GetUpdateRect(nullptr)) << "repainted at once";
    progress->StepIt();
    CString caption;
    wnd.GetWindowText(caption);
    EXPECT_EQ(CString(u"正在下载文件 [25%]"), caption);

    ::PostMessage(wnd.m_hWnd, WM_CHAR, VK_ESCAPE, 1);
    progress->PumpMessages(TRUE);
    EXPECT_TRUE(progress->IsCancelled());

    HWND hwnd = nullptr;
    {
        std::unique_ptr<CDownloadProgress> other = CDownloadProgress::Create();
        ASSERT_TRUE(other->BeginModal(u"x", FALSE));
        hwnd = dynamic_cast<CProgressWndDownload&>(*other).Window().m_hWnd;
        EXPECT_TRUE(::IsWindow(hwnd));
    }
    EXPECT_FALSE(::IsWindow(hwnd)) << "the window goes with its progress object";
}

// A window of the program that looks at the screen when its message comes through.
class CWatcher : public CWnd {
public:
    CString topCaption;
    afx_msg LRESULT OnLook(WPARAM, LPARAM) {
        CWnd* top = CWnd::FromHandle(::GetTopWindow(nullptr));
        if (top) top->GetWindowText(topCaption);
        // The user presses Esc in the progress window.
        ::PostMessage(::GetFocus(), WM_CHAR, VK_ESCAPE, 1);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CWatcher, CWnd)
    ON_MESSAGE(WM_APP, OnLook)
END_MESSAGE_MAP()

TEST_F(ProgressWndDownloadTest, ADownloadShowsTheWindowAndCompletesEvenWhenCancelled) {
    const std::string body(10240 * 5 + 17, 'q');
    HttpTestServer server([&](const HttpRequest&) { return HttpResponse::Text(200, body); });
    TempDir dir;
    const std::filesystem::path file = dir / "Update.zip";
    CWatcher watcher;
    ASSERT_TRUE(watcher.CreateEx(0, nullptr, u"watcher", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Handled only once the download pumps the thread's messages.
    watcher.PostMessage(WM_APP);

    EXPECT_TRUE(DownloadFile(CString::FromUtf8(server.Url("/Update.zip")), CString::FromUtf8(file.string())));
    EXPECT_EQ(CString(u"正在下载文件 [20%]"), watcher.topCaption);
    EXPECT_EQ(body, ReadFile(file)) << "a cancel does not stop the download";
    EXPECT_EQ(watcher.m_hWnd, ::GetTopWindow(nullptr)) << "no progress window is left behind";
}

// Esc in the progress window of a download whose caller asks for cancels: the download stops
// before a slow server has sent everything, and the file is left as it was, with no partial copy.
TEST_F(ProgressWndDownloadTest, EscStopsADownloadThatCanBeCancelled) {
    HttpResponse slow = HttpResponse::Text(200, std::string(10240 * 40, 'q'));
    slow.pauseAfterBytes = static_cast<long long>(slow.body.size());
    slow.paceMs = 10;
    HttpTestServer server([&](const HttpRequest&) { return slow; });
    TempDir dir;
    const std::filesystem::path file = dir / "Update.zip";
    WriteFile(file, "as it was");
    CWatcher watcher;
    ASSERT_TRUE(watcher.CreateEx(0, nullptr, u"watcher", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    watcher.PostMessage(WM_APP);

    BOOL cancelled = FALSE;
    EXPECT_FALSE(DownloadFile(CString::FromUtf8(server.Url("/Update.zip")), CString::FromUtf8(file.string()), &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ("as it was", ReadFile(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".download"));
    EXPECT_EQ(watcher.m_hWnd, ::GetTopWindow(nullptr)) << "no progress window is left behind";
}

}  // namespace
}  // namespace qvtest
