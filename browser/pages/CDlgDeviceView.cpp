/*
 * Lists the children of one catalogue node as thumbnails and opens the chosen one through the main
 * window. OnInitDialog makes the image list, reads the child rows of the folder table into owned
 * CFolderRecord objects, and then fills the list, in that order. Record i owns image slot i, and
 * its pointer is the item data of its list item, which is how the image callback and the open
 * paths find it again. QR pictures are not drawn while the list is filled; each is made the first
 * time the list asks for its image. The records are freed in OnDestroy or, for a page whose window
 * never existed, in the destructor.
 */
#include "browser/pages/CDlgDeviceView.h"

#include "browser/pages/ContentPages.h"
#include "browser/pages/FolderPaths.h"
#include "browser/pages/MakeQrBitmap.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "browser/pages/ThumbnailPicture.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/sys/FileSystem.h"
#include "res/resource.h"

#include <memory>

namespace {

// The thumbnail formats of the page; other pictures (gif, png) are left out of the grid.
BOOL IsThumbnailFile(const CString& path) {
    // Only the last three characters are compared, ignoring case: "a.JPG" passes, while "a.jpeg"
    // gives "peg" and fails.
    if (path.GetLength() < 3) return FALSE;
    const CString ext = path.Right(3);
    return ext.CompareNoCase(u"bmp") == 0 || ext.CompareNoCase(u"jpg") == 0 || ext.CompareNoCase(u"tif") == 0;
}

// The text of a QR node: its address, or the installation's information text without one.
CString QrText(const CFolderRecord& record) {
    CString text = record.Url;
    // When the record has no address, the text is key InfMng of section REGPROV in start.ini in
    // the application folder, with an empty default; placeholders are replaced in either text.
    if (text.IsEmpty()) text = CIniFile::GetString(u"REGPROV", u"InfMng", u"", g_strAppDir + u"start.ini");
    return ReplaceInstallationPlaceholders(text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDeviceView, CContentPage)

BEGIN_MESSAGE_MAP(CDlgDeviceView, CContentPage)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_DEVICE_LIST, OnListClick)
    ON_MESSAGE(WM_THUMBNAIL_HOVER, OnListHover)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_DEVICE_LIST, OnListImage)
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
END_MESSAGE_MAP()

CDlgDeviceView::CDlgDeviceView(CWnd* pParent) : CContentPage(IDD_DEVICE_VIEW, pParent) {
    m_bPassOverShowMinimize = false;
}

// OnDestroy empties the array after deleting the records, so after it this loop finds nothing and
// no record is deleted twice.
CDlgDeviceView::~CDlgDeviceView() {
    // A page whose window never existed still owns the records it may have read.
    for (int i = 0; i < m_records.GetSize(); ++i) delete m_records[i];
    m_records.RemoveAll();
}

void CDlgDeviceView::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
    DDX_Control(pDX, IDC_DEVICE_LIST, m_list);
}

BOOL CDlgDeviceView::OnInitDialog() {
    CContentPage::OnInitDialog();
    SetProgramIcon(this);
    SetControlSize(IDC_DEVICE_LIST, 100, 100);

    // When g_bLeftTree is set, the button is hidden whatever the owner is.
    HideBackWithoutOwner(m_btnBack, m_pOwner);
    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    if (g_bLeftTree) m_btnBack.ShowWindow(SW_HIDE);

    // FillThumbnails returns early when there are no children, so this is the image list a node
    // without children keeps.
    CreateImageList();
    ReadChildRecords();
    FillThumbnails();
    return TRUE;
}

void CDlgDeviceView::CreateImageList() {
    // The list is detached first so that it never refers to the image list while that list is
    // deleted and made again.
    m_list.SetImageList(nullptr, LVSIL_NORMAL);
    m_imageList.DeleteImageList();
    m_imageList.Create(m_nThumbWidth, m_nThumbHeight, ILC_COLOR24 | ILC_MASK, 0, 10);
    m_imageList.SetBkColor(RGB(255, 255, 255));
    m_list.SetImageList(&m_imageList, LVSIL_NORMAL);
}

void CDlgDeviceView::ReadChildRecords() {
    CString sql;
    sql.Format(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=%d ORDER BY NameOrder",
               m_nFolderID);
    CUIIValueTable table;
    g_adoServer.Query(sql, table);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        auto* record = new CFolderRecord;
        record->ID = FolderInt(table.GetValue(u"ID", row));
        record->ParentId = FolderInt(table.GetValue(u"ParentId", row));
        record->Type = FolderInt(table.GetValue(u"Type", row));
        record->FolderName = table.GetValue(u"FolderName", row);
        record->Image = ReplaceFolderPlaceholders(table.GetValue(u"Image", row));
        record->Link = FolderInt(table.GetValue(u"Link", row));
        record->Url = ExpandFolderUrl(table.GetValue(u"Url", row));
        record->IsNew = FolderInt(table.GetValue(u"IsNew", row));
        // OpenSelectedItem hides the window kept here when another record is opened after this
        // one.
        record->Owner = this;
        m_records.Add(record);
    }
}

void CDlgDeviceView::FillThumbnails() {
    if (m_records.GetSize() == 0) return;
    // Repainting stays off until every item is in; it is turned on again at the end.
    m_list.SetRedraw(FALSE);
    CreateImageList();
    m_list.DeleteAllItems();
    // One slot is made for each record, including records that get no item, so slot i always
    // belongs to record i. For example, with 3 records where record 1 is a gif, there are slots 0
    // to 2 and the items use images 0 and 2.
    m_imageList.SetImageCount(static_cast<UINT>(m_records.GetSize()));
    m_imageList.SetBkColor(RGB(255, 255, 255));
    for (int i = 0; i < m_records.GetSize(); ++i) {
        if (!MakeThumbnail(i)) continue;
        CFolderRecord* record = m_records[i];
        // Skipped records leave fewer items than i, so the item goes at the end. In the example
        // above, i = 2 with one item gives position 1.
        const int position = std::min(i, m_list.GetItemCount());
        // A QR code's picture is made when its item first shows.
        const int item = m_list.InsertItem(position, record->FolderName, record->Type == NodeType::QrCode ? I_IMAGECALLBACK : i);
        m_list.SetItemToolTip(item, record->FolderName);
        // The record pointer is how OnListImage and OpenSelectedItem get back to the record.
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    }
    m_list.SetRedraw(TRUE);
}

BOOL CDlgDeviceView::MakeThumbnail(int i) {
    const CFolderRecord& record = *m_records[i];
    CString path = record.Image;
    // No picture is put in; the slot stays as SetImageCount left it.
    if (path.IsEmpty() && record.Type == NodeType::DrawingDocument) return TRUE;  // listed with an empty slot

    if (record.Type == NodeType::QrCode) return TRUE;

    // A missing file gets the unknow.jpg picture. A file that exists in another format ("x.png")
    // gets no item at all.
    if (!::PathFileExists(path)) path = g_strAppDir + u"image\\unknow.jpg";
    else if (!IsThumbnailFile(path)) return FALSE;
    std::unique_ptr<Gdiplus::Bitmap> thumbnail(MakeThumbnailPicture(path, m_nThumbWidth, m_nThumbHeight));
    // The new mark is drawn only if new.gif exists; otherwise the plain thumbnail is used.
    if (record.IsNew != 0) {
        const CString mark = g_strAppDir + u"image/new.gif";
        if (::PathFileExists(mark)) OverlayNewMark(thumbnail.get(), mark);
    }
    PutThumbnail(m_imageList, i, thumbnail.get());
    return TRUE;
}

void CDlgDeviceView::MakeQrThumbnail(int i) {
    // The picture file is needed only until its thumbnail is in the image list.
    const CString qr = MakeQrBitmap(QrText(*m_records[i]));
    std::unique_ptr<Gdiplus::Bitmap> thumbnail(MakeThumbnailPicture(qr, m_nThumbWidth, m_nThumbHeight));
    PutThumbnail(m_imageList, i, thumbnail.get());
    RemoveQrBitmap(qr);
}

void CDlgDeviceView::OnListImage(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* ask = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    *pResult = 0;
    // Requests for anything but the image are left unanswered.
    if (!(ask->item.mask & LVIF_IMAGE)) return;
    for (int i = 0; i < m_records.GetSize(); ++i) {
        // lParam is the record pointer set as item data, so the matching index i is also the
        // record's slot.
        if (reinterpret_cast<LPARAM>(m_records[i]) != ask->item.lParam) continue;
        MakeQrThumbnail(i);
        ask->item.iImage = i;
        // LVIF_DI_SETITEM makes the list keep the image index, so it does not ask again and each
        // QR picture is made once per item.
        ask->item.mask |= LVIF_DI_SETITEM;
        return;
    }
}

void CDlgDeviceView::OpenSelectedItem(bool clicked) {
    // A hidden page opens nothing, even when it still gets a hover message.
    if (!IsWindowVisible()) return;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos) return;
    const int item = m_list.GetNextSelectedItem(pos);
    auto* record = reinterpret_cast<CFolderRecord*>(m_list.GetItemData(item));
    if (!record) return;
    if (!clicked && record->Type == NodeType::QrCode) return;
    // The earlier owner's window may already be gone, so it is hidden only while its handle is
    // still a window.
    if (m_pLastOpened && m_pLastOpened->Owner && ::IsWindow(m_pLastOpened->Owner->GetSafeHwnd()))
        m_pLastOpened->Owner->ShowWindow(SW_HIDE);
    m_pLastOpened = record;
    // The record stays owned by m_records; the main window gets only its address.
    NavigateMainDlg(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(record));
}

void CDlgDeviceView::OnListClick(NMHDR*, LRESULT* pResult) {
    OpenSelectedItem();
    *pResult = 0;
}

LRESULT CDlgDeviceView::OnListHover(WPARAM, LPARAM) {
    OpenSelectedItem(false);
    return 0;
}

void CDlgDeviceView::OnBack() { NavigateBack(m_nFolderID, m_pOwner); }

BOOL CDlgDeviceView::PreTranslateMessage(MSG* pMsg) {
    // Enter or Space on the thumbnails opens the selected one, as a click does.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE) &&
        pMsg->hwnd == m_list.GetSafeHwnd()) {
        OpenSelectedItem();
        // Returning TRUE consumes the key, so the list does not also handle it.
        return TRUE;
    }
    return CContentPage::PreTranslateMessage(pMsg);
}

void CDlgDeviceView::OnPageResized(int, int) {
    if (m_list.GetSafeHwnd()) {
        // Arrange sets the icons out again to fit the new width.
        m_list.Arrange(LVA_ALIGNTOP);
        m_list.SetRedraw(TRUE);
    }
}

void CDlgDeviceView::OnDestroy() {
    for (int i = 0; i < m_records.GetSize(); ++i) delete m_records[i];
    m_records.RemoveAll();
    // m_pLastOpened pointed into m_records, so it is cleared together with them.
    m_pLastOpened = nullptr;
    CContentPage::OnDestroy();
}
