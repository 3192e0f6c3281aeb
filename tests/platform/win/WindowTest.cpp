// Windows: handles, the tree, classes, geometry, creation and destruction order, focus and showing.
#include "WinTestSupport.h"

#include "platform/sys/Shell.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {
namespace {

class WindowTest : public WinTest {};

TEST_F(WindowTest, DestroyedHandleNeverMatchesALaterWindow) {
    HWND first = CreateRecorder(u"a", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr);
    ASSERT_TRUE(::IsWindow(first));
    ASSERT_TRUE(::DestroyWindow(first));
    EXPECT_FALSE(::IsWindow(first));
    // The slot is used again, but the generation differs: the old handle stays dead.
    HWND second = CreateRecorder(u"b", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(0, ::SendMessage(first, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_FALSE(::SetWindowText(first, u"x"));
    EXPECT_FALSE(::DestroyWindow(first));
    EXPECT_TRUE(::IsWindow(second));
}

TEST_F(WindowTest, TreeClassesTextAndIds) {
    HWND top = CreateRecorder(u"top", WS_POPUP, CRect(10, 10, 310, 210), nullptr);
    HWND a = CreateRecorder(u"a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), top, 101);
    HWND b = CreateRecorder(u"b", WS_CHILD | WS_VISIBLE, CRect(0, 30, 50, 50), top, 102);
    HWND c = CreateRecorder(u"c", WS_CHILD, CRect(0, 60, 50, 80), top, 103);
    HWND grandchild = CreateRecorder(u"g", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), b, 7);

    // Children in creation order: the first created is at the top of the z-order (tab order).
    EXPECT_EQ(a, ::GetWindow(top, GW_CHILD));
    EXPECT_EQ(b, ::GetWindow(a, GW_HWNDNEXT));
    EXPECT_EQ(c, ::GetWindow(b, GW_HWNDNEXT));
    EXPECT_EQ(nullptr, ::GetWindow(c, GW_HWNDNEXT));
    EXPECT_EQ(a, ::GetWindow(c, GW_HWNDFIRST));
    EXPECT_EQ(c, ::GetWindow(a, GW_HWNDLAST));
    EXPECT_EQ(b, ::GetWindow(c, GW_HWNDPREV));
    EXPECT_EQ(b, ::GetDlgItem(top, 102));
    EXPECT_EQ(nullptr, ::GetDlgItem(top, 7));  // only direct children
    EXPECT_EQ(103, ::GetDlgCtrlID(c));
    EXPECT_EQ(top, ::GetParent(a));
    EXPECT_TRUE(::IsChild(top, grandchild));
    EXPECT_FALSE(::IsChild(a, grandchild));
    EXPECT_EQ(top, ::GetAncestor(grandchild, GA_ROOT));

    CWnd* wb = CWnd::FromHandle(b);
    EXPECT_EQ(CString(u"QvRecorder"), wb->GetClassName());
    wb->SetWindowText(u"名称");
    CString text;
    wb->GetWindowText(text);
    EXPECT_EQ(CString(u"名称"), text);
    EXPECT_TRUE(wb->IsWindowVisible() == FALSE);  // its top-level parent is hidden
    ::ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(wb->IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(c));

    // The dialog class has its Windows name.
    HWND dialog = ::CreateWindowEx(0, u"#32770", u"d", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CString(u"#32770"), CWnd::FromHandle(dialog)->GetClassName());
    EXPECT_EQ(nullptr, ::CreateWindowEx(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(WindowTest, CreationAndDestructionMessagesInOrder) {
    HWND top = CreateRecorder(u"p", WS_POPUP | WS_THICKFRAME, CRect(0, 0, 200, 200), nullptr);
    EXPECT_EQ("p:GETMINMAXINFO p:NCCREATE p:NCCALCSIZE p:CREATE p:SIZE p:MOVE", Log().Joined());
    HWND child = CreateRecorder(u"c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), top);
    ASSERT_TRUE(child);
    Log().Clear();
    ::DestroyWindow(top);
    // The parent hears of its destruction first; its children are gone before its last message.
    EXPECT_EQ("p:DESTROY c:DESTROY c:NCDESTROY p:NCDESTROY", Log().Joined());
    EXPECT_FALSE(::IsWindow(child));
}

TEST_F(WindowTest, RectanglesAndCoordinates) {
    // A frame of 3 pixels and a caption of 18 plus a line: the client starts at (3, 22).
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_CAPTION, CRect(100, 50, 400, 350), nullptr);
    HWND child = CreateRecorder(u"c", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 20, 110, 70), top);
    CRect wr, cr;
    ::GetWindowRect(top, &wr);
    ::GetClientRect(top, &cr);
    EXPECT_EQ(CRect(100, 50, 400, 350), wr);
    EXPECT_EQ(CRect(0, 0, 294, 275), cr);
    CRect childRect;
    ::GetWindowRect(child, &childRect);
    EXPECT_EQ(CRect(113, 92, 213, 142), childRect);
    CRect childClient;
    ::GetClientRect(child, &childClient);
    EXPECT_EQ(CRect(0, 0, 98, 48), childClient);
    CPoint p(0, 0);
    ::ClientToScreen(child, &p);
    EXPECT_EQ(CPoint(114, 93), p);
    ::ScreenToClient(top, &p);
    EXPECT_EQ(CPoint(11, 21), p);

    CRect adjusted(0, 0, 294, 275);
    ::AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, FALSE, 0);
    EXPECT_EQ(300, adjusted.Width());
    EXPECT_EQ(300, adjusted.Height());

    Log().Clear();
    ::MoveWindow(child, 5, 5, 100, 50, TRUE);
    EXPECT_EQ("c:MOVE", Log().Joined());  // same size: no WM_SIZE
    Log().Clear();
    ::MoveWindow(child, 5, 5, 120, 60, TRUE);
    EXPECT_EQ("c:NCCALCSIZE c:SIZE", Log().Joined());
}

// A window that will not be smaller than 150 x 120 nor wider than 400.
class CMinSizeWnd : public CWnd {
public:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi) {
        mmi->ptMinTrackSize = POINT{150, 120};
        mmi->ptMaxTrackSize.x = 400;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMinSizeWnd, CWnd)
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

TEST_F(WindowTest, MinMaxInfoIsHonouredWhenSized) {
    CMinSizeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_THICKFRAME, CRect(0, 0, 300, 300), nullptr, 0));
    wnd.MoveWindow(0, 0, 50, 50);
    CRect r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(CSize(150, 120), r.Size());
    wnd.SetWindowPos(nullptr, 0, 0, 900, 200, SWP_NOZORDER | SWP_NOMOVE);
    wnd.GetWindowRect(&r);
    EXPECT_EQ(CSize(400, 200), r.Size());
}

TEST_F(WindowTest, FocusActivationShowAndEnable) {
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr);
    HWND a = CreateRecorder(u"a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), top);
    HWND b = CreateRecorder(u"b", WS_CHILD | WS_VISIBLE, CRect(0, 30, 50, 50), top);
    EXPECT_EQ(top, ::GetActiveWindow());
    ::SetFocus(a);
    Log().Clear();
    EXPECT_EQ(a, ::SetFocus(b));
    EXPECT_EQ("a:KILLFOCUS b:SETFOCUS", Log().Joined());
    EXPECT_EQ(b, ::GetFocus());

    // Disabling the focus window takes the focus away; a disabled window cannot take it.
    Log().Clear();
    EXPECT_FALSE(::EnableWindow(b, FALSE));
    EXPECT_EQ("b:KILLFOCUS b:ENABLE", Log().Joined());
    EXPECT_EQ(nullptr, ::GetFocus());
    EXPECT_EQ(nullptr, ::SetFocus(b));
    EXPECT_EQ(nullptr, ::GetFocus());
    EXPECT_TRUE(::EnableWindow(b, TRUE));  // it was disabled

    // Hiding the focus window gives the focus to its parent.
    ::SetFocus(a);
    Log().Clear();
    EXPECT_TRUE(::ShowWindow(a, SW_HIDE));
    EXPECT_EQ("a:SHOWWINDOW a:KILLFOCUS t:SETFOCUS", Log().Joined());
    EXPECT_FALSE(::ShowWindow(a, SW_SHOW));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A window that deletes itself once its window is gone, as the program's popup viewers do.
class CSelfDeletingWnd : public CWnd {
public:
    explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWnd() override { *m_deleted = true; }
    void PostNcDestroy() override { delete this; }
    bool* m_deleted;
};

TEST_F(WindowTest, PostNcDestroyEndsTheObjectAfterItsWindow) {
    bool deleted = false;
    auto* wnd = new CSelfDeletingWnd(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, u"v", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    HWND h = wnd->m_hWnd;
    ::SendMessage(h, WM_CLOSE, 0, 0);  // default handling destroys the window
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(h));
}

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(u"测试程序") {}
    BOOL InitInstance() override {
        auto* main = new CSelfDeletingWnd(&mainDeleted);
        main->CreateEx(0, nullptr, u"主窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        m_pMainWnd = main;
        qv::Headless().WhenIdle([main] { main->PostMessage(WM_CLOSE); });
        return TRUE;
    }
    int ExitInstance() override { return 5; }
    bool mainDeleted = false;
};

TEST_F(WindowTest, TheApplicationRunsUntilItsMainWindowCloses) {
    CTestApp app;
    ASSERT_EQ(&app, AfxGetApp());
    char name[] = "prog";
    char arg1[] = "/update";
    char arg2[] = "C:\\Program Files\\x";
    char* argv[] = {name, arg1, arg2};
    EXPECT_EQ(5, AfxWinMain(3, argv));
    EXPECT_TRUE(app.mainDeleted);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(CString(u"/update \"C:\\Program Files\\x\""), CString(app.m_lpCmdLine));
    EXPECT_EQ(CString(u"测试程序"), CString(AfxGetAppName()));
    // The message box caption is the application's name.
    AfxMessageBox(u"提交成功!");
    EXPECT_EQ(CString(u"测试程序"), qv::Headless().MessageBoxes().back().caption);
}

TEST_F(WindowTest, ADocumentTheDesktopCannotOpenIsToldToTheUserByNameHoweverLate) {
    TempDir dir;
    // The desktop's opener when no application is registered for the type: it thinks for as long
    // as the test holds the pipe shut (the real one takes seconds), then a message, status 3.
    const auto gate = dir / "gate";
    ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
    const auto script = dir / "opener";
    WriteFile(script, "#!/bin/sh\nread line < '" + gate.string() +
                          "'\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ScopedVariable opener("QV_OPENER", script.string());
    WriteFile(dir / "外形图.dwg", "AC1018");
    WriteFile(dir / "订货单 1.xlsx", "PK");
    const CString file = CString::FromUtf8((dir / "外形图.dwg").string());
    const CString written = CString::FromUtf8((dir / "订货单 1.xlsx").string());
    const size_t before = qv::Headless().MessageBoxes().size();
    auto release = [&](size_t told) {
        // The opener is still deciding: the window goes on, nothing is told yet.
        qv::PumpMessages();
        EXPECT_EQ(told, qv::Headless().MessageBoxes().size());
        std::ofstream(gate) << "go\n";
        struct Count { size_t want; } want{told + 1};
        return qv::PumpUntil([](void* c) { return qv::Headless().MessageBoxes().size() >= static_cast<Count*>(c)->want; },
                             &want, 20000);
    };
    // Named as the program keeps its paths (upper case, backslashes), told as it is on disk.
    CString asKept = file;
    asKept.MakeUpper();
    asKept.Replace(u"/", u"\\");
    EXPECT_GT(reinterpret_cast<INT_PTR>(::ShellExecute(nullptr, u"open", asKept, nullptr, nullptr, SW_SHOW)), 32);
    ASSERT_TRUE(release(before));
    EXPECT_EQ(u"<" + file + u">文件无法打开!", qv::Headless().MessageBoxes().back().text);

    // A file the program wrote: the user also learns where it is, to open it another way.
    EXPECT_GT(reinterpret_cast<INT_PTR>(qv::OpenWrittenFile(written)), 32);
    ASSERT_TRUE(release(before + 1));
    ASSERT_EQ(before + 2, qv::Headless().MessageBoxes().size());
    EXPECT_EQ(u"<" + written + u">文件无法打开!\n文件已保存在: " + CString::FromUtf8(dir.path().string()),
              qv::Headless().MessageBoxes().back().text);

    // An opener that takes the document says nothing more.
    WriteFile(script, "#!/bin/sh\nexit 0\n");
    EXPECT_GT(reinterpret_cast<INT_PTR>(::ShellExecute(nullptr, u"open", file, nullptr, nullptr, SW_SHOW)), 32);
    struct Never {} never;
    qv::PumpUntil([](void*) { return false; }, &never, 500);
    EXPECT_EQ(before + 2, qv::Headless().MessageBoxes().size());
}

// The host of a process that ends while an opener is still deciding: a wake that reaches it after
// its destruction has begun ends the process with status 3. Its destruction waits a while for the
// opener's failure, so that a failure told as the process ends meets it.
std::atomic<bool> g_hostEnding{false};
std::atomic<bool> g_hostWoken{false};
char g_openerGate[4096];

class EndingHost : public qv::HeadlessHost {
public:
    ~EndingHost() override {
        g_hostEnding = true;
        for (int i = 0; i < 1000 && !g_hostWoken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void Wake() override {
        if (g_hostEnding) {
            std::fputs("the host was woken as it was destroyed\n", stderr);
            std::_Exit(3);
        }
        g_hostWoken = true;
    }
};

// The opener decides, and fails, once the process has begun to end.
void ReleaseOpener() {
    if (FILE* f = std::fopen(g_openerGate, "w")) {
        std::fputs("go\n", f);
        std::fclose(f);
    }
}

TEST_F(WindowTest, AnOpenerThatFailsAsTheProgramEndsWakesNoDestroyedHost) {
    TempDir dir;
    const auto gate = dir / "gate";
    ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
    const auto script = dir / "opener";
    WriteFile(script, "#!/bin/sh\nread line < '" + gate.string() + "'\nexit 4\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ScopedVariable opener("QV_OPENER", script.string());
    WriteFile(dir / "样本.pdf", "%PDF-1.4");
    const CString file = CString::FromUtf8((dir / "样本.pdf").string());
    std::snprintf(g_openerGate, sizeof g_openerGate, "%s", gate.c_str());
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            qv::SetHost(std::make_unique<EndingHost>());
            ::ShellExecute(nullptr, u"open", file, nullptr, nullptr, SW_SHOW);
            std::atexit(&ReleaseOpener);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // An opener the ended process left waiting is let go.
    const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        if (::write(fd, "go\n", 3) != 3) ADD_FAILURE() << "the waiting opener could not be let go";
        ::close(fd);
    }
}

class CUntitledApp : public CWinApp {
public:
    BOOL InitInstance() override { return FALSE; }
};

TEST_F(WindowTest, AnApplicationWithoutANameIsCalledByItsExecutable) {
    CUntitledApp app;
    char name[] = "/opt/quarvelin/QuarvelinExe";
    char* argv[] = {name};
    AfxWinMain(1, argv);
    EXPECT_EQ(CString(u"QuarvelinExe"), CString(AfxGetAppName()));
    EXPECT_EQ(CString(u"QuarvelinExe"), CString(app.m_pszExeName));
    AfxMessageBox(u"无法打开文件");
    EXPECT_EQ(CString(u"QuarvelinExe"), qv::Headless().MessageBoxes().back().caption);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A control whose click makes its parent destroy everything, the control included, and that
// still touches its own state afterwards.
class SelfDestroyingProc : public qv::WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONUP) {
            ::DestroyWindow(::GetParent(h));
            ++m_clicks;  // still alive until this call returns
            return m_clicks;
        }
        return ::DefWindowProc(h, message, wParam, lParam);
    }
    int m_clicks = 0;
};

TEST_F(WindowTest, AProcedureOutlivesItsWindowUntilItsCallReturns) {
    qv::WindowClassInfo info;
    info.name = u"QvSelfDestroying";
    info.factory = [] { return std::unique_ptr<qv::WindowProcedure>(new SelfDestroyingProc()); };
    ASSERT_TRUE(qv::RegisterWindowClass(info));
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr);
    HWND c = ::CreateWindowEx(0, u"QvSelfDestroying", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(c);
    user.Click(c, CPoint(10, 10));
    EXPECT_FALSE(::IsWindow(top));
    EXPECT_FALSE(::IsWindow(c));
}

}  // namespace
}  // namespace qvtest
