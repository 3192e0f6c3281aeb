#include "browser/CDlgMain.h"

#include "browser/FolderPictures.h"
#include "browser/NodePages.h"
#include "browser/TabIconList.h"
#include "browser/TickerNews.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/FolderPaths.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "res/resource.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

CDlgMain* g_pDlgMain = nullptr;

namespace {

// The content pages' requests, answered by the main window while it is there.
int NavigateThroughMainDlg(int code, LPARAM lParam) {
    CDlgMain** main = GetMainDlg(0);
    if (!main || !*main || !::IsWindow((*main)->GetSafeHwnd())) return -1;
    return static_cast<int>((*main)->OnNavigate(static_cast<WPARAM>(code), lParam));
}

}  // namespace

CDlgMain** GetMainDlg(int create) {
    if (create && !g_pDlgMain) {
        g_pDlgMain = new CDlgMain();
        if (!g_pDlgMain->Create(CDlgMain::IDD, nullptr)) {
            delete g_pDlgMain;
            g_pDlgMain = nullptr;
        }
    }
    return &g_pDlgMain;
}

namespace {

constexpr UINT kSplitterId = IDC_MAIN_SPLITTER;
constexpr UINT kNavigationId = IDC_MAIN_NAVIGATION;

// The control of a page that takes the focus as it opens: the first field the user can type into
// (the search page's search field), else the first control reached with Tab.
HWND FirstFieldOf(CWnd* page) {
    HWND first = nullptr;
    for (HWND c = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE); c;) {
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(c, GWL_STYLE));
        if ((::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) && !(style & ES_READONLY)) return c;
        if (!first) first = c;
        c = ::GetNextDlgTabItem(page->m_hWnd, c, FALSE);
        if (c == first) break;
    }
    return first;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMain, CCatalogWindow)

BEGIN_MESSAGE_MAP(CDlgMain, CCatalogWindow)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_NOTIFY(TVN_SELCHANGED, IDC_MAIN_NAVIGATION, OnTreeSelChanged)
    ON_MESSAGE(WM_NAVIGATE, OnNavigate)
END_MESSAGE_MAP()

CDlgMain::CDlgMain(CWnd* pParent) : CCatalogWindow(IDD, pParent) { SetMainWindowRoute(&NavigateThroughMainDlg); }

CDlgMain::~CDlgMain() {
    // OnDestroy has released everything when the window existed; a dialog that never had one
    // still owns nothing but may hold a font made before Create failed.
    delete m_pNavFont;
    delete m_pNavImages;
    delete m_pTabIcons;
}

void CDlgMain::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAIN_TICKER, m_ticker);
    DDX_Control(pDX, IDC_MAIN_NAVAREA, m_navArea);
    DDX_Control(pDX, IDC_MAIN_CONTENT, m_contentArea);
}

BOOL CDlgMain::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    InitCatalogWindow();
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    m_toolTip.Activate(TRUE);

    SetControlSize(IDC_MAIN_SPLITMARK, 0, 100);
    SetControlSize(IDC_MAIN_NAVAREA, 0, 100);
    SetControlSize(IDC_MAIN_CONTENT, 100, 100);
    SetControlSize(IDC_MAIN_TICKER, 100, 0);
    SetControlMoveY(IDC_MAIN_TICKER, 100);
    SetControlMove(IDC_MAIN_GRIP, 100, 100);

    // The splitter lies where the hidden marker of the template is.
    CRect rcMark;
    GetDlgItem(IDC_MAIN_SPLITMARK)->GetWindowRect(&rcMark);
    ScreenToClient(&rcMark);
    m_splitter.Create(WS_CHILD | WS_VISIBLE, rcMark, this, kSplitterId);
    m_splitter.SetRange(50, 550, -1);
    SetControlSize(&m_splitter, 0, 100);

    m_ticker.SetLinkCursor(IDC_MAIN_LINKCURSOR, FALSE);
    LoadTickerNews(m_ticker, g_strAppDir + u"Start.ini", g_strAppDir + u"net.ini");
    if (CWnd* grip = GetDlgItem(IDC_MAIN_GRIP)) m_toolTip.AddTool(grip, u"拖拽窗体可以调整窗体大小");
    m_toolTip.AddTool(&m_ticker, u"拖拽窗体可以调整窗体大小");

    CRect rcNav;
    m_navArea.GetWindowRect(&rcNav);
    ScreenToClient(&rcNav);

    const CString fontText = CIniFile::GetString(u"Font", u"Tab", u"宋体,12,1", g_strUserIni);
    CStringArray parts;
    for (int start = 0;;) {
        const int comma = fontText.Find(u',', start);
        parts.Add(comma < 0 ? fontText.Mid(start) : fontText.Mid(start, comma - start));
        if (comma < 0) break;
        start = comma + 1;
    }
    if (!fontText.IsEmpty() && parts.GetSize() == 3) {
        m_pNavFont = new CFont;
        m_pNavFont->CreateFont(FolderInt(parts[1]), 0, 0, 0, FolderInt(parts[2]) ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                               parts[0]);
    }

    const int startPage = ReadStartPage();
    if (g_bLeftTree) {
        m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS,
                      rcNav, this, kNavigationId);
        if (m_pNavFont) m_tree.SetFont(m_pNavFont);
        BuildFolderTree();
        HTREEITEM node = m_tree.GetRootItem();
        for (int i = 0; node && i < startPage; ++i) node = m_tree.GetNextSiblingItem(node);
        if (node) m_pCurrentItem = reinterpret_cast<COutLookItem*>(m_tree.GetItemData(node));
        else if (m_items.GetSize() > 0) m_pCurrentItem = m_items[0];
    } else {
        m_tabPane.Create(this, WS_CHILD | WS_VISIBLE | WS_BORDER, rcNav, kNavigationId);
        if (m_pNavFont) {
            m_tabPane.SetCaptionFont(m_pNavFont);
            m_tabPane.SetButtonFont(m_pNavFont);
        }
        BuildFolderTabs();
        const int index = startPage < m_items.GetSize() && startPage >= 0 ? startPage : 0;
        if (index < m_items.GetSize()) m_pCurrentItem = m_items[index];
    }

    if (m_items.GetSize() == 0 || !m_pCurrentItem) return TRUE;

    OpenOutlookItem(m_pCurrentItem);
    ShowCurrentPage();
    CString caption;
    GetWindowText(caption);
    const bool placeSaved = CIniFile::GetInt(caption, u"CX", 0, g_strUserIni) > 0;
    if (!CIniFile::RestoreWindowPlacement(this, g_strUserIni, TRUE, CString()) || !placeSaved) FitFirstStart();
    return TRUE;
}

void CDlgMain::FitFirstStart() {
    CRect window, content;
    GetWindowRect(&window);
    m_contentArea.GetWindowRect(&content);
    const CSize page = LargestPageSize();
    const int cx = window.Width() + std::max(0, static_cast<int>(page.cx - content.Width()));
    const int cy = window.Height() + std::max(0, static_cast<int>(page.cy - content.Height()));
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (cx > work.Width() || cy > work.Height()) {
        ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    MoveWindow(work.left + (work.Width() - cx) / 2, work.top + (work.Height() - cy) / 2, cx, cy);
}

int CDlgMain::ReadStartPage() const { return CIniFile::GetInt(u"common", u"StartPage", 0, g_strAppDir + u"Start.ini"); }

void CDlgMain::BuildFolderTree() {
    // Each row becomes its item as it is read: a table of a catalogue's rows would hold as much
    // again as the items, only to be thrown away.
    CStringArray pictures;  // each distinct picture text once, placeholders replaced
    std::vector<SharedText> shared;  // the same, as the items hold them
    std::unordered_map<std::u16string, int> pictureOfText;
    // Rows come by parent, and the nodes of one parent mostly share their picture: the row's
    // picture text is compared with the one before it before it is looked up.
    std::u16string lastPictureText;
    int lastPicture = -1;
    CStringArray fields;
    int id = -1, parentId = -1, type = -1, link = -1, image = -1, name = -1, url = -1;
    bool columnsFound = false;
    CString none;
    g_adoServer.QueryEachRow(u"select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder  order by ParentId,NameOrder",
                             fields, [&](CStringArray& row) {
        if (!columnsFound) {
            // The statement fixes the columns; each is found once, not once per cell.
            auto column = [&fields](const char16_t* field) {
                for (int i = 0; i < fields.GetSize(); ++i)
                    if (fields[i].CompareNoCase(field) == 0) return i;
                return -1;
            };
            id = column(u"ID"), parentId = column(u"ParentId"), type = column(u"Type"), link = column(u"Link");
            image = column(u"SmallImage"), name = column(u"FolderName"), url = column(u"Url");
            columnsFound = true;
        }
        auto cell = [&row, &none](int column) -> CString& {
            if (column >= 0 && column < row.GetSize()) return row[column];
            none.Empty();
            return none;
        };
        auto* item = new COutLookItem;
        item->ID = FolderInt(cell(id));
        item->ParentId = FolderInt(cell(parentId));
        item->Type = FolderInt(cell(type));
        item->Link = FolderInt(cell(link));
        // A catalogue names a handful of pictures for many thousands of nodes: the placeholders of
        // each distinct text are replaced once, and the items share the path.
        const CString& picture = cell(image);
        if (lastPicture < 0 || picture.str() != lastPictureText) {
            auto found = pictureOfText.find(picture.str());
            if (found == pictureOfText.end()) {
                const int at = pictures.Add(ReplaceFolderPlaceholders(picture));
                shared.emplace_back(pictures[at]);
                found = pictureOfText.emplace(picture.str(), at).first;
            }
            lastPicture = found->second;
            lastPictureText = picture.str();
        }
        item->Image = shared[static_cast<size_t>(lastPicture)];
        item->FolderName = std::move(cell(name));
        item->Url = ExpandFolderUrl(std::move(cell(url)));
        m_items.Add(item);
    });
    pictureOfText.clear();
    // A node's image is found through the picture text its item shares (an empty text is one
    // for all): no list of a hundred thousand indexes beside the items.
    std::unordered_map<const CString*, int> imageOfPicture;
    {
        const int size = CIniFile::GetInt(u"Tree", u"ImgSize", 16, g_strUserIni);
        CArray<int> pictureImages;
        m_pNavImages = CreateFolderImageList(pictures, size, size, &pictureImages);
        for (size_t i = 0; i < shared.size(); ++i)
            imageOfPicture.emplace(&shared[i].GetText(), static_cast<int>(i) < pictureImages.GetSize() ? pictureImages[static_cast<int>(i)] : -1);
    }
    shared.clear();
    if (m_pNavImages) m_tree.SetImageList(m_pNavImages, TVSIL_NORMAL);

    // The tree node entered last under each folder id. Ids are the table's keys, counted up from
    // 1: a plain array indexed by id takes a fraction of a hash map's memory for a hundred
    // thousand folders; ids too sparse or out of range for one go to a map.
    // The map is kept: the tree selects the node of the page shown.
    const int count = m_items.GetSize();
    int largestId = 0;
    for (int i = 0; i < count; ++i) largestId = std::max(largestId, m_items[i]->ID);
    m_bDenseNodes = largestId <= 4 * count + 1024;
    m_nodeOfId.assign(m_bDenseNodes ? static_cast<size_t>(largestId) + 1 : 0, nullptr);
    m_sparseNodes.clear();
    auto enter = [&](int folder, HTREEITEM node) {
        if (m_bDenseNodes && folder >= 0) m_nodeOfId[static_cast<size_t>(folder)] = node;
        else m_sparseNodes[folder] = node;
    };

    const int startPage = ReadStartPage();
    const CString* lastImageOf = nullptr;
    int lastImage = -1;
    for (int i = 0; i < count; ++i) {
        COutLookItem* item = m_items[i];
        HTREEITEM parent = TVI_ROOT;
        // A row whose parent has not been inserted yet (it sorts later, or does not exist) is
        // left out of the tree.
        if (item->ParentId > 0 && !(parent = TreeNodeOf(item->ParentId))) continue;
        if (&item->Image.GetText() != lastImageOf) {
            lastImageOf = &item->Image.GetText();
            const auto found = imageOfPicture.find(lastImageOf);
            lastImage = found == imageOfPicture.end() ? -1 : found->second;
        }
        const int picture = lastImage;
        // The item rides along with the node as its data (expanding by program tells no one, so
        // nothing sees the node before its data is there).
        HTREEITEM node = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, item->FolderName, picture, picture,
                                           0, 0, reinterpret_cast<LPARAM>(item), parent, TVI_LAST);
        enter(item->ID, node);
        if (i == startPage) m_tree.Expand(node, TVE_EXPAND);
    }
}

void CDlgMain::BuildFolderTabs() {
    CUIIValueTable table;
    g_adoServer.Query(u"select ID,Image,Type,Link,Url,FolderName from Folder where ParentId = 0 order by NameOrder", table);
    CStringArray pictures;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        auto* item = new COutLookItem;
        item->ID = FolderInt(table.GetValue(u"ID", row));
        item->Type = FolderInt(table.GetValue(u"Type", row));
        item->Link = FolderInt(table.GetValue(u"Link", row));
        item->Image = ReplaceFolderPlaceholders(table.GetValue(u"Image", row));
        item->FolderName = table.GetValue(u"FolderName", row);
        item->Url = ExpandFolderUrl(table.GetValue(u"Url", row));
        pictures.Add(item->Image);
        m_items.Add(item);
    }
    const int size = CIniFile::GetInt(u"Tab", u"ImgSize", 16, g_strUserIni);
    // The tab pane draws its icons from its own list; it gets the same pictures as the tree.
    if (pictures.GetSize() > 0) {
        m_pTabIcons = new TabIconList(size, size);
        FillTabIconList(*m_pTabIcons, pictures, size, size);
        m_tabPane.SetImageLists(m_pTabIcons, m_pTabIcons, m_pTabIcons, m_pTabIcons);
    }
    const int startPage = ReadStartPage();
    for (int i = 0; i < m_items.GetSize(); ++i) {
        auto* page = new CStatic;
        page->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_tabPane, IDC_MAIN_TABPAGE);
        OutlookTabItem* tab = m_tabPane.AddItem(page, m_items[i]->FolderName, i, i);
        if (i == startPage) m_tabPane.SelectItem(tab);
        m_tabPane.SetItemRecord(tab, m_items[i]);
        m_tabStatics.Add(page);
    }
    m_tabPane.SetLayout(2);
    m_tabPane.SetColorStyle(1);
    m_tabPane.ShowMenuButton(false);
    m_tabPane.SetSplitterMovable(false);
    m_tabPane.HideEmptyStrip(true);
    m_tabPane.Update();
    m_tabPane.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

CImageList* CDlgMain::CreateFolderImageList(const CStringArray& paths, int cx, int cy, CArray<int>* nodeImages) {
    if (nodeImages) nodeImages->RemoveAll();
    if (paths.GetSize() == 0) return nullptr;
    auto* list = new CImageList;
    list->Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 10);
    list->SetBkColor(RGB(255, 255, 255));
    // A catalogue names a handful of pictures for many thousands of nodes: each file is read and
    // kept once, and a node without a picture takes no image at all.
    std::unordered_map<std::u16string, int> loaded;
    for (int i = 0; i < paths.GetSize(); ++i) {
        const CString& path = paths[i];
        int index = -1;
        if (!path.IsEmpty()) {
            const std::u16string key(path.GetString(), static_cast<size_t>(path.GetLength()));
            const auto found = loaded.find(key);
            if (found != loaded.end()) {
                index = found->second;
            } else {
                index = AddFolderPictureIfReadable(*list, path, cx, cy);
                loaded.emplace(key, index);
            }
        }
        if (nodeImages) nodeImages->Add(index);
    }
    return list;
}

void CDlgMain::HideCurrentPage() {
    if (m_pCurrentItem && IsWindowPtr(m_pCurrentItem->CurrentPage)) m_pCurrentItem->CurrentPage->ShowWindow(SW_HIDE);
}

void CDlgMain::ShowCurrentPage() {
    if (!m_pCurrentItem || !IsWindowPtr(m_pCurrentItem->CurrentPage)) return;
    CWnd* page = m_pCurrentItem->CurrentPage;
    m_pageItems.emplace(page, m_pCurrentItem);
    m_contentArea.PlacePage(page);
    // A page shown again starts at its top, wherever its own scroll bar was left.
    if (page->GetStyle() & WS_VSCROLL) page->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    page->ShowWindow(SW_SHOW);
    SelectTreeNodeOfPage(page);
    // What the user types next goes to the page just opened.
    if (HWND field = FirstFieldOf(page)) {
        ::SetFocus(field);
        if (::SendMessage(field, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessage(field, EM_SETSEL, 0, -1);
    }
}

bool CDlgMain::IsCurrentItemsPage(CWnd* page) const {
    if (!m_pCurrentItem || !IsOwnPage(page)) return false;
    const auto found = m_pageItems.find(page);
    return found != m_pageItems.end() && found->second == m_pCurrentItem;
}

void CDlgMain::RememberCameFrom(CWnd* page, CWnd* from) {
    // The first way to a page stays its way back (a page that opens its opener again, as the
    // ETIM page its groups, is going back, not coming from it); no page leads back to itself.
    if (!page || !from || page == from || m_cameFrom.count(page)) return;
    for (auto at = m_cameFrom.find(from);; at = m_cameFrom.find(at->second)) {
        if (at == m_cameFrom.end()) break;
        if (at->second == page) return;
    }
    m_cameFrom.emplace(page, from);
}

HTREEITEM CDlgMain::TreeNodeOf(int folderId) const {
    if (m_bDenseNodes && folderId >= 0)
        return folderId < static_cast<int>(m_nodeOfId.size()) ? m_nodeOfId[static_cast<size_t>(folderId)] : nullptr;
    const auto found = m_sparseNodes.find(folderId);
    return found == m_sparseNodes.end() ? nullptr : found->second;
}

void CDlgMain::SelectTreeNodeOfPage(CWnd* page) {
    if (!IsWindowPtr(&m_tree)) return;
    HTREEITEM node = TreeNodeOf(FolderOfPage(page));
    if (node == m_tree.GetSelectedItem()) return;
    // A page that is no node of the tree leaves no node selected, so that any node opens again.
    m_bSyncingTree = true;
    m_tree.SelectItem(node);
    m_bSyncingTree = false;
}

BOOL CDlgMain::OpenOutlookItem(COutLookItem* pItem) {
    CWnd* page = nullptr;  // the item is the current item: its page is the one shown
    return OpenItemPage(pItem, false, &page);
}

BOOL CDlgMain::OpenFolderRecord(CFolderRecord* pRecord) {
    if (!pRecord) return TRUE;
    // A page shown under another tab is not taken over: the node gets a page of this tab's own.
    if (IsWindowPtr(pRecord->Page) && m_pageItems.count(pRecord->Page) && !IsCurrentItemsPage(pRecord->Page))
        pRecord->Page = nullptr;
    CWnd* page = OpenRecordPage(pRecord);
    if (m_pCurrentItem && page) m_pCurrentItem->CurrentPage = page;
    return TRUE;
}

void CDlgMain::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM node = tv->itemNew.hItem;
    if (m_bSyncingTree || !IsWindowPtr(&m_tree) || !node) return;
    HCURSOR oldCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    HideCurrentPage();
    if (m_bBusy) {
        ::SetCursor(oldCursor);
        return;
    }
    m_bBusy = 1;
    // A user walking the tree with the arrow keys goes on walking it: the new page takes no focus.
    const bool treeHadFocus = ::GetFocus() == m_tree.GetSafeHwnd();
    auto* item = reinterpret_cast<COutLookItem*>(m_tree.GetItemData(node));
    CFolderRecord record;
    if (item && ReadFolderRecord(item->ID, record)) {
        record.Owner = this;
        OpenFolderRecord(&record);
        ShowCurrentPage();
    }
    if (treeHadFocus && ::GetFocus() != m_tree.GetSafeHwnd()) m_tree.SetFocus();
    m_bBusy = 0;
    ::SetCursor(oldCursor);
}

LRESULT CDlgMain::OnNavigate(WPARAM code, LPARAM lParam) {
    CWnd* shown = m_pCurrentItem && IsWindowPtr(m_pCurrentItem->CurrentPage) ? m_pCurrentItem->CurrentPage : nullptr;
    HideCurrentPage();
    if (m_bBusy) return -1;
    m_bBusy = 1;
    switch (static_cast<int>(code)) {
    case NAV_OPEN_ITEM:
    case NAV_REOPEN_ITEM: {
        auto* item = reinterpret_cast<COutLookItem*>(lParam);
        if (static_cast<int>(code) == NAV_REOPEN_ITEM && item && item == m_pCurrentItem && IsWindowPtr(item->FirstPage))
            item->CurrentPage = item->FirstPage;
        m_pCurrentItem = item;
        if (!OpenOutlookItem(m_pCurrentItem)) {
            m_bBusy = 0;
            return -1;
        }
        break;
    }
    case NAV_OPEN_RECORD:
        if (!lParam) {
            m_bBusy = 0;
            return -1;
        }
        OpenFolderRecord(reinterpret_cast<CFolderRecord*>(lParam));
        if (m_pCurrentItem) RememberCameFrom(m_pCurrentItem->CurrentPage, shown);
        break;
    case NAV_BACK:
    case NAV_BACK_TO: {
        const auto* request = static_cast<int>(code) == NAV_BACK_TO ? reinterpret_cast<const NavBackRequest*>(lParam) : nullptr;
        const int folderId = request ? request->FolderId : static_cast<int>(lParam);
        if (!lParam || (!request && !folderId)) {
            m_bBusy = 0;
            return -1;
        }
        const int backRoot = CIniFile::GetInt(u"common", u"BackRoot", 0, g_strUserIni);
        if (backRoot == 1 && m_pCurrentItem && m_pCurrentItem->FirstPage) {
            m_pCurrentItem->CurrentPage = m_pCurrentItem->FirstPage;
        } else {
            // A page opened from another page goes back to it (a search hit to the search, not
            // to the hit's parent in another tab); else to the page of the node's parent, else to
            // the page the request names. Each only when it is one of the current tab's own
            // pages: a tab never shows another tab's page.
            CWnd* page = nullptr;
            if (const auto from = m_cameFrom.find(shown); from != m_cameFrom.end() && IsCurrentItemsPage(from->second))
                page = from->second;
            if (!page && folderId > 0) {
                CString sql, parent;
                sql.Format(u"select ParentId from Folder where ID = %d", folderId);
                g_adoServer.QueryValue(sql, &parent);
                if (!m_pageMap.Lookup(FolderInt(parent), page) || !IsCurrentItemsPage(page)) page = nullptr;
            }
            if (!page && request && IsCurrentItemsPage(request->From)) page = request->From;
            if (page && m_pCurrentItem) m_pCurrentItem->CurrentPage = page;
        }
        break;
    }
    default:
        break;
    }
    ShowCurrentPage();
    m_bBusy = 0;
    return 0;
}

void CDlgMain::OnSize(UINT nType, int cx, int cy) {
    if (cx > 0 && cy > 0) {
        CSizingDialog::OnSize(nType, cx, cy);
        ApplySplitterShift();
        LayoutPanes();
    }
}

// The resizing base places the panes and the bar as the template had them; the distance the bar
// was dragged is added again, so a resize keeps the user's split.
void CDlgMain::ApplySplitterShift() {
    if (m_nSplitterShift == 0 || !IsWindowPtr(&m_navArea) || !IsWindowPtr(&m_contentArea)) return;
    CRect rcNav, rcContent;
    m_navArea.GetWindowRect(&rcNav);
    ScreenToClient(&rcNav);
    m_contentArea.GetWindowRect(&rcContent);
    ScreenToClient(&rcContent);
    rcNav.right += m_nSplitterShift;
    rcContent.left = std::min(rcContent.left + m_nSplitterShift, rcContent.right);
    m_navArea.MoveWindow(&rcNav, FALSE);
    m_contentArea.MoveWindow(&rcContent, FALSE);
    if (IsWindowPtr(&m_splitter)) {
        CRect rcBar;
        m_splitter.GetWindowRect(&rcBar);
        ScreenToClient(&rcBar);
        rcBar.OffsetRect(m_nSplitterShift, 0);
        m_splitter.MoveWindow(&rcBar, FALSE);
    }
}

void CDlgMain::LayoutPanes() {
    if (IsWindowPtr(&m_navArea)) {
        CRect rc;
        m_navArea.GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (IsWindowPtr(&m_tabPane)) m_tabPane.MoveWindow(&rc, TRUE);
        if (IsWindowPtr(&m_tree)) m_tree.MoveWindow(&rc, TRUE);
    }
    if (IsWindowPtr(&m_contentArea) && m_pCurrentItem && IsWindowPtr(m_pCurrentItem->CurrentPage))
        m_contentArea.PlacePage(m_pCurrentItem->CurrentPage);
}

LRESULT CDlgMain::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && wParam == kSplitterId && lParam) {
        const int delta = reinterpret_cast<SPC_NMHDR*>(lParam)->delta;
        CRect rcNav, rcContent;
        m_navArea.GetWindowRect(&rcNav);
        ScreenToClient(&rcNav);
        m_contentArea.GetWindowRect(&rcContent);
        ScreenToClient(&rcContent);
        rcNav.right += delta;
        rcContent.left = std::min(rcContent.left + delta, rcContent.right);
        m_navArea.MoveWindow(&rcNav, TRUE);
        m_contentArea.MoveWindow(&rcContent, TRUE);
        m_nSplitterShift += delta;
        Invalidate();
        UpdateWindow();
        LayoutPanes();
    }
    return CSizingDialog::DefWindowProc(message, wParam, lParam);
}

BOOL CDlgMain::PreTranslateMessage(MSG* pMsg) {
    if (IsSwallowedKey(pMsg)) return TRUE;
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
    return CSizingDialog::PreTranslateMessage(pMsg);
}

void CDlgMain::OnDestroy() {
    CIniFile::SaveWindowPlacement(this, g_strUserIni, TRUE, CString());
    for (int i = 0; i < m_items.GetSize(); ++i) delete m_items[i];
    m_items.RemoveAll();
    m_pCurrentItem = nullptr;
    m_pageItems.clear();
    m_cameFrom.clear();
    DestroyPages();
    for (int i = 0; i < m_tabStatics.GetSize(); ++i) {
        if (IsWindowPtr(m_tabStatics[i])) m_tabStatics[i]->DestroyWindow();
        delete m_tabStatics[i];
    }
    m_tabStatics.RemoveAll();
    delete m_pNavFont;
    m_pNavFont = nullptr;
    if (IsWindowPtr(&m_tabPane)) {
        m_tabPane.DeleteAllItems();
        m_tabPane.DestroyWindow();
    }
    CSizingDialog::OnDestroy();
    g_adoServer.Close();
}
