// Message boxes are dialogs of ours: the responder answers them in tests, or a test lets the dialog
// run and answers it through the scripted user.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

class MessageBoxTest : public WinTest {
protected:
    static HWND ButtonOf(HWND box, int id) { return ::GetDlgItem(box, id); }
    static CString Text(HWND h) {
        CString s;
        CWnd::FromHandle(h)->GetWindowText(s);
        return s;
    }
};

TEST_F(MessageBoxTest, TheResponderSeesTheBuiltDialog) {
    CString caption, yes, no;
    bool hasCancel = true;
    Host().SetMessageBoxResponder([&](const qv::MessageBoxRecord& r) {
        caption = Text(r.dialog);
        yes = Text(ButtonOf(r.dialog, IDYES));
        no = Text(ButtonOf(r.dialog, IDNO));
        hasCancel = ButtonOf(r.dialog, IDCANCEL) != nullptr;
        return IDNO;
    });
    EXPECT_EQ(IDNO, ::MessageBox(nullptr, u"是否保存对产品参数的修改？", u"产品选型", MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(1u, Host().MessageBoxes().size());
    EXPECT_EQ(CString(u"是否保存对产品参数的修改？"), Host().MessageBoxes()[0].text);
    EXPECT_EQ(CString(u"产品选型"), caption);
    EXPECT_EQ(CString(u"是(&Y)"), yes);
    EXPECT_EQ(CString(u"否(&N)"), no);
    EXPECT_FALSE(hasCancel);
    // The dialog is gone once answered.
    EXPECT_FALSE(::IsWindow(Host().MessageBoxes()[0].dialog));
}

TEST_F(MessageBoxTest, TheUserAnswersWithKeysAndClicks) {
    Host().LetMessageBoxesRun(true);
    struct Case {
        UINT type;
        std::function<void(HWND box, qv::ScriptedUser&)> act;
        int expected;
    } cases[] = {
        {MB_OKCANCEL, [](HWND, qv::ScriptedUser& u) { u.PressKey(VK_RETURN); }, IDOK},
        {MB_OKCANCEL, [](HWND, qv::ScriptedUser& u) { u.PressKey(VK_ESCAPE); }, IDCANCEL},
        {MB_OK, [](HWND, qv::ScriptedUser& u) { u.PressKey(VK_ESCAPE); }, IDOK},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, [](HWND, qv::ScriptedUser& u) { u.PressKey(VK_RETURN); }, IDNO},
        {MB_RETRYCANCEL, [](HWND box, qv::ScriptedUser& u) { u.Click(ButtonOf(box, IDCANCEL)); }, IDCANCEL},
        {MB_YESNOCANCEL, [](HWND, qv::ScriptedUser& u) { u.PressKey('N'); }, IDNO},
        {MB_ABORTRETRYIGNORE, [](HWND, qv::ScriptedUser& u) { u.Type(u"i"); }, IDIGNORE},
        // Yes/No has no Cancel: Esc does nothing, Tab then Space answers No.
        {MB_YESNO,
         [](HWND, qv::ScriptedUser& u) {
             u.PressKey(VK_ESCAPE);
             u.PressKey(VK_TAB);
             u.PressKey(VK_SPACE);
         },
         IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Host().ClearMessageBoxes();
        Host().WhenIdle([&] {
            HWND box = Host().MessageBoxes().back().dialog;
            ASSERT_TRUE(::IsWindowVisible(box));
            c.act(box, user);
        });
        EXPECT_EQ(c.expected, ::MessageBox(nullptr, u"连接数据库失败，请检查设置。", u"提示", c.type | MB_ICONWARNING));
    }
}

TEST_F(MessageBoxTest, LongTextWrapsAndTheBoxLooksRight) {
    Host().LetMessageBoxesRun(true);
    CRect textRect, boxRect;
    COLORREF iconPixel = CLR_INVALID;
    Host().WhenIdle([&] {
        HWND box = Host().MessageBoxes().back().dialog;
        ::GetWindowRect(::GetDlgItem(box, 0xFFFF), &textRect);
        ::GetWindowRect(box, &boxRect);
        qv::WindowImage image(box);
        iconPixel = image.ClientPixel(12 + 6, 24 + 16);
        user.PressKey(VK_RETURN);
    });
    AfxMessageBox(u"无法打开产品目录文件。文件可能已被其他程序占用，或者您没有读取该文件的权限。请关闭其他程序后重试，"
                  u"或者与系统管理员联系。",
                  MB_OK | MB_ICONERROR);
    EXPECT_GT(textRect.Height(), 20);   // more than one line
    EXPECT_LE(boxRect.Width(), 560);
    EXPECT_EQ(RGB(204, 32, 32), iconPixel);
}

TEST_F(MessageBoxTest, ABoxIsWideEnoughForItsTitle) {
    // The desktop writes the title larger and bold beside its close box: a box as narrow as a
    // short text would cut it to "...".
    CRect boxRect;
    SIZE title{};
    Host().SetMessageBoxResponder([&](const qv::MessageBoxRecord& r) {
        ::GetWindowRect(r.dialog, &boxRect);
        HDC dc = ::GetDC(r.dialog);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(r.dialog, WM_GETFONT, 0, 0)));
        ::GetTextExtentPoint32(dc, u"QuarvelinPelloric", 17, &title);
        ::SelectObject(dc, old);
        ::ReleaseDC(r.dialog, dc);
        return IDOK;
    });
    ::MessageBox(nullptr, u"提交成功!", u"QuarvelinPelloric", MB_OK);
    ASSERT_GT(title.cx, 0);
    EXPECT_GE(boxRect.Width(), title.cx * 3 / 2 + 60);
    EXPECT_LE(boxRect.Width(), 560);
}

TEST_F(MessageBoxTest, TheTitleBarHasRoomForTheCaptionInItsOwnFont) {
    // A desktop's title bar: the caption bold at about 11 points, beside the window's icon and up to
    // three buttons (a window manager may add minimise and maximise to a dialog).
    LOGFONT bold{};
    bold.lfHeight = -15;
    bold.lfWeight = FW_BOLD;
    std::char_traits<char16_t>::copy(bold.lfFaceName, u"Arial", 6);
    CFont titleFont;
    ASSERT_TRUE(titleFont.CreateFontIndirect(&bold));
    for (const char16_t* caption : {u"QuarvelinExe", u"QuarvelinPelloric", u"产品选型提示"}) {
        SCOPED_TRACE(CString(caption).ToUtf8());
        CRect client;
        SIZE title{};
        Host().SetMessageBoxResponder([&](const qv::MessageBoxRecord& r) {
            ::GetClientRect(r.dialog, &client);
            HDC dc = ::GetDC(r.dialog);
            HGDIOBJ old = ::SelectObject(dc, titleFont.GetSafeHandle());
            ::GetTextExtentPoint32(dc, caption, static_cast<int>(std::char_traits<char16_t>::length(caption)), &title);
            ::SelectObject(dc, old);
            ::ReleaseDC(r.dialog, dc);
            return IDOK;
        });
        ::MessageBox(nullptr, u"提交成功!", caption, MB_OK);
        ASSERT_GT(title.cx, 40);
        EXPECT_GE(client.Width(), title.cx + 4 * 24);
    }
}

}  // namespace
}  // namespace qvtest
