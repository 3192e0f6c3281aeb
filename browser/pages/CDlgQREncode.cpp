#include "browser/pages/CDlgQREncode.h"

#include "browser/pages/ContentPages.h"
#include "browser/pages/MakeQrBitmap.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "platform/gdiplus/Gdiplus.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgQREncode, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgQREncode, CSizingDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
END_MESSAGE_MAP()

CDlgQREncode::CDlgQREncode(CWnd* pParent) : CSizingDialog(IDD_QRENCODE, pParent) {}

CDlgQREncode::~CDlgQREncode() { ReleasePicture(); }

void CDlgQREncode::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
}

BOOL CDlgQREncode::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    SetProgramIcon(this);
    ApplyUiTexts(this);

    HideBackWithoutOwner(m_btnBack, m_pOwner);
    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    if (g_bLeftTree) m_btnBack.ShowWindow(SW_HIDE);

    if (m_strText.IsEmpty()) m_strText = CIniFile::GetString(u"REGPROV", u"InfMng", u"", g_strAppDir + u"start.ini");
    m_strText.Replace(u"<%appName%>", g_strAppName);
    m_strText.Replace(u"<%version%>", g_strVersion);
    m_strText.Replace(u"<%country%>", g_strCountry);
    m_strText.Replace(u"<%language%>", g_strLanguage);
    m_strText.Replace(u"<%vip%>", g_strUserID);

    m_strPictureFile = MakeQrBitmap(m_strText);
    if (!m_strPictureFile.IsEmpty()) m_pImage = Gdiplus::Image::FromFile(m_strPictureFile);
    return TRUE;
}

void CDlgQREncode::OnPaint() {
    CPaintDC dc(this);
    CWnd* picture = GetDlgItem(IDC_QR_PICTURE);
    if (!picture || !m_pImage || m_pImage->GetWidth() == 0) return;
    // The area paints its frame first, so that the code lies over it and is not painted over later.
    picture->UpdateWindow();
    CRect rect;
    picture->GetClientRect(&rect);
    CDC* pictureDC = picture->GetDC();
    if (!pictureDC) return;
    {
        Gdiplus::Graphics graphics(pictureDC->GetSafeHdc());
        graphics.DrawImage(m_pImage, rect.left, rect.top, rect.Width(), rect.Height());
    }
    picture->ReleaseDC(pictureDC);
}

void CDlgQREncode::OnBack() {}

LRESULT CDlgQREncode::OnPrivateQuery(WPARAM, LPARAM) { return 1; }

BOOL CDlgQREncode::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    return CSizingDialog::PreTranslateMessage(pMsg);
}

void CDlgQREncode::OnClose() {
    Default();
    DestroyWindow();
}

void CDlgQREncode::OnSize(UINT nType, int cx, int cy) {
    if (cx > 0 && cy > 0) CSizingDialog::OnSize(nType, cx, cy);
}

void CDlgQREncode::OnDestroy() {
    ReleasePicture();
    CSizingDialog::OnDestroy();
}

void CDlgQREncode::ReleasePicture() {
    delete m_pImage;
    m_pImage = nullptr;
    // The picture is read into memory when loaded; its file is no longer needed.
    RemoveQrBitmap(m_strPictureFile);
    m_strPictureFile.Empty();
}
