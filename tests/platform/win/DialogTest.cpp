// Dialogs from templates: dialog units, WM_CREATE before WM_INITDIALOG, modal loops that nest,
// data exchange, keyboard navigation, message boxes and the clipboard.
#include "WinTestSupport.h"

#include "res/resource.h"
#include "tools/sample/SampleDialogs.h"
#include "tools/support/ToolDialogs.h"

namespace qvtest {
namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class CSampleDlg : public CDialog {
public:
    CSampleDlg(CWnd* parent = nullptr) : CDialog(IDD_SAMPLE, parent) {}
    int m_showNotes = BST_CHECKED;
    int m_align = 1;
    CString m_title = u"标题";
    CWnd m_note;
    std::function<void(CSampleDlg*)> onShowNotes;

    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Check(dx, IDC_SAMPLE_SHOW_NOTES, m_showNotes);
        DDX_Radio(dx, IDC_SAMPLE_ALIGN_LEFT, m_align);
        DDX_Text(dx, IDC_SAMPLE_TITLE, m_title);
        DDX_Control(dx, IDC_SAMPLE_NOTE, m_note);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        Events().push_back("create");
        return CDialog::OnCreate(cs);
    }
    BOOL OnInitDialog() override {
        Events().push_back("initdialog");
        return CDialog::OnInitDialog();
    }
    afx_msg void OnShowNotes() {
        Events().push_back("show notes");
        if (onShowNotes) onShowNotes(this);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
    ON_WM_CREATE()
    ON_BN_CLICKED(IDC_SAMPLE_SHOW_NOTES, OnShowNotes)
END_MESSAGE_MAP()

class DialogTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        InstallToolDialogs();
        Events().clear();
    }
};

// Checks the dialog-unit arithmetic. Horizontal units are quarters of the base width and vertical
// units are eighths of the base height, and the base comes from the template's font.
TEST_F(DialogTest, DialogUnitsFollowTheTemplateFont) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, nullptr));
    const qv::DialogTemplate* t = qv::FindDialogTemplate(IDD_SAMPLE);
    ASSERT_TRUE(t);
    // The base units come from the dialog font as Windows computes them.
    CClientDC dc(&dlg);
    CFont* font = dlg.GetFont();
    ASSERT_TRUE(font);
    LOGFONT lf;
    font->GetLogFont(&lf);
    EXPECT_EQ(-12, lf.lfHeight);  // 9 points at 96 dpi
    EXPECT_EQ(CString(u"宋体"), CString(lf.lfFaceName));
    dc.SelectObject(font);
    CSize alphabet = dc.GetTextExtent(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // The base width is the rounded average width of one letter. For example, 312 pixels across
    // the 52 letters gives 312 / 26 = 12, and (12 + 1) / 2 = 6. The base height is the font's full
    // cell height.
    CSize base((alphabet.cx / 26 + 1) / 2, tm.tmHeight);
    // qv::DialogBaseUnits must agree with the same measurement made by hand through a client DC.
    EXPECT_EQ(base, qv::DialogBaseUnits(static_cast<HFONT>(font->m_hObject)));
    // 宋体 at 9 points gives 6 x 12 on Windows; the stand-in face keeps those units, so dialogs have
    // their original pixel sizes (226 x 128 units: a 339 x 192 client area).
    EXPECT_EQ(CSize(6, 12), base);

    CRect client;
    dlg.GetClientRect(&client);
    // With a 6 x 12 base, 226 units give 226 * 6 / 4 = 339 pixels and 128 units give 128 * 12 / 8
    // = 192 pixels.
    EXPECT_EQ(MulDiv(226, base.cx, 4), client.Width());
    EXPECT_EQ(MulDiv(128, base.cy, 8), client.Height());
    // Each edge of each template item is scaled on its own. The right edge comes from x + cx, not
    // from x plus a scaled width, so its rounding matches the dialog's layout.
    for (const auto& item : t->items) {
        CWnd* c = dlg.GetDlgItem(item.id);
        ASSERT_TRUE(c) << item.id;
        CRect r;
        c->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        EXPECT_EQ(CRect(MulDiv(item.x, base.cx, 4), MulDiv(item.y, base.cy, 8), MulDiv(item.x + item.cx, base.cx, 4),
                        MulDiv(item.y + item.cy, base.cy, 8)),
                  r)
            << item.id;
    }
    // (4, 8, 8, 16) in units is one base unit for left and top and two for right and bottom. With
    // the 6 x 12 base that maps to (6, 12, 12, 24).
    CRect r(4, 8, 8, 16);
    dlg.MapDialogRect(&r);
    EXPECT_EQ(CRect(base.cx, base.cy, 2 * base.cx, 2 * base.cy), r);
}

// The idle callback runs inside DoModal's loop after the controls were filled from the members. It
// then changes every control and presses OK, which reads the controls back into the members.
TEST_F(DialogTest, ModalDialogRunsUntilEndDialogAndExchangesData) {
    CSampleDlg dlg;
    // m_align is the index within the radio group that starts at IDC_SAMPLE_ALIGN_LEFT, so 1 must
    // check the right-align button.
    dlg.m_align = 1;
    dlg.m_showNotes = BST_UNCHECKED;
    Host().WhenIdle([&] {
        EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_SAMPLE_ALIGN_RIGHT));
        EXPECT_EQ(dlg.GetDlgItem(IDC_SAMPLE_NOTE)->m_hWnd, dlg.m_note.m_hWnd);
        user.Click(dlg.GetDlgItem(IDC_SAMPLE_SHOW_NOTES));
        user.Click(dlg.GetDlgItem(IDC_SAMPLE_ALIGN_LEFT));
        dlg.SetDlgItemText(IDC_SAMPLE_TITLE, u"新标题");
        user.Click(dlg.GetDlgItem(IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    // Only one "show notes" appears: the radio click and the text change have no logged handler,
    // and "create" comes before "initdialog".
    EXPECT_EQ((std::vector<std::string>{"create", "initdialog", "show notes"}), Events());
    EXPECT_EQ(BST_CHECKED, dlg.m_showNotes);
    EXPECT_EQ(0, dlg.m_align);
    EXPECT_EQ(CString(u"新标题"), dlg.m_title);
    // After DoModal returns, both the dialog and the control bound by DDX_Control have lost their
    // handles.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_note.m_hWnd);
}

// The outer dialog's check-box click opens the inner dialog modally, so the inner loop runs inside
// the outer loop's click handling.
TEST_F(DialogTest, ModalLoopsNestAndTheOwnerIsDisabledMeanwhile) {
    CSampleDlg outer;
    CSampleDlg inner(&outer);
    INT_PTR innerResult = 0;
    bool outerDisabledDuringInner = false;
    // The hook queues an Escape for the inner loop's idle time before blocking in the inner
    // DoModal. While it blocks, the owner must be disabled; once it returns, the owner must be
    // enabled again.
    outer.onShowNotes = [&](CSampleDlg* self) {
        Host().WhenIdle([&] {
            outerDisabledDuringInner = !outer.IsWindowEnabled();
            user.PressKey(VK_ESCAPE);
        });
        innerResult = inner.DoModal();
        EXPECT_TRUE(self->IsWindowEnabled());
    };
    Host().WhenIdle([&] {
        user.Click(outer.GetDlgItem(IDC_SAMPLE_SHOW_NOTES));  // runs the inner dialog to its end
        // This is queued only after the click returned, which is after the inner dialog ended. It
        // fires at the outer loop's next idle, and Return picks OK.
        Host().WhenIdle([&] { user.PressKey(VK_RETURN); });
    });
    EXPECT_EQ(IDOK, outer.DoModal());
    EXPECT_EQ(IDCANCEL, innerResult);
    EXPECT_TRUE(outerDisabledDuringInner);
}

// With no callback to answer it, a modal loop ends as cancelled instead of waiting. The dialog
// with id 4242 is expected to fail with -1.
TEST_F(DialogTest, AModalDialogNobodyAnswersIsCancelled) {
    CSampleDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    CDialog missing(4242);
    EXPECT_EQ(-1, missing.DoModal());
}

// Focus starts on the first radio button. Tab steps to the check box and then OK, and Shift+Tab
// steps back. Three Tabs from the check box wrap round to the first radio button, and EndDialog's
// 7 becomes DoModal's result.
TEST_F(DialogTest, TabMovesTheFocusAlongTabStops) {
    CSampleDlg dlg;
    Host().WhenIdle([&] {
        EXPECT_EQ(dlg.GetDlgItem(IDC_SAMPLE_ALIGN_LEFT), CWnd::GetFocus());
        user.PressKey(VK_TAB);
        EXPECT_EQ(dlg.GetDlgItem(IDC_SAMPLE_SHOW_NOTES), CWnd::GetFocus());
        user.PressKey(VK_TAB);
        EXPECT_EQ(dlg.GetDlgItem(IDOK), CWnd::GetFocus());
        user.PressKey(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(dlg.GetDlgItem(IDC_SAMPLE_SHOW_NOTES), CWnd::GetFocus());
        user.PressKey(VK_TAB);
        user.PressKey(VK_TAB);
        user.PressKey(VK_TAB);
        EXPECT_EQ(dlg.GetDlgItem(IDC_SAMPLE_ALIGN_LEFT), CWnd::GetFocus());
        dlg.EndDialog(7);
    });
    EXPECT_EQ(7, dlg.DoModal());
}

// A dialog shown inside a window of the dialog (as a page inside the main window): with both marked
// as control parents, Tab and Shift+Tab go through the inner dialog's controls and on to the outer
// dialog's, both ways; unmarked, the inner dialog keeps Tab to itself.
TEST_F(DialogTest, TabGoesThroughTheControlsOfADialogInsideAControlParent) {
    CSampleDlg outer;
    ASSERT_TRUE(outer.Create(IDD_SAMPLE, nullptr));
    outer.ShowWindow(SW_SHOW);
    // The holder sits between the outer dialog and the inner one, so the inner controls are
    // grandchildren of the outer dialog.
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &outer, 300));
    CDialog inner(IDD_CUSTOM_LIB, &holder);
    ASSERT_TRUE(inner.Create(IDD_CUSTOM_LIB, &holder));
    inner.ShowWindow(SW_SHOW);
    CWnd* first = outer.GetDlgItem(IDC_SAMPLE_ALIGN_LEFT);
    CWnd* list = inner.GetDlgItem(IDC_LIB_LIST);
    CWnd* last = inner.GetDlgItem(IDC_LIB_CHOOSE);
    // Pumping after the key lets any posted focus change land before the focused window is read.
    auto press = [&](std::initializer_list<UINT> modifiers) {
        user.PressKey(VK_TAB, modifiers);
        qv::PumpMessages();
        return CWnd::GetFocus();
    };

    // Searching backwards from the first tab stop gives the outer dialog's last tab stop. That
    // must be one of its own direct children, not an inner control.
    CWnd* outerLast = outer.GetNextDlgTabItem(first, TRUE);
    ASSERT_NE(outerLast, nullptr);
    ASSERT_TRUE(outer.IsChild(outerLast) && outerLast->GetParent() == &outer);
    last->SetFocus();
    EXPECT_EQ(list, press({})) << "unmarked: round the inner dialog";

    // Both the holder and the inner dialog need the mark, since navigation has to descend through
    // each of them to reach the inner controls.
    holder.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    inner.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    last->SetFocus();
    EXPECT_EQ(first, press({})) << "from the inner dialog's last control on to the outer dialog";
    EXPECT_EQ(last, press({VK_SHIFT})) << "and back";
    outerLast->SetFocus();
    EXPECT_EQ(list, press({})) << "from the outer dialog's last control into the inner one";

    // A hidden inner dialog is passed over.
    inner.ShowWindow(SW_HIDE);
    // With the inner dialog hidden, Shift+Tab from the outer dialog's first control skips every
    // inner control and wraps to the outer dialog's last one.
    first->SetFocus();
    EXPECT_EQ(outerLast, press({VK_SHIFT}));
}

TEST_F(DialogTest, TheDefaultButtonFollowsTheFocus) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // The low four bits of a button's style hold its kind, and BS_DEFPUSHBUTTON marks the default
    // button.
    auto isDefault = [&](int id) { return (dlg.GetDlgItem(id)->GetStyle() & 0xF) == BS_DEFPUSHBUTTON; };
    EXPECT_TRUE(isDefault(IDOK));
    // A push button that takes the focus becomes the default. When the focus moves to a control
    // that is not a push button, the default returns to OK.
    dlg.GetDlgItem(IDCANCEL)->SetFocus();
    EXPECT_TRUE(isDefault(IDCANCEL));
    EXPECT_FALSE(isDefault(IDOK));
    dlg.GetDlgItem(IDC_SAMPLE_SHOW_NOTES)->SetFocus();
    EXPECT_TRUE(isDefault(IDOK));
    EXPECT_FALSE(isDefault(IDCANCEL));
}

TEST_F(DialogTest, AValueThatDoesNotParseStopsTheExchange) {
    // This dialog exchanges an int through the title control, so the text must parse as a whole
    // integer.
    struct CNumberDlg : CDialog {
        CNumberDlg() : CDialog(IDD_SAMPLE) {}
        int m_count = 5;
        void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_SAMPLE_TITLE, m_count); }
    } dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, nullptr));
    CString shown;
    dlg.GetDlgItemText(IDC_SAMPLE_TITLE, shown);
    EXPECT_EQ(CString(u"5"), shown);
    dlg.SetDlgItemText(IDC_SAMPLE_TITLE, u"12x");
    // "12x" fails to parse. UpdateData returns FALSE, leaves m_count at 5, and shows exactly one
    // message box asking for an integer.
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(5, dlg.m_count);
    ASSERT_EQ(1u, Host().MessageBoxes().size());
    EXPECT_EQ(CString(u"请输入一个整数。"), Host().MessageBoxes()[0].text);
    // Surrounding spaces and a leading minus sign are accepted.
    dlg.SetDlgItemText(IDC_SAMPLE_TITLE, u" -42 ");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(-42, dlg.m_count);
}

TEST_F(DialogTest, MessageBoxesAreAnsweredByTheResponderAndRecorded) {
    // The responder answers No only to this exact text and OK to anything else. Every box is
    // recorded either way.
    Host().SetMessageBoxResponder([](const qv::MessageBoxRecord& r) { return r.text == u"保存吗?" ? IDNO : IDOK; });
    EXPECT_EQ(IDNO, AfxMessageBox(u"保存吗?", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(IDOK, ::MessageBox(nullptr, u"Database connect fail!", nullptr, MB_OK));
    ASSERT_EQ(2u, Host().MessageBoxes().size());
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), Host().MessageBoxes()[0].type);
    // A null caption is recorded as "错误".
    EXPECT_EQ(CString(u"错误"), Host().MessageBoxes()[1].caption);
    // Without a responder nobody answers: the box takes the answer that starts nothing.
    Host().SetMessageBoxResponder(nullptr);
    // The default answer is Cancel for Yes/No/Cancel, No for Yes/No, and OK for a box with only
    // OK.
    EXPECT_EQ(IDCANCEL, AfxMessageBox(u"继续?", MB_YESNOCANCEL));
    EXPECT_EQ(IDNO, AfxMessageBox(u"Found New Version:3.3.Update Now?", MB_YESNO));
    EXPECT_EQ(IDOK, AfxMessageBox(u"No Text!"));
}

TEST_F(DialogTest, MessageFontOfTheDesktop) {
    NONCLIENTMETRICS ncm;
    // A size bigger than the caller's idea of the structure is accepted.
    ncm.cbSize = 500;  // as callers written for older systems pass it
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    EXPECT_EQ(CString(u"宋体"), CString(ncm.lfMessageFont.lfFaceName));
    EXPECT_EQ(-12, ncm.lfMessageFont.lfHeight);
    // 12 bytes cannot hold the structure, so the call fails.
    ncm.cbSize = 12;
    EXPECT_FALSE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
}

TEST_F(DialogTest, ClipboardKeepsUnicodeText) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    CString text(u"尺寸 24×36");
    // The buffer holds the UTF-16 text plus its terminating null, and the copy includes that null.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(char16_t) * (text.GetLength() + 1));
    std::copy(text.GetString(), text.GetString() + text.GetLength() + 1, static_cast<char16_t*>(::GlobalLock(mem)));
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_UNICODETEXT, mem);
    ::CloseClipboard();
    // The data outlives CloseClipboard, and reopening returns the same characters.
    ASSERT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    auto* p = static_cast<const char16_t*>(::GlobalLock(::GetClipboardData(CF_UNICODETEXT)));
    EXPECT_EQ(text, CString(p));
    ::CloseClipboard();
}

class CBlueDlg : public CDialog {
public:
    // The brush is created once with the dialog and kept as a member. The HBRUSH returned for
    // CTLCOLOR_DLG must still exist when the background is painted.
    CBlueDlg() : CDialog(IDD_SAMPLE) { m_brush.CreateSolidBrush(RGB(0, 0, 200)); }
    CBrush m_brush;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
        if (ctlColor == CTLCOLOR_DLG) return m_brush;
        return CDialog::OnCtlColor(dc, wnd, ctlColor);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBlueDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(DialogTest, OnCtlColorColoursTheDialogBackground) {
    CBlueDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, nullptr));
    dlg.ShowWindow(SW_SHOW);
    qv::WindowImage image(dlg.m_hWnd);
    // Client pixel (2, 2) is background with no control over it, so it shows the brush colour.
    EXPECT_EQ(RGB(0, 0, 200), image.ClientPixel(2, 2));
}

TEST_F(DialogTest, SampleDialogRendersWithItsFrameAndChineseText) {
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, nullptr));
    dlg.ShowWindow(SW_SHOW);
    qv::WindowImage image(dlg.m_hWnd);
    ASSERT_TRUE(image.IsValid());
    CRect wr;
    dlg.GetWindowRect(&wr);
    // The image covers the whole window, frame included. Pixel is window-relative and ClientPixel
    // is client-relative.
    EXPECT_EQ(wr.Width(), image.Width());
    // Caption bar in the active caption colour at its left end, the face colour inside.
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), image.Pixel(4, 6));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), image.ClientPixel(2, 2));
    // The title label has dark ink where its text is, and none past its end.
    CRect title;
    dlg.GetDlgItem(IDC_SAMPLE_TITLE)->GetWindowRect(&title);
    dlg.ScreenToClient(&title);
    // This counts pixels with a red channel under 100 in the title label's first 60 columns. More
    // than 30 such pixels means text was drawn there.
    int ink = 0;
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left; x < title.left + 60; ++x)
            if (GetRValue(image.ClientPixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 30);
}

}  // namespace
}  // namespace qvtest
