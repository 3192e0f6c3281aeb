/*
 * Shows a remote drawing listing as a tree and downloads the chosen file. OnInitDialog posts an
 * empty form to m_strUrl when the program is online and hands the reply to BuildTree. BuildTree
 * parses the reply, sets aside paths that would leave the download folder, builds folder items
 * through EnsureTreePath and records each file item's path and address. A double-click reaches
 * DownloadSelectedDrawing, which looks the selected item up in those maps, checks the target again
 * against the configured folder and fetches the file over HTTP.
 */
#include "browser/pages/CDlgWebTree.h"

#include "common/UiTexts.h"
#include "browser/pages/WebDrawingListing.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/HttpTransport.h"
#include "common/PathHelpers.h"
#include "common/StringHelpers.h"
#include "platform/gdi/CBitmap.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/Shell.h"
#include "res/Bitmaps.h"
#include "res/resource.h"

namespace {

// Icons of the strip.
constexpr int kFolderIcon = 0;
// Folder items show the closed icon normally and this one when selected; file items take their
// icon from WebDrawingIcon for both states.
constexpr int kOpenFolderIcon = 1;

// The refusal lists at most this many paths; a hostile listing may hold thousands.
constexpr int kMaxListedRefusals = 20;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgWebTree, CContentPage)

BEGIN_MESSAGE_MAP(CDlgWebTree, CContentPage)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_DBLCLK, IDC_WEB_TREE, OnTreeDoubleClick)
END_MESSAGE_MAP()

CDlgWebTree::CDlgWebTree(CWnd* pParent) : CContentPage(IDD_WEB_TREE, pParent) {}

CDlgWebTree::~CDlgWebTree() = default;

void CDlgWebTree::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WEB_TREE, m_tree);
}

BOOL CDlgWebTree::OnInitDialog() {
    CContentPage::OnInitDialog();
    ApplyUiTexts(this);
    SetControlSize(&m_tree, 100, 100);

    CBitmap strip;
    strip.Attach(CreateBitmapResource(IDB_WEB_TREE_ICONS));
    m_imageList.Create(16, 16, ILC_COLOR16 | ILC_MASK, 4, 1);
    m_imageList.Add(&strip, kBitmapResourceMask);
    m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);

    const CString listing = g_bOnline ? PostHttpForm(m_strUrl, CString()) : CString();
    // Offline, or with an empty reply, no tree is built and FALSE is returned.
    if (listing.IsEmpty()) return FALSE;
    BuildTree(listing);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgWebTree::BuildTree(const CString& listing) {
    for (const WebDrawingEntry& entry : ParseWebDrawingListing(listing)) {
        // The path names where the file will be written: it must stay inside the download folder.
        if (!IsSafeDownloadPath(entry.path)) {
            // Refused paths are appended and reported together after the loop, so one bad entry
            // does not stop the rest.
            m_refusedPaths.push_back(entry.path);
            continue;
        }
        const CString text = GetFileTitleOfPath(entry.path);
        const CString folder = GetFolderOfPath(entry.path);
        HTREEITEM parent = EnsureTreePath(folder);
        // A file whose folder item cannot be found or made is skipped, with a message naming that
        // folder.
        if (!parent) {
            AfxMessageBox(u"创建失败 " + folder);
            continue;
        }
        const int icon = WebDrawingIcon(entry.path);
        HTREEITEM item = m_tree.InsertItem(text, icon, icon, parent, TVI_LAST);
        m_filePaths[item] = entry.path;
        m_fileAddresses[item] = entry.address;
    }
    ReportRefusedPaths();
}

void CDlgWebTree::ReportRefusedPaths() {
    if (m_refusedPaths.empty()) return;
    CString text = u"以下文件的路径会超出下载文件夹，已忽略:";
    const int count = static_cast<int>(m_refusedPaths.size());
    for (int i = 0; i < count && i < kMaxListedRefusals; ++i) text += u"\n" + m_refusedPaths[static_cast<size_t>(i)];
    // Example: 25 refusals list the first 20 paths, then a line giving the total of 25.
    if (count > kMaxListedRefusals) {
        CString more;
        more.Format(u"\n……(共 %d 个)", count);
        text += more;
    }
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

// Walks the folder's parts, building keys as they are stored: for "A\B\" the trimmed folder is
// "A\B" and the keys are "A" then "A\B". Each key not yet mapped gets a new item under the
// previous one, so files in sibling folders share their common parents.
HTREEITEM CDlgWebTree::EnsureTreePath(CString folder) {
    folder.Trim(u'\\');
    HTREEITEM found = nullptr;
    if (m_folderItems.Lookup(folder, found)) return found;

    CStringArray parts;
    SplitString(&parts, folder, u"\\");
    CString key;
    HTREEITEM parent = TVI_ROOT;
    for (int i = 0; i < parts.GetSize(); ++i) {
        key = key + u"\\" + parts[i];
        // The key starts as "\A"; dropping the leading backslash keeps keys in the form the map
        // and the final lookup use.
        key.TrimLeft(u'\\');
        HTREEITEM item = nullptr;
        if (m_folderItems.Lookup(key, item)) {
            parent = item;
            continue;
        }
        item = m_tree.InsertItem(parts[i], kFolderIcon, kOpenFolderIcon, parent, TVI_LAST);
        parent = item;
        m_folderItems[key] = item;
    }
    return m_folderItems.Lookup(folder, found) ? found : nullptr;
}

void CDlgWebTree::DownloadSelectedDrawing() {
    HTREEITEM item = m_tree.GetSelectedItem();
    CString path;
    // Folder items are not in m_filePaths, so a double-click on one does nothing.
    if (!item || !m_filePaths.Lookup(item, path)) return;
    if (MessageBox(u"是否下载文件:" + path, u"提示", MB_YESNO) != IDYES) return;
    CString address;
    if (!m_fileAddresses.Lookup(item, address) || address.IsEmpty()) {
        AfxMessageBox(u"没有找到下载的连接!");
        return;
    }
    CString folder = CIniFile::GetString(u"common", u"DwgDownLoadPath", g_strAppDir, g_strUserIni);
    folder.Replace(u"<%InstallPath%>", g_strAppDir);
    // A folder set without its closing backslash still takes the files inside it, not beside it.
    if (!folder.IsEmpty() && folder.Right(1) != u"\\" && folder.Right(1) != u"/") folder += u"\\";
    const CString localFile = folder + path;
    // The path is checked again, this time against the folder read from the settings, which the
    // listing check did not use.
    if (!IsSafeDownloadPath(path) || !IsInsideFolder(folder, localFile)) {
        AfxMessageBox(u"文件路径超出下载文件夹，未下载:\n" + path, MB_OK | MB_ICONWARNING);
        return;
    }
    // A large drawing takes a while: the progress window shows how far it is, and its 取消 stops
    // the download without leaving a partial file (the user knows, no message follows).
    BOOL cancelled = FALSE;
    if (DownloadHttpFile(u"http://" + address, localFile, TRUE, &cancelled) <= 0) {
        if (!cancelled) AfxMessageBox(u"下载文件失败!");
        return;
    }
    if (MessageBox(u"下载文件:" + qv::PathOnDisk(localFile) + u" 成功!\n是否现在打开?", u"提示", MB_YESNO) == IDYES)
        ::ShellExecute(nullptr, u"open", localFile, nullptr, nullptr, SW_SHOW);
}

void CDlgWebTree::OnTreeDoubleClick(NMHDR*, LRESULT* pResult) {
    DownloadSelectedDrawing();
    *pResult = 0;
}

// Passes WM_DESTROY on to the default handling only.
void CDlgWebTree::OnDestroy() { Default(); }

