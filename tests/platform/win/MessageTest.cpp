// Messages: message maps chained to the base class, WM_COMMAND and WM_NOTIFY to the parent with
// reflection, posting (also from another thread), PreTranslateMessage along the parent chain.
#include "WinTestSupport.h"

#include <atomic>
#include <thread>

namespace qvtest {
namespace {

// A private message id shared by the ping handlers and the receiver window.
constexpr UINT WM_APP_PING = WM_USER + 5;
// This is registered during static initialisation. The test expects the same id back for a name
// differing only in case, and an id of at least 0xC000.
const UINT g_registered = ::RegisterWindowMessage(u"QvTestRegistered");

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The base class handles WM_SIZE and the ping, answering the ping with 41.
class CBaseWnd : public CWnd {
    DECLARE_DYNAMIC(CBaseWnd)
public:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        Calls().push_back("base size " + std::to_string(cx) + "x" + std::to_string(cy));
        CWnd::OnSize(type, cx, cy);
    }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) {
        Calls().push_back("base ping " + std::to_string(wParam));
        return 41;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CBaseWnd, CWnd)
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_APP_PING, OnPing)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
    DECLARE_DYNAMIC(CDerivedWnd)
public:
    // This sits in the derived map, so it is found first. It calls the base handler directly and
    // adds one, so the sender gets 42.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam) {
        Calls().push_back("derived ping " + std::to_string(wParam));
        return CBaseWnd::OnPing(wParam, lParam) + 1;
    }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM) {
        Calls().push_back("registered");
        return 7;
    }
    afx_msg void OnTitleClicked() { Calls().push_back("parent clicked"); }
    // The handler receives the control id, so one entry covers ids 20 to 29.
    afx_msg void OnRange(UINT id) { Calls().push_back("range " + std::to_string(id)); }
    // This is mapped both for NM_CLICK from id 30 and NM_DBLCLK from id 31, and it sets the result
    // to 5.
    afx_msg void OnListNotify(NMHDR* nm, LRESULT* result) {
        Calls().push_back("parent notify " + std::to_string(nm->code));
        *result = 5;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CDerivedWnd, CBaseWnd)
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_MESSAGE(WM_APP_PING, OnPing)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_BN_CLICKED(10, OnTitleClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 20, 29, OnRange)
    ON_NOTIFY(NM_CLICK, 30, OnListNotify)
    ON_NOTIFY(NM_DBLCLK, 31, OnListNotify)
END_MESSAGE_MAP()

// A control that handles some of its own notifications: clicks fully, double-clicks partly.
class CReflectingCtrl : public CWnd {
public:
    afx_msg void OnClicked() { Calls().push_back("control clicked"); }
    afx_msg void OnNmClick(NMHDR*, LRESULT* result) {
        Calls().push_back("control notify");
        *result = 9;
    }
    // The _EX form lets the handler decide. Returning FALSE passes the notification on to the
    // parent's own map.
    afx_msg BOOL OnNmDblClk(NMHDR*, LRESULT*) {
        Calls().push_back("control dblclk");
        return FALSE;  // the parent sees it too
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectingCtrl, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_NOTIFY_REFLECT(NM_CLICK, OnNmClick)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnNmDblClk)
END_MESSAGE_MAP()

class MessageTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        Calls().clear();
    }
};

TEST_F(MessageTest, MessageMapsChainToTheBaseClass) {
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, CRect(0, 0, 100, 80), nullptr, 0));
    // Clearing after creation keeps creation-time messages such as WM_SIZE out of the log.
    Calls().clear();
    EXPECT_EQ(42, wnd.SendMessage(WM_APP_PING, 3));
    // WM_SIZE is only in the base map, so it is reached through the derived map's chain.
    wnd.MoveWindow(0, 0, 120, 90);
    EXPECT_EQ(7, wnd.SendMessage(g_registered));
    EXPECT_EQ((std::vector<std::string>{"derived ping 3", "base ping 3", "base size 120x90", "registered"}), Calls());

    EXPECT_STREQ("CDerivedWnd", wnd.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CBaseWnd)));
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_EQ(g_registered, ::RegisterWindowMessage(u"qvtestregistered"));
    EXPECT_GE(g_registered, 0xC000u);
}

TEST_F(MessageTest, CommandsAndNotificationsGoToTheParentAfterTheControl) {
    CDerivedWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CReflectingCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(nullptr, u"c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 30));
    HWND plain = CreateRecorder(u"x", WS_CHILD, CRect(0, 0, 5, 5), parent.m_hWnd, 10);
    HWND ranged = CreateRecorder(u"y", WS_CHILD, CRect(0, 0, 5, 5), parent.m_hWnd, 23);
    Calls().clear();

    parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(plain));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(23, BN_CLICKED), reinterpret_cast<LPARAM>(ranged));
    // BN_CLICKED from the control is reflected to the control's own handler. The parent has no
    // entry for id 30, so only "control clicked" is logged.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(30, BN_CLICKED), reinterpret_cast<LPARAM>(ctrl.m_hWnd));
    NMHDR nm{ctrl.m_hWnd, 30, NM_CLICK};
    // The reflected NM_CLICK handler stops the notification and its 9 becomes the result. The
    // parent's NM_CLICK entry for id 30 does not run.
    EXPECT_EQ(9, parent.SendMessage(WM_NOTIFY, 30, reinterpret_cast<LPARAM>(&nm)));
    // The control's handler says FALSE, so the parent's handler runs too (it is mapped for id 31).
    ::SetWindowLongPtr(ctrl.m_hWnd, GWL_ID, 31);
    NMHDR dbl{ctrl.m_hWnd, 31, NM_DBLCLK};
    EXPECT_EQ(5, parent.SendMessage(WM_NOTIFY, 31, reinterpret_cast<LPARAM>(&dbl)));
    EXPECT_EQ((std::vector<std::string>{"parent clicked", "range 23", "control clicked", "control notify",
                                        "control dblclk", "parent notify " + std::to_string(NM_DBLCLK)}),
              Calls());
}

// Counts live instances, so the test can tell which posted payloads were freed.
struct Payload {
    static std::atomic<int> alive;
    int value;
    explicit Payload(int v) : value(v) { ++alive; }
    ~Payload() { --alive; }
};
std::atomic<int> Payload::alive{0};

class CReceiverWnd : public CWnd {
public:
    std::vector<int> received;
    std::unique_ptr<Payload> kept;
    // A message carries either a payload pointer in lParam or a plain value in wParam. Only the
    // payload with value 99 is taken over by the window, so it outlives its message.
    afx_msg LRESULT OnResult(WPARAM wParam, LPARAM lParam) {
        auto* p = reinterpret_cast<Payload*>(lParam);
        received.push_back(p ? p->value : static_cast<int>(wParam));
        if (p && p->value == 99) kept = qv::TakePostedPayload<Payload>(lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReceiverWnd, CWnd)
    ON_MESSAGE(WM_APP_PING, OnResult)
END_MESSAGE_MAP()

TEST_F(MessageTest, PostingFromAnotherThreadKeepsOrderAndFreesPayloads) {
    CReceiverWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"r", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    HWND h = wnd.m_hWnd;
    std::thread worker([h] {
        // 200 numbered payloads and then one with 99 give 201 messages. The pump waits for all of
        // them or gives up after its limit.
        for (int i = 0; i < 200; ++i) qv::PostMessageOwned(h, WM_APP_PING, 0, std::make_unique<Payload>(i));
        qv::PostMessageOwned(h, WM_APP_PING, 0, std::make_unique<Payload>(99));
    });
    struct Ctx { CReceiverWnd* w; } ctx{&wnd};
    // The wait predicate is captureless, so the window reaches it through the context pointer.
    bool done = qv::PumpUntil([](void* c) { return static_cast<Ctx*>(c)->w->received.size() == 201; }, &ctx, 10000);
    worker.join();
    ASSERT_TRUE(done);
    // Arrival order equals posting order.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(i, wnd.received[static_cast<size_t>(i)]);
    // Every payload was freed after its message, except the one the handler kept.
    ASSERT_TRUE(wnd.kept);
    EXPECT_EQ(1, Payload::alive.load());
    wnd.kept.reset();

    // Posted to a window that is gone before delivery: dropped, payload freed, nothing delivered.
    qv::PostMessageOwned(h, WM_APP_PING, 0, std::make_unique<Payload>(5));
    ::PostMessage(h, WM_APP_PING, 1, 0);
    EXPECT_EQ(1, Payload::alive.load());
    size_t before = wnd.received.size();
    wnd.DestroyWindow();
    qv::PumpMessages();
    EXPECT_EQ(0, Payload::alive.load());
    EXPECT_EQ(before, wnd.received.size());
}

// A container that swallows Esc for everything inside it, as the program's pages do.
class CPageWnd : public CWnd {
public:
    // Returning TRUE ends processing, so the focused child never gets the key.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            Calls().push_back("page swallowed escape");
            return TRUE;
        }
        return FALSE;
    }
};

class CKeyWnd : public CWnd {
public:
    // Returning FALSE passes the message on to the parent's PreTranslateMessage and then to
    // dispatch.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) Calls().push_back("control pretranslate " + std::to_string(msg->wParam));
        return FALSE;
    }
    afx_msg void OnKeyDown(UINT ch, UINT, UINT) { Calls().push_back("control keydown " + std::to_string(ch)); }
    afx_msg void OnChar(UINT ch, UINT, UINT) { Calls().push_back("control char " + std::to_string(ch)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyWnd, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(MessageTest, PreTranslateMessageRunsAlongTheParentChain) {
    CPageWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CKeyWnd control;
    ASSERT_TRUE(control.Create(nullptr, u"k", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &page, 1));
    control.SetFocus();
    Calls().clear();
    user.PressKey(VK_ESCAPE);
    user.PressKey('A');
    // Escape is logged by the control and then swallowed by the page, so it reaches no keydown.
    // 'A' passes both: keydown 65, then WM_CHAR 97 lowercase, since no Shift is held.
    EXPECT_EQ((std::vector<std::string>{"control pretranslate 27", "page swallowed escape", "control pretranslate 65",
                                        "control keydown 65", "control char 97"}),
              Calls());
}

// GetMessage returns the posted WM_NULL and then returns zero on WM_QUIT. That ends the loop after
// one message and leaves msg holding the quit code 3.
TEST_F(MessageTest, QuitEndsTheApplicationLoop) {
    ::PostMessage(nullptr, WM_NULL, 0, 0);
    ::PostQuitMessage(3);
    MSG msg;
    int got = 0;
    while (::GetMessage(&msg, nullptr, 0, 0)) ++got;
    EXPECT_EQ(1, got);
    EXPECT_EQ(WM_QUIT, msg.message);
    EXPECT_EQ(3u, msg.wParam);
}

}  // namespace
}  // namespace qvtest
