#include "ui/CDlgPic.h"

#include "res/resource.h"
#include "ui/JpegCopy.h"

IMPLEMENT_DYNAMIC(CDlgPic, CPopupViewer)

BEGIN_MESSAGE_MAP(CDlgPic, CPopupViewer)
    ON_WM_PAINT()
    ON_COMMAND(ID_PICTURE_SAVEAS, OnSaveAs)
    ON_STN_CLICKED(IDC_PIC_PICTURE, OnClickPicture)
END_MESSAGE_MAP()

CDlgPic::CDlgPic(CWnd* pParent) : CPopupViewer(IDD_DLG_PIC, pParent) {}

CDlgPic::~CDlgPic() { delete m_pImage; }

void CDlgPic::DoDataExchange(CDataExchange* pDX) {
    CPopupViewer::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PIC_PICTURE, m_picture);
}

BOOL CDlgPic::OnInitDialog() {
    CPopupViewer::OnInitDialog();
    // A missing or unreadable file gives an empty picture: the window opens all the same.
    m_pImage = new Gdiplus::Image(m_strPath.GetString());
    return TRUE;
}

void CDlgPic::OnViewSized() {
    if (m_picture.GetSafeHwnd()) {
        CRect rc;
        m_picture.GetClientRect(&rc);
        m_picture.MapWindowPoints(this, &rc);
        m_picture.MoveWindow(&rc, TRUE);
    }
}

void CDlgPic::OnPaint() {
    CPaintDC dc(this);
    if (!m_pImage || !m_picture.GetSafeHwnd()) return;
    // The static paints (and erases) its own surface; a paint of it still due would wipe the
    // picture drawn now, so it goes first.
    m_picture.UpdateWindow();
    CRect rc;
    m_picture.GetClientRect(&rc);
    CClientDC pictureDC(&m_picture);
    Gdiplus::Graphics graphics(pictureDC.GetSafeHdc());
    graphics.DrawImage(m_pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()));
}

void CDlgPic::OnClickPicture() { ShowPictureMenu(this); }

void CDlgPic::OnSaveAs() {
    CString path;
    m_bSaveDialogOpen = TRUE;
    const BOOL chosen = AskJpegSavePath(path);
    m_bSaveDialogOpen = FALSE;
    if (!chosen) return;
    // A failed save is not reported.
    SaveJpeg(path);
}

CString CDlgPic::SaveJpeg(CString path) { return SaveImageAsJpeg(m_pImage, path); }
