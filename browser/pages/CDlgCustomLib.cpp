/*
 * A content page that browses a folder the user picks for a numbered library slot. It lists
 * subfolders and .dwg drawings as icons and sends the chosen drawing to the main window as a
 * record the page owns. CreatePage reads the slot's folder from the user ini, and OnChooseFolder
 * writes it back. FillList rebuilds both the list and its image list on each move between folders.
 * A click or a hover opens the selected entry through OpenSelectedItem.
 */
#include "browser/pages/CDlgCustomLib.h"

#include "browser/pages/Navigate.h"
#include "browser/pages/ContentPages.h"
#include "browser/pages/PageNavigation.h"
#include "browser/pages/ThumbnailPicture.h"
#include "common/CBrowseFolder.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "res/resource.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char16_t* kLibrarySection = u"用户定义图库";

CString WithoutTrailingSeparators(CString folder) {
    folder.TrimRight(u"\\/");
    return folder;
}

CString KeyOf(int folderId) {
    CString key;
    key.Format(u"%d", folderId);
    return key;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCustomLib, CContentPage)

BEGIN_MESSAGE_MAP(CDlgCustomLib, CContentPage)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_LIB_LIST, OnListClick)
    ON_MESSAGE(WM_THUMBNAIL_HOVER, OnListHover)
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_BN_CLICKED(IDC_LIB_CHOOSE, OnChooseFolder)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
END_MESSAGE_MAP()

CDlgCustomLib::CDlgCustomLib(CWnd* pParent) : CContentPage(IDD_CUSTOM_LIB, pParent) {
    m_bPassOverShowMinimize = false;
}

CDlgCustomLib::~CDlgCustomLib() {
    delete m_pLastOpened;
    m_pLastOpened = nullptr;
}

// The folder comes from the user ini under the slot number, and defaultFolder is used when no
// entry exists. The page is created modeless and is returned to the caller.
CDlgCustomLib* CDlgCustomLib::CreatePage(int folderId, const CString& defaultFolder, CWnd* owner, CWnd* parent, BOOL chooser) {
    auto* page = new CDlgCustomLib;
    page->m_strFolder = CIniFile::GetString(kLibrarySection, KeyOf(folderId), defaultFolder, g_strUserIni);
    page->m_nFolderID = folderId;
    page->m_pOwner = owner;
    page->m_bChooser = chooser ? 1 : 0;
    page->Create(IDD_CUSTOM_LIB, parent);
    return page;
}

void CDlgCustomLib::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
    DDX_Control(pDX, IDC_LIB_LIST, m_list);
    DDX_Text(pDX, IDC_LIB_FOLDER, m_strFolder);
}

BOOL CDlgCustomLib::OnInitDialog() {
    CContentPage::OnInitDialog();
    SetProgramIcon(this);
    // The controls are registered for the resize relayout before the list is filled.
    SetControlSize(IDC_LIB_LIST, 100, 100);
    SetControlMoveX(IDC_LIB_CHOOSE, 100);
    SetControlSizeX(IDC_LIB_FOLDER, 100);
    HideBackWithoutOwner(m_btnBack, m_pOwner);
    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    if (g_bLeftTree) m_btnBack.ShowWindow(SW_HIDE);
    if (!m_bChooser) {
        GetDlgItem(IDC_LIB_FOLDER)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_LIB_CHOOSE)->ShowWindow(SW_HIDE);
    }
    // The folder shown first is the floor for "..": OpenSelectedItem refuses to go above it.
    m_strStartFolder = m_strFolder;
    // The first folder is the root, so it gets no ".." entry.
    FillList(FALSE);
    return TRUE;
}

void CDlgCustomLib::FillList(BOOL withUp) {
    CStringArray folders, drawings;
    CBrowseFolder::ListSubfolders(&folders, m_strFolder);
    // With no folder, only subfolders are listed, and no drawing search runs.
    if (!m_strFolder.IsEmpty()) CBrowseFolder::ListFiles(&drawings, m_strFolder, u"dwg", FALSE);

    // Redraw is off while the image list is replaced and the items are added, so the list does not
    // flicker.
    m_list.SetRedraw(FALSE);
    m_list.SetImageList(nullptr, LVSIL_NORMAL);
    m_imageList.DeleteImageList();
    m_imageList.Create(m_nIconWidth, m_nIconHeight, ILC_COLOR24 | ILC_MASK, 0, 10);
    m_imageList.SetBkColor(RGB(255, 255, 255));
    // Slot 0 is the up arrow, slot 1 the folder and slot 2 the drawing sheet.
    m_imageList.SetImageCount(static_cast<UINT>(drawings.GetSize() + 2));
    std::unique_ptr<Gdiplus::Bitmap> up(MakeFolderPicture(m_nIconWidth, m_nIconHeight, true));
    std::unique_ptr<Gdiplus::Bitmap> folder(MakeFolderPicture(m_nIconWidth, m_nIconHeight, false));
    PutThumbnail(m_imageList, 0, up.get());
    PutThumbnail(m_imageList, 1, folder.get());
    if (drawings.GetSize() > 0) {
        // Every drawing shows the same sheet: its slot is the first of theirs.
        std::unique_ptr<Gdiplus::Bitmap> sheet(MakeDrawingPicture(m_nIconWidth, m_nIconHeight));
        PutThumbnail(m_imageList, 2, sheet.get());
    }
    m_list.SetImageList(&m_imageList, LVSIL_NORMAL);
    m_list.DeleteAllItems();

    if (withUp) m_list.InsertItem(0, u"..", 0);
    for (int i = 0; i < folders.GetSize(); ++i) m_list.InsertItem(m_list.GetItemCount(), folders[i], 1);
    for (int i = 0; i < drawings.GetSize(); ++i) {
        const CString& path = drawings[i];
        // The name starts after the last backslash or slash. If there is neither, ReverseFind
        // gives -1 and the whole path is kept; "C:\lib\a.dwg" gives "a.dwg".
        const CString name = path.Mid(std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')) + 1);
        const int item = m_list.InsertItem(m_list.GetItemCount(), name, 2);
        m_list.SetItemToolTip(item, path);
    }
    m_list.SetRedraw(TRUE);
}

void CDlgCustomLib::OpenSelectedItem() {
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos) return;
    const int item = m_list.GetNextSelectedItem(pos);
    const CString name = m_list.GetItemText(item, 0);
    // The item text is joined to the current folder with a backslash.
    const CString path = m_strFolder + u"\\" + name;
    if (!::PathFileExists(path)) {
        MessageBox(qv::PathOnDisk(path) + u"File No File!", u"Err", MB_ICONERROR);
        return;
    }
    if (name == u"..") {
        if (m_strFolder == m_strStartFolder) return;
        // Trailing separators are cut first, so that the last separator found is the one before
        // the current folder's name. "C:\lib\sub\" becomes "C:\lib\sub" and then "C:\lib".
        CString parent = WithoutTrailingSeparators(m_strFolder);
        const int cut = std::max(parent.ReverseFind(u'\\'), parent.ReverseFind(u'/'));
        if (cut >= 0) parent = parent.Left(cut);
        m_strFolder = WithoutTrailingSeparators(parent);
        FillList(TRUE);
    } else if (::GetFileAttributes(path) & FILE_ATTRIBUTE_DIRECTORY) {
        m_strFolder = path;
        FillList(TRUE);
    } else {
        // The page owns the record: it replaces the previous one here and is freed in OnDestroy
        // and in the destructor. The main window gets its address.
        delete m_pLastOpened;
        m_pLastOpened = new CFolderRecord;
        m_pLastOpened->Type = 5;
        m_pLastOpened->Image = path;
        m_pLastOpened->Owner = this;
        NavigateMainDlg(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(m_pLastOpened));
    }
    SetDlgItemText(IDC_LIB_FOLDER, m_strFolder);
}

void CDlgCustomLib::OnChooseFolder() {
    CString folder = m_strFolder;
    if (!CBrowseFolder::BrowseForFolder(this, &folder, u"选择文件夹")) return;
    m_strFolder = WithoutTrailingSeparators(folder);
    FillList(FALSE);
    // The choice is saved under the slot number, so the next CreatePage for this slot opens this
    // folder.
    CIniFile::WriteString(kLibrarySection, KeyOf(m_nFolderID), m_strFolder, g_strUserIni);
    SetDlgItemText(IDC_LIB_FOLDER, m_strFolder);
}

void CDlgCustomLib::OnBack() { NavigateMainDlg(NAV_BACK, m_nFolderID); }

void CDlgCustomLib::OnListClick(NMHDR*, LRESULT* pResult) {
    OpenSelectedItem();
    *pResult = 0;
}

LRESULT CDlgCustomLib::OnListHover(WPARAM, LPARAM) {
    // A hover on an entry opens it just as a click does.
    OpenSelectedItem();
    return 0;
}

void CDlgCustomLib::OnPageResized(int, int) {
    if (m_list.GetSafeHwnd()) {
        // After the relayout, the icons are arranged again from the top to fit the list's new
        // width.
        m_list.Arrange(LVA_ALIGNTOP);
        m_list.SetRedraw(TRUE);
    }
}

void CDlgCustomLib::OnDestroy() {
    // The record is freed while the window still exists, and the pointer is nulled so that the
    // destructor does not free it twice.
    delete m_pLastOpened;
    m_pLastOpened = nullptr;
    CContentPage::OnDestroy();
}
