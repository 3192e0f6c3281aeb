// The folder picker through the headless host's folder responder: the initial folder selected,
// the chosen one returned, the status line showing the choice shortened.
#include "tests/platform/win/WinTestSupport.h"

#include "common/CBrowseFolder.h"
#include "common/CFolderDialog.h"
#include "platform/controls/CFileDialog.h"

namespace qvtest {
namespace {

// Records what the picker shows in the chooser's status line.
class CStatusSpy : public CWnd {
public:
    std::vector<CString> statusTexts;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Keeps each status text in the order the chooser sends it.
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
        // Subclasses the chooser window on the first callback, so that every later status message
        // passes through the spy before the dialog handles it.
        if (!spy.m_hWnd) spy.SubclassWindow(hWnd);
        const int result = CFolderDialog::OnCallback(hWnd, uMsg, lParam);
        return result;
    }
};

class FolderDialogTest : public WinTest {
protected:
    void TearDown() override {
        // Clears the responder so that it cannot answer a later test's chooser.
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
    // The 40-character initial folder is shown as its first 35 characters plus "...". The shorter
    // chosen folder appears in full.
    EXPECT_EQ(initial.Left(35) + u"...", dlg.spy.statusTexts[0]);
    EXPECT_EQ(chosen, dlg.spy.statusTexts[1]);
}

TEST_F(FolderDialogTest, CancelKeepsTheInitialFolder) {
    CFolderDialog dlg(u"C:\\图纸");
    // With no responder the chooser cancels. The path keeps its initial value, and exactly one
    // request reaches the host.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(CString(u"C:\\图纸"), dlg.GetFolderPath());
    ASSERT_EQ(1u, Host().FolderRequests().size());

    CFolderDialog none;
    EXPECT_EQ(IDCANCEL, none.DoModal());
    EXPECT_EQ(CString(), none.GetFolderPath());
}

TEST_F(FolderDialogTest, AFolderWithoutUsablePathIsNoChoice) {
    Host().SetFolderResponder([](const qv::FolderDialogRequest&, CString& folder) {
        // A returned folder longer than MAX_PATH counts as a cancel, and the initial folder stays.
        folder = CString(u'长', MAX_PATH + 5);
        return true;
    });
    CFolderDialog dlg(u"C:\\图纸");
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(CString(u"C:\\图纸"), dlg.GetFolderPath());
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The choosers of CBrowseFolder on the same responders: the folder chooser hands back a folder
// with one final backslash; the file chooser appends every chosen path.
class BrowseChooserTest : public WinTest {
protected:
    void TearDown() override {
        Host().SetFolderResponder(nullptr);
        Host().SetFileResponder(nullptr);
        WinTest::TearDown();
    }
};

TEST_F(BrowseChooserTest, BrowseForFolderOpensOnTheFolderAndEndsTheChoiceInOneBackslash) {
    struct Case {
        const char16_t* chosen;
        const char16_t* expected;
    };
    // Trailing backslashes in the choice collapse into one, and one is added when missing.
    // "/home/u/图纸/" ends as "/home/u/图纸\".
    for (const Case& c : {Case{u"C:\\", u"C:\\"}, Case{u"D:\\图纸库\\\\", u"D:\\图纸库\\"}, Case{u"/home/u/图纸/", u"/home/u/图纸\\"}}) {
        // The lambda captures `c` by reference, so each run of the loop answers with its own case.
        Host().SetFolderResponder([&](const qv::FolderDialogRequest& r, CString& folder) {
            EXPECT_EQ(CString(u"D:\\旧"), r.initialFolder);
            EXPECT_EQ(CString(u"选择文件夹"), r.title);
            EXPECT_EQ(BIF_NEWDIALOGSTYLE | BIF_EDITBOX, r.flags);
            folder = c.chosen;
            return true;
        });
        CString folder = u"D:\\旧";
        EXPECT_TRUE(CBrowseFolder::BrowseForFolder(nullptr, &folder, u"选择文件夹"));
        EXPECT_EQ(CString(c.expected), folder);
    }
    Host().SetFolderResponder(nullptr);
    CString folder = u"D:\\旧";
    // Without a responder the call returns FALSE and leaves `folder` unchanged.
    EXPECT_FALSE(CBrowseFolder::BrowseForFolder(nullptr, &folder, u"选择文件夹"));
    EXPECT_EQ(CString(u"D:\\旧"), folder);
}

TEST_F(BrowseChooserTest, SelectFilesAppendsTheChosenPathsAndMovesTheFolder) {
    Host().SetFileResponder([](const qv::FileDialogRequest& r, std::vector<CString>& chosen) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(CString(u"D:\\图纸"), r.initialFolder);
        EXPECT_EQ(CString(u"选择图纸"), r.title);
        EXPECT_EQ(CString(u"图纸 (*.dwg)|*.dwg||"), r.filter);
        const DWORD flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
        // Only these flags are required; other flags the chooser sets are ignored.
        EXPECT_EQ(flags, r.flags & flags);
        chosen = {u"E:\\新\\a.dwg", u"E:\\新\\b.dwg"};
        return true;
    });
    CStringArray out;
    CString folder = u"D:\\图纸";
    // The chosen paths are appended in order, and `folder` moves to "E:\新\", the folder of the
    // chosen files.
    EXPECT_EQ(2, CBrowseFolder::SelectFiles(&out, u"图纸 (*.dwg)|*.dwg||", &folder, u"选择图纸"));
    ASSERT_EQ(2, out.GetSize());
    EXPECT_EQ(CString(u"E:\\新\\a.dwg"), out[0]);
    EXPECT_EQ(CString(u"E:\\新\\b.dwg"), out[1]);
    EXPECT_EQ(CString(u"E:\\新\\"), folder);

    // Cancelled: -1, nothing changes.
    Host().SetFileResponder(nullptr);
    // A cancel returns -1 and leaves both the list and the folder as they were.
    EXPECT_EQ(-1, CBrowseFolder::SelectFiles(&out, u"图纸 (*.dwg)|*.dwg||", &folder, u""));
    EXPECT_EQ(2, out.GetSize());
    EXPECT_EQ(CString(u"E:\\新\\"), folder);
}

}  // namespace
}  // namespace qvtest
