#include "browser/pages/CDlgQREncode.h"

#include "browser/pages/ContentPages.h"
#include "browser/pages/MakeQrBitmap.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "platform/gdiplus/Gdiplus.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgQREncode, CContentPage)

BEGIN_MESSAGE_MAP(CDlgQREncode, CContentPage)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
END_MESSAGE_MAP()

CDlgQREncode::CDlgQREncode(CWnd* pParent) : CContentPage(IDD_QRENCODE, pParent) {
    m_bPassOverShowMinimize = false;
}

CDlgQREncode::~CDlgQREncode() { ReleasePicture(); }

void CDlgQREncode::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
}

BOOL CDlgQREncode::OnInitDialog() {
    CContentPage::OnInitDialog();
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
    FitPicture();  // the container may have changed without the page's size changing
    CPaintDC dc(this);
    PaintPictureOver(GetDlgItem(IDC_QR_PICTURE), m_pImage);
}

void CDlgQREncode::OnBack() {
    // Back to the thumbnails the code was opened from.
    NavigateBack(m_nFolderID, m_pOwner);
}

void CDlgQREncode::FitPicture() {
    // The code keeps its size, but never reaches past what is seen of the page (a page is not
    // made smaller than its template, so its container may show only part of it): a code cut at
    // the edge cannot be scanned. Where it does not fit it becomes the largest square that does.
    CWnd* picture = GetDlgItem(IDC_QR_PICTURE);
    if (!picture) return;
    CRect r;
    picture->GetWindowRect(&r);
    ScreenToClient(&r);
    if (m_nFullSide <= 0) m_nFullSide = r.Width();
    CRect seen;
    GetClientRect(&seen);
    if (CWnd* parent = GetParent()) {
        CRect area;
        parent->GetClientRect(&area);
        parent->ClientToScreen(&area);
        ScreenToClient(&area);
        seen.IntersectRect(&seen, &area);
    }
    const int side = std::max(16, std::min({m_nFullSide, static_cast<int>(seen.right - r.left), static_cast<int>(seen.bottom - r.top)}));
    if (side != r.Width() || side != r.Height()) {
        picture->MoveWindow(r.left, r.top, side, side, TRUE);
        Invalidate();
    }
}

void CDlgQREncode::OnPageResized(int, int) {
    FitPicture();
}

void CDlgQREncode::OnDestroy() {
    ReleasePicture();
    CContentPage::OnDestroy();
}

void CDlgQREncode::ReleasePicture() {
    delete m_pImage;
    m_pImage = nullptr;
    // The picture is read into memory when loaded; its file is no longer needed.
    RemoveQrBitmap(m_strPictureFile);
    m_strPictureFile.Empty();
}
