/*
 * Shows the picture page of a catalogue node. OnInitDialog reads the node's child rows from the
 * folder table, ordered by NameOrder, and keeps up to two of them. The first row gives the title,
 * the first details button and the image file. The second row, if there is one, gives the second
 * details button. OnPaint draws the loaded image inside the picture static through PictureRect.
 * The destructor and OnDestroy both free the image and the rows through FreeAll.
 */
#include "browser/pages/CDlgSubPic.h"

#include "common/UiTexts.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/ContentPages.h"
#include "ui/JpegCopy.h"
#include "browser/pages/PageNavigation.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgSubPic, CContentPage)

BEGIN_MESSAGE_MAP(CDlgSubPic, CContentPage)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_SUB_DETAILS, OnDetails)
    ON_BN_CLICKED(IDC_SUB_DETAILS2, OnDetails2)
    ON_COMMAND(ID_PICTURE_SAVEAS, OnSaveAs)
    ON_STN_CLICKED(IDC_SUB_PICTURE, OnClickPicture)
END_MESSAGE_MAP()

CDlgSubPic::CDlgSubPic(CWnd* pParent) : CContentPage(IDD_SUB_PIC, pParent) {}

CDlgSubPic::~CDlgSubPic() { FreeAll(); }

void CDlgSubPic::FreeAll() {
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pRecord;
    m_pRecord = nullptr;
    delete m_pRecord2;
    m_pRecord2 = nullptr;
}

void CDlgSubPic::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
    DDX_Control(pDX, IDC_SUB_PICTURE, m_picture);
    DDX_Text(pDX, IDC_SUB_TITLE, m_strTitle);
}

BOOL CDlgSubPic::OnInitDialog() {
    CContentPage::OnInitDialog();
    SetProgramIcon(this);
    ApplyUiTexts(this);
    // Resize rules: the picture follows the page's width and height, the title its width, and both
    // details buttons move with the right edge.
    SetControlSize(IDC_SUB_PICTURE, 100, 100);
    SetControlSizeX(IDC_SUB_TITLE, 100);
    SetControlMoveX(IDC_SUB_DETAILS, 100);
    SetControlMoveX(IDC_SUB_DETAILS2, 100);

    // With g_bLeftTree set, the back button is hidden whether or not there is an owner, with its
    // look fixed first.
    HideBackWithoutOwner(m_btnBack, m_pOwner);
    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    if (g_bLeftTree) {
        m_btnBack.SetFixedLook(0);
        m_btnBack.ShowWindow(SW_HIDE);
    }
    GetDlgItem(IDC_SUB_DETAILS)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_SUB_DETAILS2)->ShowWindow(SW_HIDE);

    CString sql;
    sql.Format(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=%d ORDER BY NameOrder",
               m_nFolderID);
    CUIIValueTable table;
    g_adoServer.Query(sql, table);
    // With no child rows, the query text is shown and no record or image is made, so OnPaint draws
    // nothing and both details buttons stay hidden.
    if (table.GetRowCount() < 1) {
        AfxMessageBox(sql);
        return FALSE;
    }
    m_pRecord = NewFolderRecord(table, 0, this);
    m_strTitle = m_pRecord->FolderName;
    ShowDetailsButton(GetDlgItem(IDC_SUB_DETAILS), m_pRecord);
    // A file that cannot be decoded leaves an empty picture: nothing is drawn.
    m_pImage = new Gdiplus::Image(m_pRecord->Image.GetString(), FALSE);

    // A node with one child row leaves m_pRecord2 null, and that null is passed to
    // ShowDetailsButton.
    if (table.GetRowCount() >= 2) m_pRecord2 = NewFolderRecord(table, 1, this);
    ShowDetailsButton(GetDlgItem(IDC_SUB_DETAILS2), m_pRecord2);
    UpdateData(FALSE);
    return TRUE;
}

// Gives an empty rect before the static exists. Gives the whole framed interior when there is no
// usable image. Otherwise the image's width and height go to FitPictureRect.
CRect CDlgSubPic::PictureRect() const {
    CRect box;
    if (!m_picture.GetSafeHwnd()) return box;
    m_picture.GetClientRect(&box);
    // Inside the static's frame line.
    box.DeflateRect(1, 1);
    if (!m_pImage || m_pImage->GetLastStatus() != Gdiplus::Ok) return box;
    return FitPictureRect(box, m_pImage->GetWidth(), m_pImage->GetHeight());
}

void CDlgSubPic::OnPaint() {
    CPaintDC dc(this);
    // The CPaintDC still validates the dialog's update region when nothing is drawn.
    if (!m_pImage || m_pImage->GetLastStatus() != Gdiplus::Ok || !m_picture.GetSafeHwnd()) return;
    // The static paints (and erases) its own surface first, or it would wipe the picture.
    m_picture.UpdateWindow();
    const CRect rc = PictureRect();
    CClientDC pictureDC(&m_picture);
    // Draws on the static's own client DC, not on the dialog's paint DC, because the rect is in
    // the static's coordinates.
    Gdiplus::Graphics graphics(pictureDC.GetSafeHdc());
    graphics.DrawImage(m_pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()));
}

void CDlgSubPic::OnClickPicture() { ShowPictureMenu(this); }

void CDlgSubPic::OnSaveAs() {
    CString path;
    if (!AskJpegSavePath(path)) return;
    // A failing save is not reported.
    SaveImageAsJpeg(m_pImage, path);
}

void CDlgSubPic::OnBack() { NavigateBack(m_nFolderID, m_pOwner); }

void CDlgSubPic::OnDetails() { OpenFolderRecord(m_pRecord); }

void CDlgSubPic::OnDetails2() { OpenFolderRecord(m_pRecord2); }

// Both windows are invalidated so that OnPaint runs again and refits the picture to the static's
// new size.
void CDlgSubPic::OnPageResized(int, int) {
    if (m_picture.GetSafeHwnd()) m_picture.Invalidate();
    Invalidate();
}

// The destructor calls FreeAll again afterwards; the pointers are already null by then, so nothing
// is deleted twice.
void CDlgSubPic::OnDestroy() {
    FreeAll();
    CContentPage::OnDestroy();
}
