// The live host on a private X server: a real native window, real X input from xdotool, the real
// close request of a desktop, and the input method's commit.
#include "platform/Afx.h"
#include "platform/controls/CWebBrowser2.h"
#include "platform/controls/WebBrowser.h"
#include "platform/host/HeadlessHost.h"
#include "platform/win/HostChoice.h"
#include "platform/host/live/LiveHost.h"
#include "platform/host/live/NativeWindow.h"
#include "platform/win/WindowManager.h"
#include "tests/live/XvfbDisplay.h"
#include "tests/support/TestSupport.h"
#include "tools/gallery/GalleryDialog.h"
#include "tools/support/ToolDialogs.h"

#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

// kIdle is the fill before any click and kClicked the fill after one; the tests read these colours
// back from the X screen, so a match shows that a fresh picture reached the server and not just
// the window's own state.
constexpr COLORREF kIdle = RGB(255, 255, 255);
constexpr COLORREF kClicked = RGB(200, 0, 0);

// A bare window that records, through its message map, the click points, characters, virtual keys,
// last client size, activations and close that reach it; the tests read these fields directly
// after pumping.
class CProbeWnd : public CWnd {
public:
    std::vector<CPoint> clicks;
    CString chars;
    std::vector<UINT> keys;
    CSize size;
    bool closed = false;
    int activations = 0;
    COLORREF fill = kIdle;

    // The click point is kept in client coordinates, and Invalidate queues a repaint so the
    // kClicked fill is drawn where the click test samples it.
    afx_msg void OnLButtonDown(UINT, CPoint p) {
        clicks.push_back(p);
        fill = kClicked;
        Invalidate();
    }
    // Each WM_CHAR adds one UTF-16 unit, so Enter, Esc and Ctrl+C arrive as \r, \x1b and \x03, and
    // a commit of two Chinese characters adds two units.
    afx_msg void OnChar(UINT ch, UINT, UINT) { chars += static_cast<char16_t>(ch); }
    afx_msg void OnKeyDown(UINT vk, UINT, UINT) { keys.push_back(vk); }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, fill);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { size = CSize(cx, cy); }
    // The 300x200 minimum lies below the 640x420 that the resize test asks for, so that size
    // should pass through unchanged.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) { info->ptMinTrackSize = {300, 200}; }
    // Only activations are counted, not deactivations; ShowProbe's window must have been activated
    // at least once after being shown.
    afx_msg void OnActivate(UINT state, CWnd*, BOOL) {
        if (state != WA_INACTIVE) ++activations;
    }
    // Destroying the window on close is what makes IsWindow false in the close test.
    afx_msg void OnClose() {
        closed = true;
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ACTIVATE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

using qvtest::PumpOnce;
using qvtest::PumpUntil;

std::string Tool() { return QV_XTOOL; }

// Returns the output only on exit 0, and otherwise "exit N: " followed by the output, so a failed
// run never looks like an empty success; callers Trim it where they compare.
std::string RunX(std::vector<std::string> argv) {
    std::string out;
    int rc = qvtest::RunTool(argv, &out, &PumpOnce);
    return rc == 0 ? out : "exit " + std::to_string(rc) + ": " + out;
}

// Only trailing newlines and spaces go: "12345\n" becomes "12345", while leading blanks stay.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

class LiveHostTest : public ::testing::Test {
protected:
    // The test is skipped when Xvfb is missing; the ChooseHost check confirms that QV_HOST really
    // selected the live host before GetHost is cast.
    void SetUp() override {
        if (!qvtest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        // One server for the process: GTK keeps its connection to the first display it opened.
        static qvtest::XvfbDisplay display;
        ASSERT_TRUE(display.Started()) << "Xvfb did not start";
        // DISPLAY names the private server before ChooseHost runs, so the host is chosen with that
        // server in the environment.
        setenv("DISPLAY", display.Name().c_str(), 1);
        setenv("QV_HOST", "live", 1);
        ASSERT_EQ(qv::HostKind::Live, qv::ChooseHost());
        // If GetHost is some other host, the cast yields null, and ASSERT_NE stops the test here
        // rather than later.
        m_host = dynamic_cast<qv::LiveHost*>(&qv::GetHost());
        ASSERT_NE(nullptr, m_host);
    }

    // Destroying the probe and pumping until idle drains its pending messages while the live host
    // is still installed.
    void TearDown() override {
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        qv::WindowManager::Get().PumpUntilIdle();
        // Back to headless before the display goes, as every other test of the process expects.
        qv::SetHost(nullptr);
        unsetenv("QV_HOST");
    }

    // Shows the probe window and waits until the X server shows it, returning its X id.
    std::string ShowProbe(const CString& title) {
        // The caption is the key that xdotool searches by later, so each test passes its own
        // title.
        EXPECT_TRUE(m_wnd.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW, CRect(100, 80, 500, 380), nullptr, 0));
        m_wnd.ShowWindow(SW_SHOW);
        m_wnd.UpdateWindow();
        qv::NativeWindow* native = nullptr;
        // Viewable in GDK means the window and all its ancestors are mapped; before that xdotool
        // has no shown window to find.
        EXPECT_TRUE(PumpUntil([&] {
            native = m_host->NativeOf(m_wnd.m_hWnd);
            GdkWindow* gw = native ? gtk_widget_get_window(native->Widget()) : nullptr;
            return gw && gdk_window_is_viewable(gw);
        }));
        // If no native window was ever made, the empty id makes each caller's
        // ASSERT_FALSE(id.empty()) stop the test.
        if (!native) return {};
        // The picture is on the server once a draw ran after mapping; the colour proves it below.
        PumpUntil([] { return false; }, 300);
        // A failed search comes back as "exit N: ...", which contains spaces; the click test
        // rejects such an id before it uses it.
        std::string found = Trim(RunX({"/usr/bin/xdotool", "search", "--name", title.ToUtf8()}));
        return found;
    }

    // The client point is turned into a screen point, and the reply is read as RRGGBB: "c80000"
    // gives v = 0xC80000 and RGB(200, 0, 0), which is kClicked. A reply of any other length gives
    // CLR_INVALID, which matches neither colour, so PumpUntil keeps waiting.
    COLORREF ScreenPixel(CPoint client) {
        CPoint s = client;
        m_wnd.ClientToScreen(&s);
        std::string hex = Trim(RunX({Tool(), "pixel", std::to_string(s.x), std::to_string(s.y)}));
        if (hex.size() != 6) return CLR_INVALID;
        unsigned v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

    qv::LiveHost* m_host = nullptr;
    CProbeWnd m_wnd;
};

TEST_F(LiveHostTest, ARealClickReachesTheWindowAndItsNewPictureReachesTheScreen) {
    std::string id = ShowProbe(u"QvLiveProbe");
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(std::string::npos, id.find(' ')) << id;
    EXPECT_GE(m_wnd.activations, 1);
    CRect client;
    m_wnd.GetClientRect(&client);
    EXPECT_EQ(CSize(client.Width(), client.Height()), m_wnd.size);
    // Seeing white first means the later red can only come from the repaint after the click.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(CPoint(50, 40)) == kIdle; }, 10000));

    // With --window, xdotool moves relative to that X window; the point is expected back as 50,40,
    // so the X window's origin must be the client area's origin.
    RunX({"/usr/bin/xdotool", "mousemove", "--window", id, "50", "40", "click", "1"});
    ASSERT_TRUE(PumpUntil([&] { return !m_wnd.clicks.empty(); }));
    EXPECT_EQ(CPoint(50, 40), m_wnd.clicks.front());
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(CPoint(50, 40)) == kClicked; }, 10000));
}

TEST_F(LiveHostTest, RealKeysGiveCharactersKeysAndTheInputMethodCommitsChinese) {
    std::string id = ShowProbe(u"QvLiveKeys");
    ASSERT_FALSE(id.empty());
    // With --sync, xdotool waits until the focus is really on the window, so the first typed
    // letter is not lost.
    RunX({"/usr/bin/xdotool", "windowfocus", "--sync", id});
    RunX({"/usr/bin/xdotool", "type", "--window", id, "--delay", "20", "ab"});
    RunX({"/usr/bin/xdotool", "key", "--window", id, "Return", "Escape", "ctrl+c"});
    // The five characters are a, b, \r, \x1b and \x03, but the keys number six, because Ctrl+C
    // gives both VK_CONTROL and 'C' as key-downs.
    EXPECT_TRUE(PumpUntil([&] { return m_wnd.chars.GetLength() >= 5; })) << m_wnd.chars.ToUtf8();
    // Letters become WM_KEYDOWN with their WM_CHAR, as on Windows; Enter, Esc and Ctrl+C too.
    EXPECT_EQ(CString(u"ab\r\x1b\x03"), m_wnd.chars);
    std::vector<UINT> expectedKeys{'A', 'B', VK_RETURN, VK_ESCAPE, VK_CONTROL, 'C'};
    EXPECT_EQ(expectedKeys, m_wnd.keys);

    // What an input method commits (a pinyin candidate chosen) arrives as typed characters.
    m_wnd.chars.Empty();
    // The commit signal is emitted on the host's input method context with no key pressed;
    // PumpUntilIdle then delivers the WM_CHARs it produced.
    g_signal_emit_by_name(m_host->InputMethod(), "commit", "中文");
    qv::WindowManager::Get().PumpUntilIdle();
    EXPECT_EQ(CString(u"中文"), m_wnd.chars);
}

TEST_F(LiveHostTest, TheDesktopsCloseRequestAndResizingReachTheWindow) {
    std::string id = ShowProbe(u"QvLiveClose");
    ASSERT_FALSE(id.empty());
    // Resizing by the desktop (here xdotool) comes as WM_SIZE, within the window's minimum size.
    RunX({"/usr/bin/xdotool", "windowsize", id, "640", "420"});
    EXPECT_TRUE(PumpUntil([&] { return m_wnd.size == CSize(640, 420); })) << m_wnd.size.cx << "x" << m_wnd.size.cy;
    // The tool's close command on this id must end in OnClose, which sets closed and destroys the
    // window.
    RunX({Tool(), "close", id});
    EXPECT_TRUE(PumpUntil([&] { return m_wnd.closed; }));
    EXPECT_FALSE(::IsWindow(m_wnd.m_hWnd));
}

TEST_F(LiveHostTest, ChineseTypedOnTheKeyboardLandsInARealEdit) {
    InstallToolDialogs();
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_CONTROLS_GALLERY, nullptr));
    dialog.SetWindowText(u"QvLiveEdit");
    // The edit is emptied first so that the exact comparison below sees only what was typed.
    dialog.SetDlgItemText(IDC_GALLERY_NAME, u"");
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] {
        qv::NativeWindow* n = m_host->NativeOf(dialog.m_hWnd);
        GdkWindow* gw = n ? gtk_widget_get_window(n->Widget()) : nullptr;
        return gw && gdk_window_is_viewable(gw);
    }));
    std::string id = Trim(RunX({"/usr/bin/xdotool", "search", "--name", "QvLiveEdit"}));
    ASSERT_FALSE(id.empty());
    CRect edit;
    dialog.GetDlgItem(IDC_GALLERY_NAME)->GetWindowRect(&edit);
    // The rectangle is turned into dialog client coordinates because mousemove --window expects
    // coordinates relative to the X window.
    dialog.ScreenToClient(&edit);
    RunX({"/usr/bin/xdotool", "windowfocus", "--sync", id});
    RunX({"/usr/bin/xdotool", "mousemove", "--window", id, std::to_string(edit.CenterPoint().x),
          std::to_string(edit.CenterPoint().y), "click", "1"});
    // xdotool types each character through its key symbol; GTK's input method commits it.
    RunX({"/usr/bin/xdotool", "type", "--delay", "20", "QV中文"});
    CString text;
    EXPECT_TRUE(PumpUntil([&] {
        dialog.GetDlgItemText(IDC_GALLERY_NAME, text);
        return text == u"QV中文";
    })) << text.ToUtf8();
    dialog.DestroyWindow();
}

TEST_F(LiveHostTest, TheRealWheelScrollsAListButPassesAClosedComboBoxWithoutTheFocusBy) {
    InstallToolDialogs();
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_CONTROLS_GALLERY, nullptr));
    dialog.SetWindowText(u"QvLiveWheel");
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_GALLERY_FONTS));
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_GALLERY_LIST));
    combo->ResetContent();
    for (const char16_t* v : {u"AC 220V", u"AC 380V", u"DC 24V", u"DC 110V"}) combo->AddString(v);
    combo->SetCurSel(0);
    list->ResetContent();
    // Forty rows give the list room to scroll, so a top index above 0 shows that the wheel moved
    // it.
    for (int i = 0; i < 40; ++i) list->AddString(CString(u"型号 ") + CString(std::to_string(i).c_str()));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] {
        qv::NativeWindow* n = m_host->NativeOf(dialog.m_hWnd);
        GdkWindow* gw = n ? gtk_widget_get_window(n->Widget()) : nullptr;
        return gw && gdk_window_is_viewable(gw);
    }));
    std::string id = Trim(RunX({"/usr/bin/xdotool", "search", "--name", "QvLiveWheel"}));
    ASSERT_FALSE(id.empty());
    RunX({"/usr/bin/xdotool", "windowfocus", "--sync", id});
    // The focus is moved to the name edit so that neither the list nor the combo box has it while
    // the wheel turns.
    dialog.GetDlgItem(IDC_GALLERY_NAME)->SetFocus();
    auto centreOf = [&](CWnd* control) {
        CRect r;
        control->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r.CenterPoint();
    };
    auto wheelDownOver = [&](CWnd* control, int notches) {
        const CPoint at = centreOf(control);
        // In X, button 5 is the wheel turning down; --repeat clicks it once for each notch, 30 ms
        // apart.
        RunX({"/usr/bin/xdotool", "mousemove", "--window", id, std::to_string(at.x), std::to_string(at.y), "click",
              "--repeat", std::to_string(notches), "--delay", "30", "5"});
    };
    // A list scrolls under the pointer, with or without the focus.
    wheelDownOver(list, 2);
    EXPECT_TRUE(PumpUntil([&] { return list->GetTopIndex() > 0; })) << "the list under the pointer scrolls";
    // A closed combo box that is not the one the user works in keeps its value.
    wheelDownOver(combo, 3);
    // There is nothing to wait for when the combo box correctly stays unchanged, so the loop is
    // pumped for a fixed 500 before checking.
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(0, combo->GetCurSel());
    CString value;
    combo->GetWindowText(value);
    EXPECT_EQ(CString(u"AC 220V"), value);
    dialog.DestroyWindow();
}

TEST_F(LiveHostTest, TheWebBrowserControlShowsItsPageInAWebKitViewAndReadsItsBodyFromThere) {
    qvtest::TempDir dir;
    // The script changes the page after loading: only the live view knows the new text.
    qvtest::WriteFile(dir / "page.htm",
                      "<html><head><meta charset=\"utf-8\"></head><body><p id=\"p\">产品目录</p>"
                      "<script>document.getElementById('p').textContent = '脚本改过';</script></body></html>");
    ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, u"QvLiveWeb", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(50, 50, 450, 350),
                               nullptr, 0));
    CWebBrowser2 browser;
    ASSERT_TRUE(browser.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &m_wnd, 307));
    m_wnd.ShowWindow(SW_SHOW);
    // Navigate is called only once the host has made the owner's native window, since the view is
    // placed in that window's layer.
    ASSERT_TRUE(PumpUntil([&] { return m_host->NativeOf(m_wnd.m_hWnd) != nullptr; }));
    browser.Navigate(CString::FromUtf8((dir / "page.htm").string().c_str()));
    CString text;
    EXPECT_TRUE(PumpUntil([&] {
        text = browser.GetControl()->GetBodyText();
        return text.Find(u"脚本改过") >= 0;
    })) << text.ToUtf8();
    // The view sits over the control's rectangle and follows it.
    browser.MoveWindow(20, 30, 200, 100);
    GtkWidget* layer = m_host->NativeOf(m_wnd.m_hWnd)->Layer();
    GList* children = gtk_container_get_children(GTK_CONTAINER(layer));
    // Exactly one child of the layer is expected: the web view that belongs to this control.
    ASSERT_EQ(1u, g_list_length(children));
    GtkWidget* view = GTK_WIDGET(children->data);
    g_list_free(children);
    int x = -1, y = -1, cx = -1, cy = -1;
    // The view's x and y are child properties of the layer container, and its size is the widget's
    // size request; matching 20,30,200x100 shows that the view followed MoveWindow and not the
    // 10,10 300x200 given at Create.
    gtk_container_child_get(GTK_CONTAINER(layer), view, "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(view, &cx, &cy);
    EXPECT_EQ(std::vector<int>({20, 30, 200, 100}), std::vector<int>({x, y, cx, cy}));
    browser.ShowWindow(SW_HIDE);
    EXPECT_FALSE(gtk_widget_get_visible(view));
    browser.DestroyWindow();
}

// Defaults that fail every check if the timer never sees the box: an empty title, a normal hint,
// no transient owner, and minOrMax true.
struct BoxSeen {
    std::string title;
    GdkWindowTypeHint hint = GDK_WINDOW_TYPE_HINT_NORMAL;
    bool transientForOwner = false;
    bool minOrMax = true;
    CPoint centre;
};

TEST_F(LiveHostTest, AMessageBoxIsADialogOfItsOwnerWithTheTitleCentredOnIt) {
    std::string id = ShowProbe(u"QvLiveBoxOwner");
    ASSERT_FALSE(id.empty());
    // Statics let a capture-less lambda convert to a plain GLib callback; they are reset each time
    // the test runs.
    static BoxSeen seen;
    static HWND owner;
    static qv::LiveHost* host;
    seen = BoxSeen();
    owner = m_wnd.m_hWnd;
    host = m_host;
    // While the box runs its own loop, a timer of the desktop's loop looks at it and answers.
    g_timeout_add(100, [](gpointer) -> gboolean {
        for (qv::Window* t : qv::WindowManager::Get().TopLevelWindowsRef()) {
            if (t->owner == nullptr || !(t->style & WS_VISIBLE)) continue;
            qv::NativeWindow* n = host->NativeOf(t->handle);
            GdkWindow* gw = n ? gtk_widget_get_window(n->Widget()) : nullptr;
            if (!gw || !gdk_window_is_viewable(gw)) return G_SOURCE_CONTINUE;
            GtkWindow* win = GTK_WINDOW(n->Widget());
            seen.title = gtk_window_get_title(win) ? gtk_window_get_title(win) : "";
            seen.hint = gtk_window_get_type_hint(win);
            qv::NativeWindow* o = host->NativeOf(owner);
            seen.transientForOwner = o && gtk_window_get_transient_for(win) == GTK_WINDOW(o->Widget());
            GdkWMDecoration decorations{};
            // minOrMax is false only when decorations were set and include none of minimize,
            // maximize or GDK_DECOR_ALL, because ALL also implies both buttons.
            seen.minOrMax = !gdk_window_get_decorations(gw, &decorations) ||
                            (decorations & (GDK_DECOR_MINIMIZE | GDK_DECOR_MAXIMIZE | GDK_DECOR_ALL)) != 0;
            CRect r;
            ::GetWindowRect(t->handle, &r);
            seen.centre = r.CenterPoint();
            ::PostMessage(t->handle, WM_COMMAND, IDOK, 0);
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }, nullptr);
    EXPECT_EQ(IDOK, ::MessageBox(m_wnd.m_hWnd, u"无法打开文件", u"QuarvelinExe", MB_OK | MB_ICONWARNING));
    EXPECT_EQ("QuarvelinExe", seen.title);
    EXPECT_EQ(GDK_WINDOW_TYPE_HINT_DIALOG, seen.hint);
    EXPECT_TRUE(seen.transientForOwner);
    EXPECT_FALSE(seen.minOrMax);
    CRect ownerRect;
    m_wnd.GetWindowRect(&ownerRect);
    // A tolerance of 2 pixels allows for integer halving of odd widths and heights in both
    // rectangles.
    EXPECT_NEAR(ownerRect.CenterPoint().x, seen.centre.x, 2);
    EXPECT_NEAR(ownerRect.CenterPoint().y, seen.centre.y, 2);
}

TEST_F(LiveHostTest, AShownTooltipIsPaintedOnTheScreenNotLeftBlack) {
    ASSERT_FALSE(ShowProbe(u"QvLiveTipOwner").empty());
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(CPoint(50, 40)) == kIdle; }, 10000));
    // Navy text: an unpainted (black) window is then the only way black gets inside the border.
    constexpr COLORREF kText = RGB(0, 0, 128);
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_wnd, TTS_ALWAYSTIP));
    CRect client;
    m_wnd.GetClientRect(&client);
    ASSERT_TRUE(tip.AddTool(&m_wnd, u"产品图片 QVB1-63 小型断路器", &client, 1));
    tip.SetTipTextColor(kText);
    // A 10 ms initial delay lets the tip appear almost at once after the relayed move.
    tip.SetDelayTime(TTDT_INITIAL, 10);
    // The real pointer rests on the window; the move reaches the tip as a page relays it.
    CPoint at(60, 50);
    CPoint screen = at;
    m_wnd.ClientToScreen(&screen);
    RunX({"/usr/bin/xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y)});
    MSG move{};
    move.hwnd = m_wnd.m_hWnd;
    move.message = WM_MOUSEMOVE;
    // MAKELPARAM puts x in the low word and y in the high word, here 60 and 50 in client
    // coordinates, as WM_MOUSEMOVE carries them.
    move.lParam = MAKELPARAM(at.x, at.y);
    tip.RelayEvent(&move);
    ASSERT_TRUE(PumpUntil([&] {
        qv::NativeWindow* n = m_host->NativeOf(tip.m_hWnd);
        GdkWindow* gw = n ? gtk_widget_get_window(n->Widget()) : nullptr;
        return gw && gdk_window_is_viewable(gw);
    }));
    CRect r;
    tip.GetWindowRect(&r);
    ASSERT_GT(r.Width(), 20);
    qvtest::TempDir dir;
    const std::string shot = (dir / "tip.png").string();
    // Screenshots of the first moments: any of them black inside the border is the fault.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ("", RunX({Tool(), "shot", shot, std::to_string(r.left), std::to_string(r.top),
                            std::to_string(r.Width()), std::to_string(r.Height())}));
        GdkPixbuf* picture = gdk_pixbuf_new_from_file(shot.c_str(), nullptr);
        ASSERT_NE(nullptr, picture);
        const int w = gdk_pixbuf_get_width(picture), h = gdk_pixbuf_get_height(picture);
        const int n = gdk_pixbuf_get_n_channels(picture), stride = gdk_pixbuf_get_rowstride(picture);
        const guchar* px = gdk_pixbuf_get_pixels(picture);
        int black = 0, background = 0, text = 0;
        // The loops skip the outermost row and column on each side, which belong to the border, so
        // only the inside is counted.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                const guchar* p = px + y * stride + x * n;
                const COLORREF c = RGB(p[0], p[1], p[2]);
                black += c == RGB(0, 0, 0);
                background += c == GetSysColor(COLOR_INFOBK);
                text += c == kText;
            }
        g_object_unref(picture);
        EXPECT_EQ(0, black) << "shot " << i;
        // More than half of the inner pixels must be the info background: a 120x24 tip has 118*22
        // = 2596 inner pixels, so more than 1298.
        EXPECT_GT(background, (w - 2) * (h - 2) / 2) << "shot " << i;
        EXPECT_GT(text, 0) << "shot " << i;
        PumpOnce();
    }
    tip.DestroyWindow();
}

// QV_HOST=headless must win even with DISPLAY set to ":99999", a display that no server here
// answers; the host must then be a HeadlessHost.
TEST(HostChoiceTest, TheOverrideKeepsTheProcessHeadless) {
    const char* was = std::getenv("DISPLAY");
    std::string display = was ? was : "";
    setenv("QV_HOST", "headless", 1);
    setenv("DISPLAY", ":99999", 1);
    EXPECT_EQ(qv::HostKind::Headless, qv::ChooseHost());
    EXPECT_NE(nullptr, dynamic_cast<qv::HeadlessHost*>(&qv::GetHost()));
    unsetenv("QV_HOST");
    // No display that can be opened: headless as well (GTK keeps a display it opened before).
    if (!gdk_display_get_default()) {
        EXPECT_EQ(qv::HostKind::Headless, qv::ChooseHost());
    }
    // DISPLAY is put back as it was, or removed, so later tests in the process see the same
    // environment.
    if (display.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
