/*
 * Shows m_strPath in the browser control when the dialog initialises. For a path whose extension
 * contains "pdf", it first checks a registry key under SOFTWARE\Classes\AppID. When that key
 * cannot be opened, the file is handed to the shell's "open" verb and the browser is left empty.
 */
#include "ui/CDlgPdf.h"

#include "platform/controls/CBCGRegistry.h"
#include "platform/sys/Shell.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CDlgPdf, CPopupViewer)

CDlgPdf::CDlgPdf(CWnd* pParent) : CPopupViewer(IDD_DLG_PDF, pParent) {}

CDlgPdf::~CDlgPdf() = default;

void CDlgPdf::DoDataExchange(CDataExchange* pDX) {
    CPopupViewer::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PDF_BROWSER, m_browser);
}

BOOL CDlgPdf::OnInitDialog() {
    CPopupViewer::OnInitDialog();
    ShowDocument();
    return TRUE;
}

void CDlgPdf::ShowDocument() {
    CString path = m_strPath;
    // Doubled backslashes collapse, so "C:\\\\doc" becomes "C:\\doc".
    path.Replace(u"\\\\", u"\\");
    CString extension;
    int dot = path.ReverseFind(u'.');
    // A path without a dot has an empty extension and always goes to the browser.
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

void CDlgPdf::OnViewSized() {
    // The browser is repainted at once after a resize, with its background erased.
    if (m_browser.GetSafeHwnd()) m_browser.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
