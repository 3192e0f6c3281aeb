// The folder picker through the headless host's folder responder: the initial folder selected,
// the chosen one returned, the status line showing the choice shortened.
#include "tests/platform/win/WinTestSupport.h"

#include "common/CFolderDialog.h"

namespace qvtest {
namespace {

// Records what the picker shows in the chooser's status line.
class CStatusSpy : public CWnd {
public:
    std::vector<CString> statusTexts;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == BFFM_SETSTATUSTEXTW) statusTexts.emplace_back(reinterpret_cast<LPCTSTR>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CSpiedFolderDialog : public CFolderDialog {
public:
    using CFolderDialog::CFolderDialog;
    CStatusSpy spy;

protected:
    int OnCallback(HWND hWnd, UINT uMsg, LPARAM lParam) override {
        if (!spy.m_hWnd) spy.SubclassWindow(hWnd);
        const int result = CFolderDialog::OnCallback(hWnd, uMsg, lParam);
        return result;
    }
};

class FolderDialogTest : public WinTest {
protected:
    void TearDown() override {
        Host().SetFolderResponder(nullptr);
        WinTest::TearDown();
    }
};

TEST_F(FolderDialogTest, TheChosenFolderIsReturnedAndShownShortened) {
    const CString initial = u"D:\\产品资料\\图纸库\\2026\\PLC 机架\\QPR-300 模块\\接线图纸集";  // 40 characters
    ASSERT_EQ(40, initial.GetLength());
    const CString chosen = u"D:\\产品资料\\图纸库";
    Host().SetFolderResponder([&](const qv::FolderDialogRequest& r, CString& folder) {
        EXPECT_EQ(initial, r.initialFolder) << "the chooser opens on the initial folder";
        EXPECT_EQ(CString(u"Current Selected:"), r.title);
        EXPECT_EQ(BIF_STATUSTEXT | BIF_RETURNONLYFSDIRS, r.flags);
        folder = chosen;
        return true;
    });
    CSpiedFolderDialog dlg(initial, BIF_RETURNONLYFSDIRS, nullptr);
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(chosen, dlg.GetFolderPath());
    ASSERT_EQ(2u, dlg.spy.statusTexts.size());
    EXPECT_EQ(initial.Left(35) + u"...", dlg.spy.statusTexts[0]);
    EXPECT_EQ(chosen, dlg.spy.statusTexts[1]);
}

TEST_F(FolderDialogTest, CancelKeepsTheInitialFolder) {
    CFolderDialog dlg(u"C:\\图纸");
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(CString(u"C:\\图纸"), dlg.GetFolderPath());
    ASSERT_EQ(1u, Host().FolderRequests().size());

    CFolderDialog none;
    EXPECT_EQ(IDCANCEL, none.DoModal());
    EXPECT_EQ(CString(), none.GetFolderPath());
}

TEST_F(FolderDialogTest, AFolderWithoutUsablePathIsNoChoice) {
    Host().SetFolderResponder([](const qv::FolderDialogRequest&, CString& folder) {
        folder = CString(u'长', MAX_PATH + 5);
        return true;
    });
    CFolderDialog dlg(u"C:\\图纸");
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(CString(u"C:\\图纸"), dlg.GetFolderPath());
}

}  // namespace
}  // namespace qvtest
