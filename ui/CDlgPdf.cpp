#include "ui/CDlgPdf.h"

#include "common/UiTexts.h"
#include "platform/controls/CBCGRegistry.h"
#include "platform/sys/Shell.h"
#include "res/resource.h"
#include "ui/PopupPlacement.h"

IMPLEMENT_DYNAMIC(CDlgPdf, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgPdf, CSizingDialog)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CDlgPdf::CDlgPdf(CWnd* pParent) : CSizingDialog(IDD_DLG_PDF, pParent) {}

CDlgPdf::~CDlgPdf() = default;

void CDlgPdf::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PDF_BROWSER, m_browser);
}

BOOL CDlgPdf::PreTranslateMessage(MSG* pMsg) { return CSizingDialog::PreTranslateMessage(pMsg); }

void CDlgPdf::PostNcDestroy() { delete this; }

LRESULT CDlgPdf::OnPrivateQuery(WPARAM, LPARAM) { return 1; }

BOOL CDlgPdf::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    HICON icon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_POPUP_VIEWER));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    ApplyUiTexts(this);
    SetControlSize(&m_browser, 100, 100);
    // The caller sets its own caption only after Create, so the size lives under the caption the
    // popup has now; reading and writing the same section lets a saved size be found again.
    m_strSizeSection = popup::SizeSection(this);
    popup::PlaceAtPointer(this, m_strSizeSection);
    ShowDocument();
    return TRUE;
}

void CDlgPdf::ShowDocument() {
    CString path = m_strPath;
    path.Replace(u"\\\\", u"\\");
    CString extension;
    int dot = path.ReverseFind(u'.');
    if (dot >= 0) extension = path.Mid(dot + 1);
    extension.MakeLower();

    if (extension.Find(u"pdf") >= 0) {
        CBCGRegistry registry(TRUE, TRUE);
        if (!registry.Open(u"SOFTWARE\\Classes\\AppID\\AcroPDF.DLL")) {
            ::ShellExecute(nullptr, u"open", path.GetString(), nullptr, nullptr, SW_SHOW);
            return;
        }
    }
    m_browser.Navigate(path.GetString());
    m_browser.SetResizable(TRUE);
}

void CDlgPdf::OnClose() {
    Default();
    DestroyWindow();
}

void CDlgPdf::OnDestroy() {
    if (UpdateData(TRUE)) popup::StoreSize(this, m_strSizeSection);
    CSizingDialog::OnDestroy();
}

void CDlgPdf::OnSize(UINT nType, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    if (m_browser.GetSafeHwnd()) m_browser.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgPdf::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Default();
    if (nState == WA_INACTIVE) PostMessage(WM_CLOSE);
}
