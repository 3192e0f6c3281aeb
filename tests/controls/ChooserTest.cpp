// File and folder choosers answered by the headless host's responders, as the program sees them.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

// The fixture has no parent window. The dialogs run modally and are answered through Host's
// responders.
class ChooserTest : public WinTest {};

TEST_F(ChooserTest, OpenWithSeveralFilesGivesThemBackOneByOne) {
    // The responder sees what CFileDialog passed on (filter, folder, title), fills in two paths,
    // and returns true so DoModal gives IDOK.
    Host().SetFileResponder([](const qv::FileDialogRequest& r, std::vector<CString>& paths) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(CString(u"图纸文件|*.dwg|所有文件|*.*||"), r.filter);
        EXPECT_EQ(CString(u"C:\\图纸"), r.initialFolder);
        EXPECT_EQ(CString(u"选择图纸"), r.title);
        paths = {u"C:\\图纸\\机架.dwg", u"C:\\图纸\\电源.dwg"};
        return true;
    });
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    u"图纸文件|*.dwg|所有文件|*.*||");
    // The buffer must outlive DoModal, because lpstrFile points into it. nMaxFile matches its 4096
    // characters.
    std::u16string buffer(4096, u'\0');
    dlg.m_ofn.lpstrFile = buffer.data();
    dlg.m_ofn.nMaxFile = 4096;
    dlg.m_ofn.lpstrInitialDir = u"C:\\图纸";
    dlg.m_ofn.lpstrTitle = u"选择图纸";
    ASSERT_EQ(IDOK, dlg.DoModal());
    std::vector<CString> got;
    // GetNextPathName moves pos on and leaves it null after the last name, so got holds the paths
    // in the responder's order.
    for (POSITION pos = dlg.GetStartPosition(); pos;) got.push_back(dlg.GetNextPathName(pos));
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(CString(u"C:\\图纸\\机架.dwg"), got[0]);
    EXPECT_EQ(CString(u"C:\\图纸\\电源.dwg"), got[1]);
}

TEST_F(ChooserTest, SaveAddsTheDefaultExtensionAndCancelIsCancel) {
    // A save request carries the default file name given to the constructor.
    Host().SetFileResponder([](const qv::FileDialogRequest& r, std::vector<CString>& paths) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(CString(u"报价单"), r.fileName);
        paths = {u"/home/user/报价单"};
        return true;
    });
    CFileDialog save(FALSE, u"xlsx", u"报价单", OFN_OVERWRITEPROMPT, u"Excel 文件|*.xlsx||");
    ASSERT_EQ(IDOK, save.DoModal());
    // The responder returned a path with no extension, and the default "xlsx" was added to the
    // path, the file name and the extension.
    EXPECT_EQ(CString(u"/home/user/报价单.xlsx"), save.GetPathName());
    EXPECT_EQ(CString(u"报价单.xlsx"), save.GetFileName());
    EXPECT_EQ(CString(u"xlsx"), save.GetFileExt());
    EXPECT_EQ(CString(u"报价单"), save.GetFileTitle());

    // With no responder the dialog is cancelled.
    Host().SetFileResponder(nullptr);
    CFileDialog open(TRUE);
    EXPECT_EQ(IDCANCEL, open.DoModal());
    // Both the save and the open were recorded.
    EXPECT_EQ(2u, Host().FileRequests().size());
}

TEST_F(ChooserTest, FolderChooserRunsTheCallbackAndGivesAPath) {
    // The callback is a captureless lambda, so its state travels through bi.lParam as a Seen
    // pointer.
    struct Seen {
        HWND initialised = nullptr;
        CString changedTo;
    } seen;
    Host().SetFolderResponder([](const qv::FolderDialogRequest& r, CString& folder) {
        EXPECT_EQ(CString(u"D:\\产品库"), r.initialFolder);
        folder = u"D:\\产品库\\2024";
        return true;
    });
    BROWSEINFOW bi;
    TCHAR name[MAX_PATH] = {};
    bi.pszDisplayName = name;
    bi.lpszTitle = u"Current Selected:";
    bi.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_STATUSTEXT;
    bi.lParam = reinterpret_cast<LPARAM>(&seen);
    // Runs inside SHBrowseForFolderW. The handle h is the chooser window that BFFM_ messages are
    // sent to.
    bi.lpfn = [](HWND h, UINT message, LPARAM lParam, LPARAM data) -> int {
        auto* s = reinterpret_cast<Seen*>(data);
        // On start it records the window and sets the starting selection and status text.
        if (message == BFFM_INITIALIZED) {
            s->initialised = h;
            ::SendMessage(h, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(u"D:\\产品库"));
            ::SendMessage(h, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(u"D:\\产品库"));
        }
        if (message == BFFM_SELCHANGED) {
            TCHAR path[MAX_PATH];
            // lParam is the new selection's ID list. Only a list that converts to a path updates
            // changedTo.
            if (SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lParam), path)) s->changedTo = path;
        }
        return 0;
    };
    LPITEMIDLIST list = SHBrowseForFolderW(&bi);
    ASSERT_NE(nullptr, list);
    EXPECT_NE(nullptr, seen.initialised);
    EXPECT_EQ(CString(u"D:\\产品库\\2024"), seen.changedTo);
    // pszDisplayName receives only the last part of the chosen folder, "2024".
    EXPECT_EQ(CString(u"2024"), CString(name));
    TCHAR path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(list, path));
    EXPECT_EQ(CString(u"D:\\产品库\\2024"), CString(path));
    // The caller owns the returned list and frees it with the COM allocator.
    CoTaskMemFree(list);

    // Cancelled: no list.
    Host().SetFolderResponder(nullptr);
    // Cancelled: the chooser returns a null list, and a null list gives no path.
    EXPECT_EQ(nullptr, SHBrowseForFolderW(&bi));
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
}

}  // namespace
}  // namespace qvtest
