#include "ui/CDlgPic.h"

#include "common/UiTexts.h"
#include "common/EncoderClsid.h"
#include "common/Globals.h"
#include "common/StringHelpers.h"
#include "platform/controls/CFileDialog.h"
#include "platform/controls/CMenu.h"
#include "res/resource.h"
#include "ui/PopupPlacement.h"

IMPLEMENT_DYNAMIC(CDlgPic, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgPic, CSizingDialog)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_PAINT()
    ON_COMMAND(ID_PICTURE_SAVEAS, OnSaveAs)
    ON_STN_CLICKED(IDC_PIC_PICTURE, OnClickPicture)
END_MESSAGE_MAP()

CDlgPic::CDlgPic(CWnd* pParent) : CSizingDialog(IDD_DLG_PIC, pParent) {}

CDlgPic::~CDlgPic() { delete m_pImage; }

void CDlgPic::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PIC_PICTURE, m_picture);
}

BOOL CDlgPic::PreTranslateMessage(MSG* pMsg) { return CSizingDialog::PreTranslateMessage(pMsg); }

void CDlgPic::PostNcDestroy() {
    delete m_pImage;
    m_pImage = nullptr;
    delete this;
}

LRESULT CDlgPic::OnPrivateQuery(WPARAM, LPARAM) { return 1; }

BOOL CDlgPic::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    HICON icon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_POPUP_VIEWER));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    ApplyUiTexts(this);
    SetControlSize(&m_picture, 100, 100);
    // The caller sets its own caption only after Create, so the size lives under the caption the
    // popup has now; reading and writing the same section lets a saved size be found again.
    m_strSizeSection = popup::SizeSection(this);
    popup::PlaceAtPointer(this, m_strSizeSection);
    // A missing or unreadable file gives an empty picture: the window opens all the same.
    m_pImage = new Gdiplus::Image(m_strPath.GetString());
    return TRUE;
}

void CDlgPic::OnClose() {
    Default();
    DestroyWindow();
}

void CDlgPic::OnDestroy() {
    if (UpdateData(TRUE)) popup::StoreSize(this, m_strSizeSection);
    CSizingDialog::OnDestroy();
}

void CDlgPic::OnSize(UINT nType, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    if (m_picture.GetSafeHwnd()) {
        CRect rc;
        m_picture.GetClientRect(&rc);
        m_picture.MapWindowPoints(this, &rc);
        m_picture.MoveWindow(&rc, TRUE);
    }
}

void CDlgPic::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Default();
    if (nState == WA_INACTIVE && !m_bSaveDialogOpen) PostMessage(WM_CLOSE);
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

void CDlgPic::OnClickPicture() {
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popupMenu = menu.GetSubMenu(0);
    if (!popupMenu) return;
    CPoint pt;
    ::GetCursorPos(&pt);
    popupMenu->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CDlgPic::OnSaveAs() {
    CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ENABLESIZING, u"jpeg Files (*.jpg)|*.jpg||",
                    nullptr, 0, TRUE);
    dlg.m_ofn.lpstrInitialDir = g_strAppDir.GetString();
    m_bSaveDialogOpen = TRUE;
    INT_PTR answer = dlg.DoModal();
    m_bSaveDialogOpen = FALSE;
    if (answer != IDOK) return;
    // A failed save is not reported.
    SaveJpeg(dlg.GetPathName());
}

CString CDlgPic::SaveJpeg(CString path) {
    StripTrailing(path, u".jpg", FALSE);
    path += u".jpg";
    CLSID clsid{};
    if (GetEncoderClsid(u"image/jpeg", &clsid) < 0 || !m_pImage) return path;
    ULONG quality = 100;
    Gdiplus::EncoderParameters params{};
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].Value = &quality;
    m_pImage->Save(path.GetString(), &clsid, &params);
    return path;
}
