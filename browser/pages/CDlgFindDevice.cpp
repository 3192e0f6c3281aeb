#include "browser/pages/CDlgFindDevice.h"

#include "common/UiTexts.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/CatalogSearch.h"
#include "browser/pages/ContentPages.h"
#include "browser/pages/PageNavigation.h"
#include "browser/pages/ThumbnailPicture.h"
#include "common/CBrowseFolder.h"
#include "common/Globals.h"
#include "common/PathHelpers.h"
#include "data/CADOServer.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Shell.h"
#include "res/resource.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

std::atomic<int> g_bFindThreadBusy{0};

namespace {

std::atomic<void (*)(bool)> g_workerGate{nullptr};

// The thumbnail formats of the page; other pictures leave their node out of the list.
bool IsThumbnailFile(const CString& path) {
    if (path.GetLength() < 3) return false;
    CString ext = path.Right(3);
    ext.MakeLower();
    return ext == u"bmp" || ext == u"jpg" || ext == u"tif";
}

}  // namespace

void SetDrawingWorkerGate(void (*gate)(bool running)) { g_workerGate.store(gate); }

void FindDrawingFiles(const CStringArray& folders, const CString& text, const CString& appDir, CStringArray* out) {
    std::vector<CString> words = SplitSearchWords(text);
    for (CString& word : words) word.MakeUpper();
    if (words.empty()) return;
    for (int f = 0; f < folders.GetSize(); ++f) {
        CString folder = folders[f];
        folder.Replace(u"<安装目录>", appDir);
        folder.Replace(u"<%InstallPath%>", appDir);
        CStringArray files;
        CBrowseFolder::ListFiles(&files, folder, u"dwg", TRUE);
        for (int i = 0; i < files.GetSize(); ++i) {
            CString title = GetFileTitleOfPath(files[i]);
            title.MakeUpper();
            bool found = false;
            for (const CString& word : words)
                if (title.Find(word) >= 0) found = true;
            if (!found) continue;
            out->Add(files[i]);
            break;  // one drawing a folder
        }
    }
    // Duplicates without regard to case, the first kept.
    std::unordered_set<std::u16string> seen;
    CStringArray kept;
    for (int i = 0; i < out->GetSize(); ++i) {
        CString key = out->GetAt(i);
        key.MakeUpper();
        if (seen.insert(key.str()).second) kept.Add(out->GetAt(i));
    }
    out->RemoveAll();
    out->Append(kept);
}

namespace {

// The newest search that found a worker running; that worker runs once more for it when it ends,
// so a user who types quickly still gets the drawings of the last search. Guarded by
// g_pendingLock, which also covers taking and releasing the busy flag, so a job left here is
// never missed by a worker that is just ending.
std::mutex g_pendingLock;
std::unique_ptr<DrawingSearchJob> g_pendingJob;

void RunDrawingJob(const DrawingSearchJob& job) {
    CStringArray folders;
    {
        // The worker's own connection: the program's belongs to the user-interface thread.
        CADOServer db;
        if (!job.connectionString.IsEmpty() && db.Open(job.connectionString))
            db.QueryValues(u"select Distinct Url from Folder where Type=1", &folders);
    }
    auto result = std::make_unique<DrawingSearchResult>();
    result->search = job.search;
    FindDrawingFiles(folders, job.text, job.appDir, &result->paths);
    // Posted before the flag is released; a page gone meanwhile drops the message and its list.
    if (result->paths.GetSize() > 0) qv::PostMessageOwned(job.page, WM_DRAWINGS_FOUND, 0, std::move(result));
}

}  // namespace

UINT FindDrawingFilesThread(LPVOID param) {
    std::unique_ptr<DrawingSearchJob> job(static_cast<DrawingSearchJob*>(param));
    if (!job || !job->page) return 0;
    {
        std::lock_guard<std::mutex> lock(g_pendingLock);
        if (g_bFindThreadBusy.exchange(1) != 0) {
            // The running worker goes on undisturbed and takes this search up when it ends; an
            // older search waiting there is stale and goes.
            g_pendingJob = std::move(job);
        }
    }
    if (!job) {
        if (void (*gate)(bool) = g_workerGate.load()) gate(false);
        return 0;
    }
    // Released on every way out; with no search waiting, under the lock that found none.
    struct Release {
        bool held = true;
        ~Release() {
            if (!held) return;
            std::lock_guard<std::mutex> lock(g_pendingLock);
            g_bFindThreadBusy.store(0);
        }
    } release;
    for (;;) {
        if (void (*gate)(bool) = g_workerGate.load()) gate(true);
        RunDrawingJob(*job);
        std::lock_guard<std::mutex> lock(g_pendingLock);
        job = std::move(g_pendingJob);
        if (!job) {
            g_bFindThreadBusy.store(0);
            release.held = false;
            return 0;
        }
    }
}

IMPLEMENT_DYNAMIC(CDlgFindDevice, CContentPage)

BEGIN_MESSAGE_MAP(CDlgFindDevice, CContentPage)
    ON_BN_CLICKED(IDC_FIND_SEARCH, OnSearchClicked)
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_NOTIFY(NM_CLICK, IDC_FIND_LIST, OnListClick)
    ON_MESSAGE(WM_THUMBNAIL_HOVER, OnListHover)
    ON_MESSAGE(WM_DRAWINGS_FOUND, OnDrawingsFound)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFindDevice::CDlgFindDevice(CWnd* pParent) : CContentPage(IDD_FIND_DEVICE, pParent) {}

CDlgFindDevice::~CDlgFindDevice() { FreeResults(); }

void CDlgFindDevice::FreeResults() {
    for (int i = 0; i < m_results.GetSize(); ++i) delete m_results[i];
    m_results.RemoveAll();
    for (int i = 0; i < m_drawingRecords.GetSize(); ++i) delete m_drawingRecords[i];
    m_drawingRecords.RemoveAll();
    m_drawingFiles.RemoveAll();
    m_pLastOpened = nullptr;
}

void CDlgFindDevice::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
    DDX_Control(pDX, IDC_FIND_LIST, m_list);
    DDX_Control(pDX, IDC_FIND_BROWSER, m_browser);
    DDX_Text(pDX, IDC_FIND_TEXT, m_strSearch);
}

BOOL CDlgFindDevice::OnInitDialog() {
    CContentPage::OnInitDialog();
    SetProgramIcon(this);
    ApplyUiTexts(this);
    SetControlSize(IDC_FIND_LIST, 100, 100);
    SetControlSize(IDC_FIND_BROWSER, 100, 100);
    SetControlSizeX(IDC_FIND_TEXT, 100);
    SetControlMoveX(IDC_FIND_SEARCH, 100);
    HideBackWithoutOwner(m_btnBack, m_pOwner);
    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    if (g_bLeftTree) {
        m_btnBack.SetFixedLook(0);
        m_btnBack.ShowWindow(SW_HIDE);
    }
    CreateImageList();
    m_list.ShowWindow(SW_HIDE);
    m_browser.Navigate(m_strStartUrl.GetString());
    return TRUE;
}

void CDlgFindDevice::CreateImageList() {
    m_list.SetImageList(nullptr, LVSIL_NORMAL);
    m_imageList.DeleteImageList();
    m_imageList.Create(m_nThumbWidth, m_nThumbHeight, ILC_COLOR24 | ILC_MASK, 0, 10);
    m_imageList.SetBkColor(RGB(255, 255, 255));
    // Slot 0 stays empty: the picture of a document node without one.
    m_imageList.SetImageCount(1);
    m_slots.clear();
    m_drawingSlot = -1;
    m_list.SetImageList(&m_imageList, LVSIL_NORMAL);
}

void CDlgFindDevice::OnSearchClicked() { OnSearch(); }

void CDlgFindDevice::OnSearch() {
    m_list.DeleteAllItems();
    FreeResults();
    UpdateData(TRUE);
    m_strSearch.Trim();
    const CString text = m_strSearch;
    // A newer search makes every worker list still on its way stale.
    ++m_nSearch;

    CatalogSearch search(g_adoServer, m_results, this);
    search.Run(text);

    CreateImageList();
    FillThumbnails();
    StartDrawingWorker(text);

    if (m_results.GetSize() > 0) {
        m_list.ShowWindow(SW_SHOW);
        m_browser.ShowWindow(SW_HIDE);
    } else {
        m_list.ShowWindow(SW_HIDE);
        m_browser.ShowWindow(SW_SHOW);
    }
    Invalidate();
}

int CDlgFindDevice::SlotOf(const CString& picture) {
    auto found = m_slots.find(picture.str());
    if (found != m_slots.end()) return found->second;
    // Results that share a picture share its slot, so the list holds each picture once.
    const int slot = m_imageList.GetImageCount();
    m_imageList.SetImageCount(static_cast<UINT>(slot + 1));
    std::unique_ptr<Gdiplus::Bitmap> thumbnail(MakeThumbnailPicture(picture, m_nThumbWidth, m_nThumbHeight));
    // A picture that cannot be decoded leaves its slot empty; the item is listed all the same.
    PutThumbnail(m_imageList, slot, thumbnail.get());
    m_slots.emplace(picture.str(), slot);
    return slot;
}

void CDlgFindDevice::FillThumbnails() {
    if (m_list.GetItemCount() > 0) m_list.DeleteAllItems();
    m_list.SetRedraw(FALSE);
    // Many results share few pictures: each picture path is looked at once.
    std::unordered_map<std::u16string, int> slotOfImage;
    for (int i = 0; i < m_results.GetSize(); ++i) {
        CFolderRecord* record = m_results[i];
        int slot = 0;
        if (!(record->Image.IsEmpty() && record->Type == 5)) {
            auto known = slotOfImage.find(record->Image.str());
            if (known == slotOfImage.end()) {
                CString picture = record->Image;
                if (!::PathFileExists(picture)) picture = g_strAppDir + u"image\\unknow.jpg";
                const int found = ::PathFileExists(record->Image) && !IsThumbnailFile(picture) ? -1 : SlotOf(picture);
                known = slotOfImage.emplace(record->Image.str(), found).first;
            }
            if (known->second < 0) continue;  // no thumbnail format: no item
            slot = known->second;
        }
        // The record goes in with the item: setting it afterwards is a change the parent hears of.
        const int item = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_list.GetItemCount(), record->FolderName, 0, 0, slot,
                                           reinterpret_cast<LPARAM>(record));
        m_list.SetItemToolTip(item, record->FolderName);
    }
    AddDrawingItems();
    m_list.SetRedraw(TRUE);
}

void CDlgFindDevice::AddDrawingItems() {
    for (int i = 0; i < m_drawingFiles.GetSize(); ++i) {
        if (m_drawingSlot < 0) {
            m_drawingSlot = m_imageList.GetImageCount();
            m_imageList.SetImageCount(static_cast<UINT>(m_drawingSlot + 1));
            std::unique_ptr<Gdiplus::Bitmap> picture(MakeDrawingPicture(m_nThumbWidth, m_nThumbHeight));
            PutThumbnail(m_imageList, m_drawingSlot, picture.get());
        }
        auto* record = new CFolderRecord;
        record->Type = 5;
        record->Image = m_drawingFiles[i];
        const CString& path = m_drawingFiles[i];
        record->FolderName = path.Mid(std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')) + 1);
        record->Owner = this;
        m_drawingRecords.Add(record);
        const int item = m_list.InsertItem(m_list.GetItemCount(), record->FolderName, m_drawingSlot);
        m_list.SetItemToolTip(item, record->Image);
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    }
}

void CDlgFindDevice::StartDrawingWorker(const CString& text) {
    auto* job = new DrawingSearchJob;
    job->page = GetSafeHwnd();
    job->search = m_nSearch;
    job->text = text;
    if (g_adoServer.DbConnection != nullptr) job->connectionString = g_adoServer.DbConnection->GetConnectionString();
    job->appDir = g_strAppDir;
    // The page does not wait for it, and never joins it: a page may go while it runs.
    try {
        std::thread(FindDrawingFilesThread, job).detach();
    } catch (const std::system_error&) {
        delete job;  // no thread to be had: the search goes without its drawings
    }
}

LRESULT CDlgFindDevice::OnDrawingsFound(WPARAM, LPARAM lParam) {
    std::unique_ptr<DrawingSearchResult> result = qv::TakePostedPayload<DrawingSearchResult>(lParam);
    // The list of an earlier search is stale: it goes with its message.
    if (!result || result->search != m_nSearch) return 0;
    m_drawingFiles.RemoveAll();
    m_drawingFiles.Append(result->paths);
    m_list.SetRedraw(FALSE);
    AddDrawingItems();
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    m_list.ShowWindow(SW_SHOW);
    return 0;
}

void CDlgFindDevice::OpenSelectedResult() {
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos) return;
    const int item = m_list.GetNextSelectedItem(pos);
    auto* record = reinterpret_cast<CFolderRecord*>(m_list.GetItemData(item));
    if (!record) return;
    if (record->ID == -1) {
        // A found drawing is no catalogue node: the desktop's program for drawings opens it.
        ::ShellExecute(nullptr, u"open", record->Image.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    if (m_pLastOpened && m_pLastOpened->Owner && ::IsWindow(m_pLastOpened->Owner->GetSafeHwnd()))
        m_pLastOpened->Owner->ShowWindow(SW_HIDE);
    m_pLastOpened = record;
    NavigateMainDlg(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(record));
}

void CDlgFindDevice::OnListClick(NMHDR*, LRESULT* pResult) {
    OpenSelectedResult();
    *pResult = 0;
}

LRESULT CDlgFindDevice::OnListHover(WPARAM, LPARAM) {
    OpenSelectedResult();
    return 0;
}

// The back button has its picture and place like the other pages' but does nothing.
void CDlgFindDevice::OnBack() {
    // Back to the page that opened the search (the button shows only when there is one).
    NavigateBack(-1, m_pOwner);
}

BOOL CDlgFindDevice::PreTranslateMessage(MSG* pMsg) {
    // On the results, Enter or Space opens the selected one, as a click does; elsewhere Enter searches.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE) &&
        pMsg->hwnd == m_list.GetSafeHwnd()) {
        OpenSelectedResult();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnSearch();
        return TRUE;
    }
    return CContentPage::PreTranslateMessage(pMsg);
}

void CDlgFindDevice::OnDestroy() {
    m_list.DeleteAllItems();
    FreeResults();
    CContentPage::OnDestroy();
}
