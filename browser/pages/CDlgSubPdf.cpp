/*
 * Shows one catalogue document, looked up by m_nDocumentID in the folder table, in an embedded
 * browser, with a page bar for paging and fitting when the browser holds a PDF that has pages.
 * OnInitDialog reads the record, opens its document through ShowDocument, then lays the page out
 * with or without the bar and fills the bar. UpdatePageBar refreshes the bar after each page or
 * fit button, after a browser back step and on the browser's page-changed notification. The page
 * owns its one or two folder records; FreeRecords deletes them on destroy and again in the
 * destructor.
 */
#include "browser/pages/CDlgSubPdf.h"

#include "common/UiTexts.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/ContentPages.h"
#include "browser/pages/PageNavigation.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "platform/controls/CBCGRegistry.h"
#include "platform/win/ToolTipDefs.h"
#include "platform/controls/WebBrowser.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/Shell.h"
#include "res/resource.h"

namespace {

// The page-bar controls; LayOut shows or hides them all together.
const UINT kPageBar[] = {IDC_PDF_PREV_PAGE, IDC_PDF_NEXT_PAGE, IDC_PDF_PAGE_TEXT, IDC_PDF_FIT_WIDTH, IDC_PDF_FIT_PAGE};

// The text after the last point, in lower case; empty without a point.
CString ExtensionOf(const CString& path) {
    // Example: "C:\docs\Plan.PDF" gives "pdf"; "C:\v1.2\readme" gives "2\readme", because the last
    // point lies in a folder name.
    const int dot = path.ReverseFind(u'.');
    if (dot < 0) return CString();
    CString extension = path.Mid(dot + 1);
    extension.MakeLower();
    return extension;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSubPdf, CContentPage)

BEGIN_MESSAGE_MAP(CDlgSubPdf, CContentPage)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_BN_CLICKED(IDC_SUB_BROWSER_BACK, OnBrowserBack)
    ON_BN_CLICKED(IDC_SUB_DETAILS, OnDetails)
    ON_BN_CLICKED(IDC_SUB_DETAILS2, OnDetails2)
    ON_BN_CLICKED(IDC_PDF_PREV_PAGE, OnPrevPage)
    ON_BN_CLICKED(IDC_PDF_NEXT_PAGE, OnNextPage)
    ON_BN_CLICKED(IDC_PDF_FIT_WIDTH, OnFitWidth)
    ON_BN_CLICKED(IDC_PDF_FIT_PAGE, OnFitPage)
    ON_CONTROL(qv::WBN_PDFPAGECHANGED, IDC_SUB_BROWSER, OnBrowserPageChanged)
END_MESSAGE_MAP()

CDlgSubPdf::CDlgSubPdf(CWnd* pParent) : CContentPage(IDD_SUB_PDF, pParent) {}

// FreeRecords nulls both pointers, so running it after OnDestroy deletes nothing twice.
CDlgSubPdf::~CDlgSubPdf() { FreeRecords(); }

void CDlgSubPdf::FreeRecords() {
    delete m_pRecord;
    m_pRecord = nullptr;
    delete m_pRecord2;
    m_pRecord2 = nullptr;
}

void CDlgSubPdf::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
    DDX_Control(pDX, IDC_SUB_BROWSER_BACK, m_btnBrowserBack);
    DDX_Control(pDX, IDC_SUB_BROWSER, m_browser);
    DDX_Text(pDX, IDC_SUB_TITLE, m_strTitle);
}

// UpdatePageBar does nothing unless m_bPageBar is set here, so a page without the bar never
// touches the hidden controls.
void CDlgSubPdf::LayOut(BOOL pageBar) {
    m_bPageBar = pageBar;
    if (!pageBar) {
        // Without a document to page through, the browser takes the bar's row.
        CRect bar, browser;
        GetDlgItem(IDC_PDF_PREV_PAGE)->GetWindowRect(&bar);
        ScreenToClient(&bar);
        m_browser.GetWindowRect(&browser);
        ScreenToClient(&browser);
        browser.top = bar.top;
        m_browser.MoveWindow(&browser);
    }
    for (UINT id : kPageBar) GetDlgItem(static_cast<int>(id))->ShowWindow(pageBar ? SW_SHOW : SW_HIDE);
    SetControlSize(IDC_SUB_BROWSER, 100, 100);
    SetControlSizeX(IDC_SUB_TITLE, 100);
    SetControlMoveX(IDC_SUB_DETAILS, 100);
    SetControlMoveX(IDC_SUB_DETAILS2, 100);
}

BOOL CDlgSubPdf::OnInitDialog() {
    CContentPage::OnInitDialog();
    SetProgramIcon(this);
    ApplyUiTexts(this);

    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    m_btnBrowserBack.LoadImageFile(g_strAppDir + u"GoBack.bmp");
    if (g_bLeftTree) {
        m_btnBack.SetFixedLook(0);
        m_btnBack.ShowWindow(SW_HIDE);
        m_btnBrowserBack.SetFixedLook(0);
        m_btnBrowserBack.ShowWindow(SW_HIDE);
    }
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    m_toolTip.Activate(TRUE);
    m_toolTip.AddTool(&m_btnBack, u"返回上一级");
    m_toolTip.AddTool(&m_btnBrowserBack, u"返回上一页");

    CString sql;
    sql.Format(u"SELECT ID,ParentId, Type, Image,Url,Link,FolderName,IsNew FROM folder WHERE Id=%d ORDER BY NameOrder",
               m_nDocumentID);
    CUIIValueTable table;
    g_adoServer.Query(sql, table);
    // With no row, the page is laid out without the bar and the database's last error is shown.
    if (table.GetRowCount() < 1) {
        LayOut(FALSE);
        AfxMessageBox(g_adoServer.LastError);
        return FALSE;
    }
    m_pRecord = NewFolderRecord(table, 0, this);
    // Doubled backslashes are collapsed, so a stored "C:\\docs\\a.pdf" becomes "C:\docs\a.pdf".
    m_pRecord->Image.Replace(u"\\\\", u"\\");
    m_pRecord->Url.Replace(u"\\\\", u"\\");
    if (m_pRecord->Image.IsEmpty()) {
        LayOut(FALSE);
        return FALSE;
    }
    const CString& image = m_pRecord->Image;
    // Only a path with a drive letter is checked on disk; a web address or relative path skips the
    // check. A missing file is reported, but the page still goes on to show it.
    if (image.GetLength() > 2 && image[1] == u':' && !::PathFileExists(image))
        MessageBox(qv::PathOnDisk(image) + u" No Find!", u"Err", MB_ICONERROR);

    m_strTitle = m_pRecord->FolderName;
    ShowDetailsButton(GetDlgItem(IDC_SUB_DETAILS), m_pRecord);

    // A second row, if the query returns one, becomes the record of the second details button.
    if (table.GetRowCount() >= 2) m_pRecord2 = NewFolderRecord(table, 1, this);
    ShowDetailsButton(GetDlgItem(IDC_SUB_DETAILS2), m_pRecord2);

    // The document is shown before the layout, because the bar depends on whether the browser then
    // holds a PDF with pages. UpdatePageBar comes after LayOut, which sets the flag it checks.
    ShowDocument();
    LayOut(IsPdfShown());
    UpdatePageBar();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgSubPdf::ShowDocument() {
    const CString& image = m_pRecord->Image;
    // Find matches "pdf" anywhere in the extension. When the registry key cannot be opened, the
    // desktop's program opens the file, and the browser is left empty, so no bar is shown.
    if (ExtensionOf(image).Find(u"pdf") >= 0) {
        CBCGRegistry registry(TRUE, TRUE);
        if (!registry.Open(u"SOFTWARE\\Classes\\AppID\\AcroPDF.DLL")) {
            ::ShellExecute(nullptr, u"open", image.GetString(), nullptr, nullptr, SW_SHOW);
            return;
        }
    }
    m_browser.Navigate(image.GetString());
    m_browser.SetResizable(TRUE);
    // An online document that cannot be loaded would leave a blank page and no word.
    qv::WebBrowser* control = m_browser.GetControl();
    if (IsWebAddress(image) && control && control->GetContent() == qv::WebBrowser::Content::None)
        AfxMessageBox(u"无法连接在线资料: " + image, MB_OK | MB_ICONWARNING);
}

BOOL CDlgSubPdf::IsPdfShown() const {
    qv::WebBrowser* control = m_browser.GetControl();
    // A PDF that reports zero pages counts as not shown.
    return control && control->GetContent() == qv::WebBrowser::Content::Pdf && control->GetPdfPageCount() > 0;
}

CString CDlgSubPdf::PageText() const {
    qv::WebBrowser* control = m_browser.GetControl();
    if (!control || !IsPdfShown()) return CString();
    CString text;
    // The browser's page is zero-based: page index 1 of 5 shows as 2 / 5.
    text.Format(u"第 %d / %d 页", control->GetPdfPage() + 1, control->GetPdfPageCount());
    return text;
}

void CDlgSubPdf::UpdatePageBar() {
    if (!m_bPageBar) return;
    qv::WebBrowser* control = m_browser.GetControl();
    if (!control) return;
    const int page = control->GetPdfPage();
    const int count = control->GetPdfPageCount();
    SetDlgItemText(IDC_PDF_PAGE_TEXT, PageText());
    // For example, with 5 pages, Prev is off at index 0 and Next is off at index 4. Only the fit
    // mode not in use is enabled.
    GetDlgItem(IDC_PDF_PREV_PAGE)->EnableWindow(page > 0);
    GetDlgItem(IDC_PDF_NEXT_PAGE)->EnableWindow(page + 1 < count);
    const bool width = control->GetPdfFit() == qv::WebBrowser::PdfFit::Width;
    GetDlgItem(IDC_PDF_FIT_WIDTH)->EnableWindow(!width);
    GetDlgItem(IDC_PDF_FIT_PAGE)->EnableWindow(width);
}

void CDlgSubPdf::OnPrevPage() {
    // The button is enabled only while the page before exists, as UpdatePageBar sets it.
    if (qv::WebBrowser* control = m_browser.GetControl()) control->ShowPdfPage(control->GetPdfPage() - 1);
    UpdatePageBar();
}

void CDlgSubPdf::OnNextPage() {
    if (qv::WebBrowser* control = m_browser.GetControl()) control->ShowPdfPage(control->GetPdfPage() + 1);
    UpdatePageBar();
}

void CDlgSubPdf::OnFitWidth() {
    if (qv::WebBrowser* control = m_browser.GetControl()) control->SetPdfFit(qv::WebBrowser::PdfFit::Width);
    UpdatePageBar();
}

void CDlgSubPdf::OnFitPage() {
    if (qv::WebBrowser* control = m_browser.GetControl()) control->SetPdfFit(qv::WebBrowser::PdfFit::Page);
    UpdatePageBar();
}

void CDlgSubPdf::OnBrowserPageChanged() { UpdatePageBar(); }

void CDlgSubPdf::OnBack() {
    // With an owner window still alive, Back returns to that owner's node. Otherwise it steps back
    // in the browser's own history.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) {
        NavigateBack(m_nNodeID, m_pOwner);
        return;
    }
    OnBrowserBack();
}

void CDlgSubPdf::OnBrowserBack() {
    // GoBack raises a COleDispatchException when it has nowhere to go. Delete frees that exception
    // object.
    try {
        m_browser.GoBack();
    } catch (COleDispatchException* e) {
        // No earlier page: nothing to go back to.
        e->Delete();
    }
    UpdatePageBar();
}

void CDlgSubPdf::OnDetails() { OpenFolderRecord(m_pRecord); }

void CDlgSubPdf::OnDetails2() { OpenFolderRecord(m_pRecord2); }

BOOL CDlgSubPdf::PreTranslateMessage(MSG* pMsg) {
    // Messages go on to the tooltip so the back buttons' tips can appear, except those
    // IsSwallowedKey picks out.
    if (!IsSwallowedKey(pMsg) && m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(pMsg);
    return CContentPage::PreTranslateMessage(pMsg);
}

void CDlgSubPdf::OnPageResized(int, int) {
    // The whole browser is invalidated, erased and redrawn at once whenever the page changes size.
    if (m_browser.GetSafeHwnd()) m_browser.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgSubPdf::OnDestroy() {
    FreeRecords();
    CContentPage::OnDestroy();
}
