#include "browser/pages/CDlgUpDwg.h"

#include "common/UiTexts.h"
#include "browser/pages/ContentPages.h"
#include "browser/pages/UpDwgSettings.h"
#include "browser/pages/UploadRequest.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "platform/controls/WebBrowser.h"
#include "platform/net/CFtpConnection.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastError.h"
#include "res/resource.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 100;

constexpr char16_t kNoServer[] =
    u"没有设置上传服务器: 请在程序目录的 UpDwg.Ini 中 [UpDwg] 一节填写上传网页的地址 (web=...)。";
constexpr char16_t kUnreachable[] = u"无法连接上传服务器: %s";
constexpr char16_t kOffline[] = u"无法连接上传服务器: 互联网没有连接。";

CString HtmlEscaped(CString text) {
    text.Replace(u"&", u"&amp;");
    text.Replace(u"<", u"&lt;");
    text.Replace(u">", u"&gt;");
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgUpDwg, CContentPage)

BEGIN_MESSAGE_MAP(CDlgUpDwg, CContentPage)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgUpDwg::CDlgUpDwg(CWnd* pParent) : CContentPage(IDD_UP_DWG, pParent) {}

CDlgUpDwg::~CDlgUpDwg() = default;

void CDlgUpDwg::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UP_DWG_BROWSER, m_browser);
}

BOOL CDlgUpDwg::OnInitDialog() {
    CContentPage::OnInitDialog();
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_UP_DWG) : ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_UP_DWG));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    ApplyUiTexts(this);
    SetControlSize(&m_browser, 100, 100);

    // Without an upload page, or without a way to it, the user is told so in the page itself
    // rather than left with a browser's error page.
    const CString address = PageAddress();
    const bool web = IsWebAddress(address);
    if (address.IsEmpty()) {
        ShowNotice(kNoServer);
    } else if (web && !g_bOnline) {
        ShowNotice(kOffline);
    } else {
        m_browser.Navigate(address);
        qv::WebBrowser* control = m_browser.GetControl();
        if (web && control && control->GetContent() == qv::WebBrowser::Content::None) {
            CString text;
            text.Format(kUnreachable, address.GetString());
            ShowNotice(text);
        }
    }
    m_browser.SetResizable(TRUE);
    m_nTimerID = static_cast<int>(SetTimer(kPollTimer, kPollMs, nullptr));
    return TRUE;
}

CString CDlgUpDwg::PageAddress() const {
    CString address = CIniFile::GetString(u"UpDwg", u"web", u"", g_strAppDir + u"UpDwg.Ini");
    address.Trim();
    // The page is told the user of the per-user settings, which may differ from the start-up's.
    address.Replace(u"<%vip%>", CIniFile::GetString(u"common", u"UserID", g_strUserID, g_strUserIni));
    return ReplaceInstallationPlaceholders(ReplaceInstallPath(address));
}

BOOL CDlgUpDwg::ReadBody(CString* outerHtml) {
    LPDISPATCH dispatch = m_browser.GetDocument();
    if (!dispatch) return FALSE;
    IHTMLDocument2* document = nullptr;
    const HRESULT hr = dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
    dispatch->Release();
    if (FAILED(hr) || !document) return FALSE;
    IHTMLElement* body = nullptr;
    document->get_body(&body);
    document->Release();
    if (!body) return FALSE;
    BSTR text = nullptr;
    const HRESULT read = body->get_outerHTML(&text);
    body->Release();
    if (FAILED(read) || !text) return FALSE;
    *outerHtml = CString(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return TRUE;
}

void CDlgUpDwg::OnTimer(UINT_PTR nIDEvent) {
    if (m_nTimerID < 0 || nIDEvent != static_cast<UINT_PTR>(m_nTimerID)) return;
    if (!m_browser.GetSafeHwnd() || m_bUploading) return;
    // A page not on show (another page in front, the window closing) asks its view nothing: the
    // request waits until the page is shown again, and a closing window is not held up by a view
    // that no longer answers.
    if (!IsWindowVisible()) return;
    CString html;
    if (!ReadBody(&html)) return;
    if (!m_strHandledBody.IsEmpty()) {
        if (html == m_strHandledBody) return;
        m_strHandledBody.Empty();
    }
    CString localFile, remotePath;
    if (!ParseUploadRequest(html, &localFile, &remotePath)) return;

    m_bUploading = TRUE;
    m_strHandledBody = html;
    m_strLocalFile = localFile;
    m_strRemotePath = remotePath;
    try {
        m_browser.GoBack();
    } catch (COleDispatchException* e) {
        e->Delete();  // no page before the request: it stays on show, and is not taken again
    }
    m_browser.Invalidate();
    UploadByFtp();
    m_bUploading = FALSE;
}

void CDlgUpDwg::UploadByFtp() {
    if (!qv::IsReadableRegularFile(m_strLocalFile)) {
        AfxMessageBox(u"文件不存在或无法读取, 未上传:\n" + m_strLocalFile, MB_OK | MB_ICONWARNING);
        return;
    }
    const FtpUploadSettings settings = ReadFtpUploadSettings();
    if (settings.server.IsEmpty()) {
        AfxMessageBox(u"没有设置上传服务器 (UpDwg.Ini 中 [UpDwg] 的 FtpServer), 未上传。", MB_OK | MB_ICONWARNING);
        return;
    }
    // The request comes from a web page: nothing leaves this computer without the user's word.
    // The page may pad the path ("./" over and over, links) or add lines: the question names the
    // file the system will read, and the texts as they are, and that file is the one sent.
    const CString localFile = CanonicalLocalFile(m_strLocalFile);
    CString question;
    question.Format(u"网页请求上传本机文件:\n%s\n到服务器 %s 的 %s\n\n%s是否上传?", VisibleRequestText(localFile).GetString(),
                    VisibleRequestText(settings.server).GetString(), VisibleRequestText(m_strRemotePath).GetString(),
                    settings.plainAllowed ? u"注意: 该服务器设为不加密的 FTP (UpDwg.Ini 中 FtpPlain=1), 密码将以明文传送。\n\n" : u"");
    if (MessageBox(question, u"提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;

    CString password, passwordFile;
    if (ReadFtpPassword(settings, &password, &passwordFile) == FtpPasswordSource::ExposedFile) {
        AfxMessageBox(u"密码文件 " + passwordFile + u" 可被其他用户读取, 未使用。\n请设为仅本人可读 (chmod 600) 后再上传。",
                      MB_OK | MB_ICONWARNING);
        return;
    }

    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    if (settings.plainAllowed) session.SetOption(QV_INTERNET_OPTION_FTP_PLAIN, 1);
    std::unique_ptr<CFtpConnection> ftp;
    try {
        ftp.reset(session.GetFtpConnection(settings.host, settings.user, password,
                                            static_cast<INTERNET_PORT>(settings.port), FALSE));
    } catch (CInternetException* e) {
        const DWORD code = e->m_dwError;
        const CString reason = e->GetErrorMessage();
        e->Delete();
        password.Empty();
        session.Close();
        ShowFailure(code, localFile, reason);
        return;
    }
    password.Empty();
    const BOOL stored = ftp->PutFile(localFile, m_strRemotePath, FTP_TRANSFER_TYPE_BINARY, 1);
    const DWORD code = stored ? ERROR_SUCCESS : GetLastError();
    const CString reason = stored ? CString() : ftp->GetLastErrorText();
    ftp->Close();
    session.Close();
    if (stored) AfxMessageBox(u"提交成功!");
    else ShowFailure(code, localFile, reason);
}

void CDlgUpDwg::ShowFailure(DWORD code, const CString& localFile, const CString& reason) {
    CString text;
    text.Format(u"上载文件%s失败 错误码:%d!", VisibleRequestText(localFile).GetString(), static_cast<int>(code));
    // What was refused, in the user's words; the certificate is checked before anything is sent.
    constexpr char16_t kNothingSent[] = u"用户名、密码和文件都未发送。";
    switch (code) {
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
        text += u"\n服务器没有接受加密连接 (TLS), 用户名和密码未发送。";
        break;
    case QV_ERROR_INTERNET_TLS_VERSION:
        text += CString(u"\n服务器不接受本程序使用的 TLS 版本 (TLS 1.2 和 TLS 1.3), ") + kNothingSent;
        break;
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
        text += CString(u"\n服务器的证书已过期或尚未生效, ") + kNothingSent;
        break;
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
        text += CString(u"\n服务器的证书是发给其他主机的, 与服务器地址不符, ") + kNothingSent;
        break;
    case ERROR_INTERNET_INVALID_CA:
        text += CString(u"\n服务器的证书不是由受信任的机构签发的, ") + kNothingSent;
        break;
    case ERROR_INTERNET_SEC_INVALID_CERT:
        text += CString(u"\n服务器的证书无效, ") + kNothingSent;
        break;
    case ERROR_INTERNET_LOGIN_FAILURE:
        text += u"\n服务器拒绝了登录 (用户名或密码不对), 文件未发送。";
        break;
    case ERROR_INTERNET_EXTENDED_ERROR:
        text += u"\n服务器拒绝接收文件。";
        break;
    default:
        break;
    }
    // The server's own reply ("550 ...") or the library's reason; never holds the password.
    if (!reason.IsEmpty()) text += u"\n原因: " + VisibleRequestText(reason);
    AfxMessageBox(text);
}

void CDlgUpDwg::OnPageResized(int, int) {
    if (m_browser.GetSafeHwnd()) m_browser.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgUpDwg::OnDestroy() {
    if (!m_strNoticeFile.IsEmpty()) ::DeleteFile(m_strNoticeFile);
    if (!m_strUniqueFile.IsEmpty()) ::DeleteFile(m_strUniqueFile);
    m_strNoticeFile.Empty();
    m_strUniqueFile.Empty();
    Default();
}

void CDlgUpDwg::ShowNotice(const CString& text) {
    if (m_strNoticeFile.IsEmpty()) {
        // A unique name from the temporary folder; the page is that name with ".html".
        char16_t folder[MAX_PATH] = {}, unique[MAX_PATH] = {};
        ::GetTempPath(MAX_PATH, folder);
        if (!::GetTempFileName(folder, u"upd", 0, unique)) return;
        m_strUniqueFile = unique;
        m_strNoticeFile = m_strUniqueFile + u".html";
    }
    const std::string html = "<html><head><meta charset=\"utf-8\"></head><body><p>" + HtmlEscaped(text).ToUtf8() +
                             "</p></body></html>\n";
    FILE* f = ::_wfopen(m_strNoticeFile, u"wb");
    if (!f) return;
    std::fwrite(html.data(), 1, html.size(), f);
    std::fclose(f);
    m_browser.Navigate(m_strNoticeFile);
}
