// The drawing-library page walking real folders: sub-folders and drawings as icons, down into a
// folder and back up with "..", a drawing handed over as a record of type 5, another folder chosen
// and remembered for the node.
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/CDlgCustomLib.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"

namespace fs = std::filesystem;

namespace thumbtest {
namespace {

// Converts a filesystem path to the page's string type through UTF-8, so the expected folder texts
// built from `lib` and `dir` can be compared with what the page shows.
CString PathText(const fs::path& p) { return CString::FromUtf8(p.string()); }

class DrawingLibraryTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        // The page is opened on `lib`. The sibling folder written further down lies outside it, so
        // only the chooser test reaches it.
        lib = dir / "lib";
        // Every file gets the same short content. The text file sits beside the drawings so the
        // listings can show that only folders and .dwg files appear. `QVC1.DWG` shows that an
        // upper-case extension also counts.
        for (const char* file : {"1 断路器/QVB1.dwg", "1 断路器/细节/x.dwg", "2 接触器/QVC1.DWG", "总图.dwg", "说明.txt"})
            qvtest::WriteFile(lib / file, "AC1015");
        for (const char* file : {"别的图库/甲/a.dwg", "别的图库/乙.dwg"}) qvtest::WriteFile(dir / file, "AC1015");
        // A 20-by-20 all-blue bitmap named UP.bmp, put in the program directory where the page can
        // load it.
        WriteBmp(programDir / "UP.bmp", 20, 20, [](int, int) { return RGB(0, 0, 255); });
    }
    void TearDown() override {
        // The responder is cleared so a lambda set by a test, which captures that test's locals,
        // is never called after the test ends.
        qv::Headless().SetFolderResponder(nullptr);
        if (page) {
            // The window is destroyed before the object is deleted, and only if it still exists.
            // Tests that already destroyed and deleted the page set `page` to null.
            if (page->GetSafeHwnd()) page->DestroyWindow();
            delete page;
        }
        ThumbnailTest::TearDown();
    }
    // Node id 77 is the key the chosen folder is stored under and the parameter of the back
    // request. `lib` is only the starting folder when nothing is remembered for the node.
    // `chooser` decides whether the folder text and choose button appear.
    CDlgCustomLib* Open(CWnd* owner = nullptr, BOOL chooser = TRUE) {
        page = CDlgCustomLib::CreatePage(77, PathText(lib), owner, &Frame(), chooser);
        page->MoveWindow(0, 0, 700, 500);
        page->ShowWindow(SW_SHOW);
        // Pumping runs the messages queued while the page was created and shown, so the list is
        // filled before the test reads it.
        qv::PumpMessages();
        return page;
    }
    std::vector<CString> Items() const {
        std::vector<CString> texts;
        // Column-0 texts in list order, so the comparisons also check that folders come before
        // drawings.
        for (int i = 0; i < page->m_list.GetItemCount(); ++i) texts.push_back(page->m_list.GetItemText(i, 0));
        return texts;
    }
    // Clicks the centre of the icon of the first item with this text, then pumps so the page has
    // handled the click before the test checks anything.
    void ClickItem(const CString& text) {
        for (int i = 0; i < page->m_list.GetItemCount(); ++i) {
            if (page->m_list.GetItemText(i, 0) != text) continue;
            CRect r;
            page->m_list.GetItemRect(i, &r, LVIR_ICON);
            user.Click(&page->m_list, r.CenterPoint());
            qv::PumpMessages();
            return;
        }
        // A missing item is a non-fatal failure: the helper returns, and the test's later checks
        // report what the list held instead.
        ADD_FAILURE() << "no item " << text.ToUtf8();
    }
    CString FolderText() const {
        CString text;
        // The text of the folder control, which the checks below compare with the page's current
        // folder.
        page->GetDlgItem(IDC_LIB_FOLDER)->GetWindowText(text);
        return text;
    }

    fs::path lib;
    CDlgCustomLib* page = nullptr;
    qv::ScriptedUser user;
};

TEST_F(DrawingLibraryTest, DownIntoFoldersAndBackUpNeverAboveTheStart) {
    Open(&Frame());
    // Folders are listed first and then drawings. The text file is absent.
    EXPECT_EQ((std::vector<CString>{u"1 断路器", u"2 接触器", u"总图.dwg"}), Items()) << "no \"..\" in the start folder";
    EXPECT_EQ(PathText(lib), FolderText());
    EXPECT_EQ(3, page->m_imageList.GetImageCount()) << "\"..\", the folder, a slot for each drawing file";

    ClickItem(u"1 断路器");
    // One level down, ".." leads the list, then sub-folders, then drawings.
    EXPECT_EQ((std::vector<CString>{u"..", u"细节", u"QVB1.dwg"}), Items());
    EXPECT_EQ(PathText(lib) + u"\\1 断路器", FolderText());
    ClickItem(u"细节");
    EXPECT_EQ((std::vector<CString>{u"..", u"x.dwg"}), Items());
    // Two steps up from `细节` lead back to `lib`.
    ClickItem(u"..");
    ClickItem(u"..");
    EXPECT_EQ(PathText(lib), page->m_strFolder);
    EXPECT_EQ((std::vector<CString>{u"..", u"1 断路器", u"2 接触器", u"总图.dwg"}), Items());
    // ".." in the start folder does nothing.
    ClickItem(u"..");
    EXPECT_EQ(PathText(lib), page->m_strFolder);
    // Moving between folders is handled inside the page: no request reaches the main window.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DrawingLibraryTest, ADrawingGoesToTheMainWindowAsARecordOfType5) {
    Open(&Frame());
    // Opens the folder first, then clicks the drawing inside it.
    ClickItem(u"2 接触器");
    ClickItem(u"QVC1.DWG");
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_OPEN_RECORD, Requests()[0].code);
    // The request's parameter carries a pointer to the record the page built. The page keeps the
    // same pointer as its last opened record.
    auto* record = reinterpret_cast<CFolderRecord*>(Requests()[0].param);
    EXPECT_EQ(5, record->Type);
    // The image path joins the start folder, the sub-folder and the file name with backslashes,
    // and keeps the file name's upper-case extension.
    EXPECT_EQ(PathText(lib) + u"\\2 接触器\\QVC1.DWG", record->Image);
    EXPECT_EQ(page, record->Owner);
    EXPECT_EQ(record, page->m_pLastOpened);
}

TEST_F(DrawingLibraryTest, AFolderGoneFromTheDiskIsReported) {
    // Opened without an owner. The folder is deleted after the list was filled, so its item is
    // still there to click.
    Open();
    fs::remove_all(lib / "2 接触器");
    ClickItem(u"2 接触器");
    ASSERT_EQ(1u, qv::Headless().MessageBoxes().size());
    // The message is the missing folder's full path followed directly by the fixed text, with no
    // separator.
    EXPECT_EQ(PathText(lib / "2 接触器") + u"File No File!", qv::Headless().MessageBoxes()[0].text);
    EXPECT_EQ(CString(u"Err"), qv::Headless().MessageBoxes()[0].caption);
    // After the error the page stays in the start folder with its list unchanged.
    EXPECT_EQ((std::vector<CString>{u"1 断路器", u"2 接触器", u"总图.dwg"}), Items());
}

TEST_F(DrawingLibraryTest, AChosenFolderIsShownListedAndRememberedForTheNode) {
    Open();
    const CString other = PathText(dir / "别的图库");
    // The responder checks the dialog's title and starting folder, then answers with the other
    // library plus a trailing backslash. Returning true means a folder was chosen.
    qv::Headless().SetFolderResponder([&](const qv::FolderDialogRequest& r, CString& folder) {
        EXPECT_EQ(CString(u"选择文件夹"), r.title);
        EXPECT_EQ(PathText(lib), r.initialFolder);
        folder = other + u"\\";
        return true;
    });
    user.Click(page->GetDlgItem(IDC_LIB_CHOOSE));
    qv::PumpMessages();
    EXPECT_EQ(other, FolderText()) << "without the final backslash";
    EXPECT_EQ((std::vector<CString>{u"甲", u"乙.dwg"}), Items());
    // The choice is stored in the user INI file under key "77", the node id passed to `Open`.
    EXPECT_EQ(other, CIniFile::GetString(u"用户定义图库", u"77", u"", g_strUserIni));

    // Cancelled: nothing changes.
    qv::Headless().SetFolderResponder(nullptr);
    user.Click(page->GetDlgItem(IDC_LIB_CHOOSE));
    qv::PumpMessages();
    EXPECT_EQ(other, FolderText());

    // The node's next library page starts in the remembered folder.
    page->DestroyWindow();
    delete page;
    page = nullptr;
    // `Open` passes `lib` again, yet the page starts in the folder stored for node 77.
    Open();
    EXPECT_EQ(other, page->m_strFolder);
    EXPECT_EQ((std::vector<CString>{u"甲", u"乙.dwg"}), Items());
}

TEST_F(DrawingLibraryTest, ChooserFlagOwnerAndBack) {
    // Opened with no owner and with the chooser flag off.
    Open(nullptr, FALSE);
    // Without the chooser flag the folder text and the choose button are hidden. Without an owner
    // the back button is hidden as well.
    EXPECT_FALSE(page->GetDlgItem(IDC_LIB_FOLDER)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(IDC_LIB_CHOOSE)->IsWindowVisible());
    EXPECT_FALSE(page->m_btnBack.IsWindowVisible());
    page->DestroyWindow();
    delete page;
    page = nullptr;

    // With an owner, back is shown.
    Open(&Frame());
    EXPECT_TRUE(page->m_btnBack.IsWindowVisible());
    user.Click(&page->m_btnBack);
    qv::PumpMessages();
    ASSERT_EQ(1u, Requests().size());
    EXPECT_EQ(NAV_BACK, Requests()[0].code);
    // The back request carries the node id given to `CreatePage`.
    EXPECT_EQ(77, Requests()[0].param);
    EXPECT_EQ(1, page->SendMessage(0x7101));
}

}  // namespace
}  // namespace thumbtest
