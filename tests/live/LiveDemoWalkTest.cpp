// The demo walked in the live window on a 1280x1024 desktop under a real window manager (openbox):
// the real start-up, every tree node clicked with the real pointer (xdotool), and each page's
// buttons looked for inside the part of the content area that the window on the screen shows; and
// the main job done with the real keyboard alone.
// The program's own loop runs the whole time; the walk is a timer of the desktop's loop beside it.
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/pages/CDlgDeviceView.h"
#include "configurator/CDlgParam.h"
#include "common/Globals.h"
#include "platform/host/live/LiveHost.h"
#include "platform/host/live/NativeWindow.h"
#include "platform/win/HostChoice.h"
#include "platform/win/WindowManager.h"
#include "res/resource.h"
#include "tests/browser/MainWindowDriver.h"
#include "tests/live/XvfbDisplay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qvtest::ScopedVariable;

constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// A tool run to its end without pumping: only tools that need no answer from this process (the
// pointer moved and clicked by the X server, a window's geometry read from it).
std::string RunX(const std::vector<std::string>& argv) {
    std::string out;
    const int rc = qvtest::RunTool(argv, &out);
    return rc == 0 ? Trim(out) : "exit " + std::to_string(rc) + ": " + out;
}

// openbox on the test's display for as long as the object lives.
class WindowManagerProcess {
public:
    WindowManagerProcess() {
        const char* argv[] = {kOpenbox, "--sm-disable", nullptr};
        if (posix_spawn(&m_pid, kOpenbox, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = -1;
    }
    ~WindowManagerProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Running() const { return m_pid > 0 && RunX({QV_XTOOL, "wm"}).empty(); }

private:
    pid_t m_pid = -1;
};

std::string Geometry(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

// What the walk saw of one page.
struct PageSeen {
    std::string node;
    std::vector<std::string> cut;  // buttons not whole in view
    bool scrollBars = false;       // the content area had a scroll bar
};

// The walk, one step per turn of a timer of the desktop's loop: the program's own loop (and any
// loop it runs meanwhile, such as a progress window's) goes on between the turns.
class LiveWalk {
public:
    explicit LiveWalk(qv::LiveHost& host) : m_host(host) {}

    // Starts the timer and runs the start-up to its end (the walk closes the window when done).
    void Run() {
        const guint timer = g_timeout_add(50, &LiveWalk::Tick, this);
        const qvtest::TempDir runtime;
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.path().string());
        CQuarvelinExeApp app;
        app.InitInstance();
        g_source_remove(timer);
    }

    bool started = false, finished = false;
    std::string failure;       // why the walk stopped early
    std::string xGeometry;     // the main window's content on the X screen, "X,Y WxH", at the start
    std::string xFrame;        // the same with the desktop's frame around it
    CRect windowRect;          // the main window's rectangle as the program has it, at the start
    bool zoomed = false;
    std::vector<PageSeen> pages;
    std::vector<std::string> waited;  // the titles of the windows in the way, in turn
    std::vector<std::string> boxes;   // the texts of the boxes answered
    std::vector<std::string> stuck;   // the texts of other windows in the way, closed after a long wait

private:
    static gboolean Tick(gpointer self) {
        static_cast<LiveWalk*>(self)->Step();
        return G_SOURCE_CONTINUE;
    }

    using Clock = std::chrono::steady_clock;

    bool Viewable(HWND hwnd) {
        qv::NativeWindow* native = m_host.NativeOf(hwnd);
        GdkWindow* gw = native ? gtk_widget_get_window(native->Widget()) : nullptr;
        return gw && gdk_window_is_viewable(gw);
    }

    // The X window of a top-level window, its requests sent to the server.
    std::string XidOf(HWND hwnd) {
        qv::NativeWindow* native = m_host.NativeOf(hwnd);
        gdk_display_flush(gdk_display_get_default());
        return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(native->Widget())));
    }

    // A visible top-level window of the program other than the main window (a progress window, a
    // message box), or null.
    qv::Window* OtherTopLevel(CDlgMain& dlg) {
        for (qv::Window* t : qv::WindowManager::Get().TopLevelWindowsRef())
            if (t->handle != dlg.GetSafeHwnd() && (t->style & WS_VISIBLE)) return t;
        return nullptr;
    }

    // A top-level window's title and its children's texts, for telling it.
    static std::string Texts(qv::Window* w) {
        std::string texts = "\"" + w->text.ToUtf8() + "\"";
        for (qv::Window* child : w->children) texts += " \"" + child->text.ToUtf8() + "\"";
        return texts;
    }

    void Stop(CDlgMain& dlg, const std::string& why) {
        if (failure.empty() && !why.empty()) failure = why;
        finished = true;
        dlg.PostMessage(WM_CLOSE);
    }

    void Step() {
        if (finished) return;
        CDlgMain* dlg = g_pDlgMain && ::IsWindow(g_pDlgMain->GetSafeHwnd()) ? g_pDlgMain : nullptr;
        if (!dlg) return;
        if (!started) {
            // The window is up once the desktop shows it; the place it was given goes first.
            if (!dlg->IsWindowVisible() || !Viewable(dlg->GetSafeHwnd())) return;
            if (!m_since) m_since = Clock::now();
            if (Clock::now() - *m_since < std::chrono::milliseconds(300)) return;
            started = true;
            m_xid = XidOf(dlg->GetSafeHwnd());
            xGeometry = RunX({QV_XTOOL, "geometry", m_xid});
            xFrame = RunX({QV_XTOOL, "frame", m_xid});
            dlg->GetWindowRect(&windowRect);
            zoomed = dlg->IsZoomed();
            browsertest::AllNodes(dlg->GetTree(), dlg->GetTree().GetRootItem(), m_nodes);
            m_clicked = false;
            return;
        }
        // A window in the way: a box (the demo's online nodes tell that there is no internet) is
        // answered with a click on its button, once the screen shows it; any other (a progress
        // window while a page reads its data) is left to finish, and one that stays is closed as a
        // user closes it, and told.
        if (qv::Window* other = OtherTopLevel(*dlg)) {
            if (!m_blockedSince) m_blockedSince = Clock::now();
            if (waited.empty() || waited.back() != other->text.ToUtf8()) waited.push_back(other->text.ToUtf8());
            CWnd* ok = CWnd::FromHandle(other->handle)->GetDlgItem(IDOK);
            if (ok && Viewable(other->handle) && Clock::now() - *m_blockedSince < std::chrono::seconds(60)) {
                if (m_answering != other->handle) {
                    m_answering = other->handle;
                    m_boxAnswered = true;
                    boxes.push_back(Texts(other));
                }
                // Clicked where the screen shows the button (the desktop may still be placing the
                // box); a click that came too early is given again a moment later.
                if (m_lastBoxClick && Clock::now() - *m_lastBoxClick < std::chrono::seconds(2)) return;
                CRect box, rc;
                ::GetWindowRect(other->handle, &box);
                if (RunX({QV_XTOOL, "geometry", XidOf(other->handle)}) != Geometry(box)) return;
                ok->GetWindowRect(&rc);
                const std::string out = RunX({"/usr/bin/xdotool", "mousemove", std::to_string(rc.CenterPoint().x),
                                              std::to_string(rc.CenterPoint().y), "click", "1"});
                if (!out.empty()) return Stop(*dlg, "xdotool: " + out);
                m_lastBoxClick = Clock::now();
            } else if (Clock::now() - *m_blockedSince > std::chrono::seconds(60)) {
                stuck.push_back(Texts(other));
                ::PostMessage(other->handle, WM_CLOSE, 0, 0);
                m_blockedSince.reset();
            }
            return;
        }
        m_blockedSince.reset();
        m_lastBoxClick.reset();
        if (m_index >= m_nodes.size()) return Stop(*dlg, "");
        CTreeCtrl& tree = dlg->GetTree();
        HTREEITEM node = m_nodes[m_index];
        const std::string name = tree.GetItemText(node).ToUtf8();
        if (!m_clicked) {
            tree.EnsureVisible(node);
            CRect rc;
            tree.GetItemRect(node, &rc, TRUE);
            tree.ClientToScreen(&rc);
            const CPoint at = rc.CenterPoint();
            const std::string out =
                RunX({"/usr/bin/xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
            if (!out.empty()) return Stop(*dlg, "xdotool: " + out);
            m_clicked = true;
            m_clickedAt = Clock::now();
            return;
        }
        // The click has been handled once the desktop has no event left for the program and the
        // program no message left; a node with a page of its own is then selected, unless the box
        // it brought was answered (a node that cannot open offline). A node without a page of its
        // own leaves the selection with the page shown.
        gdk_display_sync(gdk_display_get_default());
        if (gdk_events_pending() || qv::WindowManager::Get().HasPending()) return;
        auto* item = reinterpret_cast<COutLookItem*>(tree.GetItemData(node));
        const bool ownPage = item && GetNodeAction(item->Type) == NodeAction::Page;
        if (ownPage && tree.GetSelectedItem() != node && !m_boxAnswered) {
            if (Clock::now() - m_clickedAt > std::chrono::seconds(60))
                return Stop(*dlg, "the click on \"" + name + "\" never selected it (selected: \"" +
                                      (tree.GetSelectedItem() ? tree.GetItemText(tree.GetSelectedItem()).ToUtf8() : "") + "\")");
            return;
        }
        // A turn later the page is laid out.
        if (!m_selectedSeen) {
            m_selectedSeen = true;
            return;
        }
        if (CWnd* page = ownPage ? browsertest::ShownPage(*dlg) : nullptr) {
            PageSeen seen;
            seen.node = name;
            browsertest::ButtonsOutOfView(page, browsertest::VisibleContent(*dlg), seen.cut);
            const DWORD style = dlg->GetDlgItem(IDC_MAIN_CONTENT)->GetStyle();
            seen.scrollBars = (style & (WS_HSCROLL | WS_VSCROLL)) != 0;
            pages.push_back(seen);
        }
        ++m_index;
        m_clicked = m_selectedSeen = m_boxAnswered = false;
    }

    qv::LiveHost& m_host;
    std::optional<Clock::time_point> m_since, m_blockedSince, m_lastBoxClick;
    Clock::time_point m_clickedAt;
    HWND m_answering = nullptr;
    std::string m_xid;
    std::vector<HTREEITEM> m_nodes;
    size_t m_index = 0;
    bool m_clicked = false, m_selectedSeen = false, m_boxAnswered = false;
};

// The main job with the real keyboard alone, one goal per turn of a timer of the desktop's loop:
// a key (xdotool) is pressed until the goal's state holds, each press once the program has
// handled the one before, at most a bounded number of times.
class LiveKeyWalk {
public:
    struct Goal {
        std::string what;
        std::string key;
        int presses;  // at most
        std::function<bool(CDlgMain&)> reached;
    };
    LiveKeyWalk(qv::LiveHost& host, std::vector<Goal> goals) : m_host(host), m_goals(std::move(goals)) {}

    void Run() {
        const guint timer = g_timeout_add(50, &LiveKeyWalk::Tick, this);
        const qvtest::TempDir runtime;
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.path().string());
        CQuarvelinExeApp app;
        app.InitInstance();
        g_source_remove(timer);
    }

    bool finished = false;
    std::string failure;
    std::vector<std::string> reached;

private:
    using Clock = std::chrono::steady_clock;
    static gboolean Tick(gpointer self) {
        static_cast<LiveKeyWalk*>(self)->Step();
        return G_SOURCE_CONTINUE;
    }
    void Stop(CDlgMain& dlg, const std::string& why) {
        if (failure.empty()) failure = why;
        finished = true;
        dlg.PostMessage(WM_CLOSE);
    }
    void Step() {
        if (finished) return;
        CDlgMain* dlg = g_pDlgMain && ::IsWindow(g_pDlgMain->GetSafeHwnd()) ? g_pDlgMain : nullptr;
        if (!dlg || !dlg->IsWindowVisible()) return;
        // Each press handled first: no event left for the program, no message.
        gdk_display_sync(gdk_display_get_default());
        if (gdk_events_pending() || qv::WindowManager::Get().HasPending()) return;
        if (!m_started) {
            // The desktop gives the shown window the keyboard before the first key.
            RunX({"/usr/bin/xdotool", "windowactivate", "--sync", XidOf(dlg->GetSafeHwnd())});
            m_started = true;
            return;
        }
        if (m_index >= m_goals.size()) return Stop(*dlg, "");
        Goal& goal = m_goals[m_index];
        if (goal.reached(*dlg)) {
            reached.push_back(goal.what);
            ++m_index;
            m_presses = 0;
            return;
        }
        // A press is answered within a few turns; a goal that a press reaches stays for a while
        // (a page opening), so the next press waits for the state a moment longer.
        if (m_presses > 0 && Clock::now() - m_pressedAt < std::chrono::milliseconds(300)) return;
        if (m_presses >= goal.presses) {
            if (Clock::now() - m_pressedAt < std::chrono::seconds(60)) return;
            return Stop(*dlg, "not reached: " + goal.what);
        }
        const std::string out = RunX({"/usr/bin/xdotool", "key", goal.key});
        if (!out.empty()) return Stop(*dlg, "xdotool: " + out);
        ++m_presses;
        m_pressedAt = Clock::now();
    }
    std::string XidOf(HWND hwnd) {
        qv::NativeWindow* native = m_host.NativeOf(hwnd);
        gdk_display_flush(gdk_display_get_default());
        return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(native->Widget())));
    }

    qv::LiveHost& m_host;
    std::vector<Goal> m_goals;
    size_t m_index = 0;
    int m_presses = 0;
    bool m_started = false;
    Clock::time_point m_pressedAt;
};

class LiveDemoWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One server for the process: GTK keeps its connection to the first display it opened.
        static qvtest::XvfbDisplay display(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(display.Started()) << "Xvfb did not start";
        static WindowManagerProcess wm;
        ASSERT_TRUE(wm.Running()) << "openbox did not start";
        setenv("QV_HOST", "live", 1);
        ASSERT_EQ(qv::HostKind::Live, qv::ChooseHost());
        m_host = dynamic_cast<qv::LiveHost*>(&qv::GetHost());
        ASSERT_NE(nullptr, m_host);
        home.emplace("HOME", dir.path().string());
        cache.emplace("XDG_CACHE_HOME", (dir.path() / "cache").string());
        config.emplace("XDG_CONFIG_HOME", (dir.path() / "config").string());
        probe.emplace("QV_PROBE_URL", "http://127.0.0.1:1/");
        opener.emplace("QV_OPENER", "/bin/true");
    }
    void TearDown() override {
        OverrideProgramDirectory(CString());
        qv::WindowManager::Get().PumpUntilIdle();
        qv::SetHost(nullptr);
        unsetenv("QV_HOST");
        g_pDlgMain = nullptr;
    }
    // The demo program folder with the settings given, and the walk run on it.
    void Walk(LiveWalk& walk, const std::string& settings) {
        const fs::path program = dir.path() / "program";
        ASSERT_NO_FATAL_FAILURE(
            browsertest::MakeDemoProgramFolder(program, {"Image", "Doc", "Html", "Dwg", "Templet"}, settings));
        OverrideProgramDirectory(CString::FromUtf8(program.string()) + u"/");
        walk.Run();
        std::printf("window %s, frame %s, %zu pages\n", walk.xGeometry.c_str(), walk.xFrame.c_str(), walk.pages.size());
        for (const std::string& title : walk.waited) std::printf("waited for \"%s\"\n", title.c_str());
        for (const std::string& box : walk.boxes) std::printf("answered %s\n", box.c_str());
        ASSERT_TRUE(walk.started) << "the main window did not come up on the screen";
        ASSERT_TRUE(walk.finished) << "the main window closed before the walk ended";
        EXPECT_EQ("", walk.failure);
        for (const std::string& window : walk.stuck) ADD_FAILURE() << "a window stood in the way and was closed: " << window;
        // The program's idea of its window is the window the screen shows.
        EXPECT_EQ(Geometry(walk.windowRect), walk.xGeometry);
    }

    qvtest::TempDir dir;
    qv::LiveHost* m_host = nullptr;
    std::optional<ScopedVariable> home, cache, config, probe, opener;
};

// The first start (no place saved): the window with the desktop's frame lies whole on the screen,
// unmaximised, and every page of the demo shows all its buttons without scrolling.
TEST_F(LiveDemoWalkTest, AtTheFirstStartEveryDemoPageShowsEveryButton) {
    LiveWalk walk(*m_host);
    ASSERT_NO_FATAL_FAILURE(Walk(walk, ""));
    EXPECT_FALSE(walk.zoomed);
    int x = -1, y = -1, cx = 0, cy = 0;
    ASSERT_EQ(4, std::sscanf(walk.xFrame.c_str(), "%d,%d %dx%d", &x, &y, &cx, &cy)) << walk.xFrame;
    EXPECT_TRUE(x >= 0 && y >= 0 && x + cx <= kScreenWidth && y + cy <= kScreenHeight) << walk.xFrame;
    EXPECT_GT(walk.pages.size(), 10u);
    for (const PageSeen& page : walk.pages)
        for (const std::string& button : page.cut)
            ADD_FAILURE() << page.node << ": \"" << button << "\" is not whole in view";
}

// A window left at a small size: the walk sees pages whose buttons need the scroll bars.
TEST_F(LiveDemoWalkTest, AtASmallSavedSizeSomePagesNeedTheScrollBars) {
    LiveWalk walk(*m_host);
    ASSERT_NO_FATAL_FAILURE(Walk(walk, "[QuarvelinPelloric]\nX=100\nY=100\nCX=561\nCY=425\nMaximized=0\n"));
    EXPECT_EQ("100,100 561x425", walk.xGeometry);
    int cut = 0;
    for (const PageSeen& page : walk.pages)
        if (!page.cut.empty()) {
            ++cut;
            EXPECT_TRUE(page.scrollBars) << page.node << ": buttons out of view without a scroll bar";
        }
    EXPECT_GT(cut, 0);
}

// The main job without the mouse in the real window, in tab mode: Tab to the thumbnails, the
// arrows and Enter to a family and its product, Tab to a value list where Down and Space pick,
// Space on 标注设定 (Esc closes its window) and on 标到当前, and the annotation is on the clipboard.
TEST_F(LiveDemoWalkTest, TheMainJobWithTheKeyboardAlone) {
    const fs::path program = dir.path() / "program";
    ASSERT_NO_FATAL_FAILURE(browsertest::MakeDemoProgramFolder(program, {"Image", "Doc", "Html", "Dwg", "Templet"}));
    qvtest::WriteFile(program / "Quarvelin.Ini", "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\nLeftTree=0\n");
    OverrideProgramDirectory(CString::FromUtf8(program.string()) + u"/");
    auto thumbnails = [](CDlgMain& dlg) { return dynamic_cast<CDlgDeviceView*>(browsertest::ShownPage(dlg)); };
    auto product = [](CDlgMain& dlg) { return dynamic_cast<CDlgParam*>(browsertest::ShownPage(dlg)); };
    auto focusOn = [](CWnd* w) { return w && ::GetFocus() == w->GetSafeHwnd(); };
    auto focusedText = [](CListCtrl& list) {
        const int at = list.GetNextItem(-1, LVNI_FOCUSED);
        return at >= 0 ? list.GetItemText(at, 0) : CString();
    };
    auto otherWindow = [](CDlgMain& dlg) {
        for (qv::Window* t : qv::WindowManager::Get().TopLevelWindowsRef())
            if (t->handle != dlg.GetSafeHwnd() && (t->style & WS_VISIBLE)) return true;
        return false;
    };
    CWnd* products = nullptr;
    CString annotation;
    qv::LiveHost& host = *m_host;
    LiveKeyWalk walk(*m_host, {
        {"the thumbnails", "Tab", 40, [&](CDlgMain& d) { products = thumbnails(d); return products && focusOn(&thumbnails(d)->m_list); }},
        {"小型断路器", "Right", 20, [&](CDlgMain& d) { return focusedText(thumbnails(d)->m_list) == u"小型断路器"; }},
        {"the family", "Return", 1, [&](CDlgMain& d) { return thumbnails(d) && thumbnails(d) != products; }},
        {"the family's thumbnails", "Tab", 40, [&](CDlgMain& d) { return focusOn(&thumbnails(d)->m_list); }},
        {"QVB1-63", "Right", 20, [&](CDlgMain& d) { return focusedText(thumbnails(d)->m_list) == u"QVB1-63 小型断路器"; }},
        {"the product", "Return", 1, [&](CDlgMain& d) { return product(d) != nullptr; }},
        {"a value list", "Tab", 40, [&](CDlgMain& d) { return focusOn(product(d)->GetDlgItem(IDC_PARAM_LIST_FIRST)); }},
        {"the second row", "Down", 1, [&](CDlgMain& d) {
             auto* list = static_cast<CListCtrl*>(product(d)->GetDlgItem(IDC_PARAM_LIST_FIRST));
             product(d)->GetDlgItemText(IDC_PARAM_DIM_TEXT, annotation);
             return list->GetNextItem(-1, LVNI_FOCUSED) == 1;
         }},
        {"a value picked", "space", 1, [&](CDlgMain& d) {
             CString now;
             product(d)->GetDlgItemText(IDC_PARAM_DIM_TEXT, now);
             return now != annotation;
         }},
        {"标注设定", "Tab", 40, [&](CDlgMain& d) { return focusOn(product(d)->GetDlgItem(IDC_PARAM_DIM_SETTING)); }},
        {"the settings open", "space", 1, [&](CDlgMain& d) { return otherWindow(d); }},
        {"the settings closed", "Escape", 3, [&](CDlgMain& d) { return !otherWindow(d) && product(d); }},
        {"标到当前", "Tab", 40, [&](CDlgMain& d) { return focusOn(product(d)->GetDlgItem(IDC_PARAM_COPY_TO_CURRENT)); }},
        {"the annotation copied", "space", 1, [&](CDlgMain& d) {
             CString clip;
             product(d)->GetDlgItemText(IDC_PARAM_DIM_TEXT, annotation);
             return !annotation.IsEmpty() && host.GetClipboardText(clip) && clip == annotation;
         }},
    });
    walk.Run();
    for (const std::string& goal : walk.reached) std::printf("reached %s\n", goal.c_str());
    EXPECT_TRUE(walk.finished);
    EXPECT_EQ("", walk.failure);
}

}  // namespace

// Without Xvfb or openbox the test is skipped (77) as a whole.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qvtest::XvfbDisplay::Installed() || access(kOpenbox, X_OK) != 0) {
        std::puts("SKIP: Xvfb or openbox is not installed (scripts/install-deps installs them)");
        return 77;
    }
    return RUN_ALL_TESTS();
}
