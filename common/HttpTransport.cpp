/*
 * Carries out the program's HTTP exchanges over internet sessions. Downloads flow through SendGet
 * for the request, StatusOf for the reply code and CopyReply, which streams the body into a
 * CDownloadTarget; that target writes a temporary file beside the target and renames it into place
 * only in Commit. Download adds the proxy-authentication retry and an optional size limit.
 * DownloadHttpFile adds folder creation and the skip of a current local copy. Each transfer builds
 * its own session, its handles close on return, and caught CInternetException pointers are deleted
 * and turned into FALSE.
 */
#include "common/HttpTransport.h"

#include "common/CBrowseFolder.h"
#include "common/CDownloadProgress.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/PathHelpers.h"
#include "common/StringHelpers.h"
#include "common/UrlHelpers.h"
#include "common/UserPrompt.h"
#include "platform/net/CHttpConnection.h"
#include "platform/net/CHttpFile.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/net/WinInet.h"
#include "platform/net/XMLHTTPRequest.h"
#include "platform/sys/CFile.h"
#include "platform/sys/PathResolve.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Bytes per read. The progress range is the declared length divided by this, one step per block,
// so 51,200 bytes gives a range of 5.
constexpr UINT kBlockSize = 10240;
// Used both as the probe's connect timeout and as its overall deadline, in milliseconds.
constexpr DWORD kProbeDeadlineMs = 3000;
// Keeps the connection alive, writes nothing to the cache and takes the body as raw bytes.
constexpr DWORD kRequestFlags = INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY;

// A file written under a temporary name beside its target and put in its place only once it is
// complete, so that a failed download never leaves a partial file under the target's name.
class CDownloadTarget {
public:
    // The temporary name is the resolved target plus ".download", so the rename at Commit stays in
    // the target's folder. O_TRUNC empties a temporary left from an earlier run.
    explicit CDownloadTarget(const CString& localFile)
        : m_target(qv::ResolvePath(localFile)), m_temp(m_target + ".download") {
        // A symbolic link left under the temporary name is never written through.
        const int fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        // When fdopen fails, no FILE owns the descriptor, so it is closed here and IsOpen then
        // reports false.
        if (fd >= 0 && !(m_file = ::fdopen(fd, "wb"))) ::close(fd);
    }
    // Without a successful Commit the temporary is removed, whether the copy failed, was cancelled
    // or hit the limit. After Commit m_file is null, so nothing is closed twice.
    ~CDownloadTarget() {
        if (m_file) std::fclose(m_file);
        if (!m_committed) std::remove(m_temp.c_str());
    }
    CDownloadTarget(const CDownloadTarget&) = delete;
    CDownloadTarget& operator=(const CDownloadTarget&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // A zero-size write succeeds without touching the stream; any short write counts as failure.
    bool Write(const void* data, std::size_t size) {
        return size == 0 || std::fwrite(data, 1, size, m_file) == size;
    }
    // fclose flushes the buffered data, so a failed flush (a full disk, say) is caught before the
    // rename. m_file is cleared either way so the destructor does not close it again.
    bool Commit() {
        const bool flushed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!flushed || std::rename(m_temp.c_str(), m_target.c_str()) != 0) return false;
        m_committed = true;
        return true;
    }

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};

// Connects and sends a GET for the URL on the session. Throws CInternetException* when the
// request cannot be sent; NULL when the URL is not an http or https address.
std::unique_ptr<CHttpFile> SendGet(CInternetSession& session, std::unique_ptr<CHttpConnection>& connection,
                                   const CString& url) {
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    // AfxParseURL splits the URL into server, object (path and query) and port. Another scheme,
    // such as ftp, returns null rather than throwing.
    if (!AfxParseURL(url, service, server, object, port)) return nullptr;
    if (service != AFX_INET_SERVICE_HTTP && service != AFX_INET_SERVICE_HTTPS) return nullptr;
    // An https update folder is fetched over TLS with the server's certificate checked.
    const DWORD connectionFlags = service == AFX_INET_SERVICE_HTTPS ? INTERNET_FLAG_SECURE : 0;
    // The connection goes into the caller's pointer. The caller declares it before the request, so
    // it outlives the request opened on it.
    connection.reset(session.GetHttpConnection(server, connectionFlags, port));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, object, nullptr, 1, nullptr,
                                                            nullptr, kRequestFlags | connectionFlags));
    // SendRequest throws CInternetException on failure, which every caller catches.
    file->SendRequest();
    return file;
}

// A 2,000 ms connect timeout with one retry, so an unreachable server fails within a few seconds.
void SetDownloadTimeouts(CInternetSession& session) {
    session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 2000);
    session.SetOption(INTERNET_OPTION_CONNECT_RETRIES, 1);
}

// The status stays 0 when the query fails, and every caller treats that as not 200.
DWORD StatusOf(const CHttpFile& file) {
    DWORD status = 0;
    file.QueryInfoStatusCode(status);
    return status;
}

// What a download may bring: limit bytes at most (0: no limit); tooLarge is set when the reply
// brings or declares more.
struct DownloadLimit {
    ULONGLONG limit = 0;
    bool tooLarge = false;
};

// Copies the reply into the target in blocks; progress (optional) steps and pumps after each.
// With cancelled given, a cancel seen while pumping ends the copy (false, *cancelled true).
// Past the limit (optional) the copy ends (false). Throws CInternetException* when the body
// breaks off.
bool CopyReply(CHttpFile& file, CDownloadTarget& target, CDownloadProgress* progress, BOOL* cancelled = nullptr,
               DownloadLimit* limit = nullptr) {
    // received is counted before the write, so a block that crosses the limit is never written.
    // With a limit of 1,048,576 and 1,048,570 bytes received, the next 10,240-byte block makes
    // 1,058,810 and ends the copy.
    std::vector<char> block(kBlockSize);
    ULONGLONG received = 0;
    UINT n = file.Read(block.data(), kBlockSize);
    while (n > 0) {
        received += n;
        if (limit && limit->limit != 0 && received > limit->limit) {
            limit->tooLarge = true;
            return false;
        }
        if (!target.Write(block.data(), n)) return false;
        // The next block is read before the cancel check, so a cancel takes effect after at most
        // one more read. When a read returns 0 the loop ends.
        n = file.Read(block.data(), kBlockSize);
        if (progress) {
            progress->StepIt();
            progress->PumpMessages(TRUE);
            if (cancelled && progress->IsCancelled()) {
                *cancelled = TRUE;
                return false;
            }
        }
    }
    // Only a complete body reaches Commit; every earlier return leaves the temporary to the
    // destructor.
    return target.Commit();
}

// After trimming, takes an optional sign and the leading digits, stopping at the first non-digit.
// " 42kb" gives 42 and "-7" gives -7. Text without digits gives 0, and a magnitude over
// 2,147,483,647 is held at that value.
int DecimalPrefix(CString text) {
    text.Trim();
    long value = 0;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0x7FFFFFFF) {
            value = 0x7FFFFFFF;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// host:port of a proxy entry into the two outputs; FALSE when the ":" is missing or first.
BOOL SplitHostPort(const CString& text, CString& host, int& port) {
    // Only the first colon counts. "proxy:8080;" gives host "proxy" and port 8080, while "proxy:"
    // gives port 0.
    const int colon = text.Find(u':');
    if (colon <= 0) return FALSE;
    host = text.Left(colon);
    port = DecimalPrefix(text.Mid(colon + 1));
    return TRUE;
}

}  // namespace

CString GetInternetProbeUrl() {
    const char* configured = std::getenv("QV_PROBE_URL");
    // A non-empty environment value, read as UTF-8, wins; an empty one falls back to the built-in
    // page.
    if (configured && *configured) return CString::FromUtf8(configured);
    return u"https://www.baidu.com/";
}

BOOL IsInternetReachable() {
    // With the preconfigured access type, the probe uses the system proxy settings, as the
    // downloads do.
    HINTERNET internet = InternetOpen(u"VuvoZI/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!internet) return FALSE;
    // Start-up waits for this answer: whatever the network does, the program comes up within
    // a few seconds, offline when the probe page has not answered by then.
    DWORD limit = kProbeDeadlineMs;
    InternetSetOption(internet, INTERNET_OPTION_CONNECT_TIMEOUT, &limit, sizeof limit);
    // The same limit also goes to this deadline option, so a server that connects but never
    // answers still ends the wait.
    InternetSetOption(internet, QV_INTERNET_OPTION_DEADLINE, &limit, sizeof limit);
    // Only whether a handle comes back matters. The page is closed unread and its status is never
    // queried.
    HINTERNET page = InternetOpenUrl(internet, GetInternetProbeUrl(), nullptr, 0, INTERNET_FLAG_NO_CACHE_WRITE, 0);
    if (!page) {
        InternetCloseHandle(internet);
        return FALSE;
    }
    // The page handle is closed before the session handle it came from.
    InternetCloseHandle(page);
    InternetCloseHandle(internet);
    return TRUE;
}

namespace {

// Shared by DownloadFile (no limit) and DownloadSettingsFile (with a limit). *cancelled is cleared
// first, so an early failure never leaves a stale TRUE.
BOOL Download(const CString& url, const CString& localFile, BOOL* cancelled, DownloadLimit* limit) {
    if (cancelled) *cancelled = FALSE;
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    SetDownloadTimeouts(session);
    std::unique_ptr<CHttpConnection> connection;
    try {
        std::unique_ptr<CHttpFile> file = SendGet(session, connection, url);
        if (!file) return FALSE;
        DWORD status = StatusOf(*file);
        // On a 407 the proxy from the system list is set on the session and the stored credentials
        // on the request, and the same request is sent once more. When no proxy is found, the 407
        // stays and the check below ends the download.
        if (status == HTTP_STATUS_PROXY_AUTH_REQ) {
            CString user = GetIniStringShort(u"Update", u"UserName", u"", g_strUserIni);
            CString password = GetIniStringShort(u"Update", u"PassWord", u"", g_strUserIni);
            CString host;
            int port = 80;
            if (GetProxyForScheme(host, port, u"HTTP") == 0) {
                CString proxy;
                // The host arrives upper-cased from GetProxyForScheme.
                proxy.Format(u"%s:%d", host.GetString(), port);
                INTERNET_PROXY_INFO info{INTERNET_OPEN_TYPE_PROXY, proxy.GetString(), nullptr};
                session.SetOption(INTERNET_OPTION_PROXY, &info, sizeof info);
                file->SetOption(INTERNET_OPTION_PROXY_USERNAME, const_cast<char16_t*>(user.GetString()),
                                static_cast<DWORD>(user.GetLength()));
                file->SetOption(INTERNET_OPTION_PROXY_PASSWORD, const_cast<char16_t*>(password.GetString()),
                                static_cast<DWORD>(password.GetLength()));
                file->SendRequest();
                status = StatusOf(*file);
            }
        }
        // Any status other than 200 ends here, before any temporary file is created.
        if (status != HTTP_STATUS_OK) return FALSE;

        CDownloadTarget target(localFile);
        if (!target.IsOpen()) return FALSE;
        CString lengthText;
        // A missing Content-Length counts as 0. It passes the check below, and the body is then
        // limited block by block in CopyReply.
        const int length = file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, lengthText) ? DecimalPrefix(lengthText) : 0;
        // std::max turns a negative declared length into 0 before the unsigned comparison, so it
        // cannot wrap to a huge value.
        if (limit && limit->limit != 0 && static_cast<ULONGLONG>(std::max(length, 0)) > limit->limit) {
            limit->tooLarge = true;
            return FALSE;
        }

        std::unique_ptr<CDownloadProgress> progress = CDownloadProgress::Create();
        progress->BeginModal(u"正在下载文件", FALSE);
        // One step per block: a declared 102,400 bytes gives a range of 0 to 10, and a length of 0
        // gives 0 to 0.
        progress->SetRange(0, length / static_cast<int>(kBlockSize), 1);
        // A download that stops early leaves no partial file: the target removes its temporary.
        return CopyReply(*file, target, progress.get(), cancelled, limit) ? TRUE : FALSE;
    } catch (CInternetException* e) {
        // The catcher owns the MFC exception object and must delete it.
        e->Delete();
        return FALSE;
    }
}

}  // namespace

BOOL DownloadFile(CString url, CString localFile, BOOL* cancelled) { return Download(url, localFile, cancelled, nullptr); }

BOOL DownloadSettingsFile(CString url, CString localFile) {
    // tooLarge is set only by the size checks, so the warning appears for a size refusal and not
    // for network or status failures.
    DownloadLimit limit{kMaxDownloadedSettingsBytes};
    if (Download(url, localFile, nullptr, &limit)) return TRUE;
    if (limit.tooLarge) ShowPrompt(u"下载文件过大!\n" + url, CString(), PromptStyle::Warning);
    return FALSE;
}

int GetProxyForScheme(CString& host, int& port, CString scheme) {
    BYTE buffer[4096];
    DWORD length = sizeof buffer;
    // A null handle reads the global proxy setting. The buffer holds the INTERNET_PROXY_INFO
    // followed by the text it points to, and a setting too large for 4,096 bytes makes the query
    // fail (-1).
    if (!InternetQueryOption(nullptr, INTERNET_OPTION_PROXY, buffer, &length)) return -1;
    const auto* info = reinterpret_cast<const INTERNET_PROXY_INFO*>(buffer);
    CString text = info->lpszProxy;
    if (text.IsEmpty()) return -4;

    // Both list and key are upper-cased, so the match ignores case.
    CString key = scheme + u"=";
    text.MakeUpper();
    key.MakeUpper();
    const int at = text.Find(key);
    CString entry;
    // Without the key, the whole text is taken as one host:port entry, such as "proxy:8080".
    if (at < 0) {
        if (text.IsEmpty()) return -2;
        entry = text;
    } else {
        // For scheme "HTTP" and "http=proxy:80 https=proxy:443": the match is at 0, the blank at
        // 13 cuts "HTTP=PROXY:80", and dropping the key leaves host "PROXY", port 80.
        entry = text.Mid(at);
        entry.TrimLeft();
        // An entry of a per-scheme list must be followed by a blank.
        const int blank = entry.Find(u' ');
        if (blank < 0) return -3;
        entry = entry.Left(blank);
        entry.TrimRight();
        entry = entry.Mid(key.GetLength());
    }
    CString foundHost;
    // Results go into temporaries and are copied out only on success, so host and port are
    // untouched on failure.
    int foundPort = port;
    if (!SplitHostPort(entry, foundHost, foundPort)) return -3;
    host = foundHost;
    port = foundPort;
    return 0;
}

BOOL DownloadHttpFile(CString url, CString localFile, BOOL skipWhenCurrent, BOOL* cancelled) {
    if (cancelled) *cancelled = FALSE;
    // The currency check runs on the URL as given; IsLocalFileCurrent escapes it itself.
    if (skipWhenCurrent && IsLocalFileCurrent(url, localFile)) return TRUE;
    url = qv::EscapeUrlForRequest(url);
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    SetDownloadTimeouts(session);
    std::unique_ptr<CHttpConnection> connection;
    try {
        std::unique_ptr<CHttpFile> file = SendGet(session, connection, url);
        if (!file || StatusOf(*file) != HTTP_STATUS_OK) return FALSE;
        if (GetFolderOfPath(localFile, TRUE).IsEmpty()) {
            const CString folder = GetFolderOfPath(localFile, FALSE);
            if (!CBrowseFolder::CreateDirectoryPath(folder)) return FALSE;
        }
        CDownloadTarget target(localFile);
        if (!target.IsOpen()) return FALSE;
        // Without a cancelled pointer the copy runs with no progress window, unlike Download,
        // which always shows one.
        if (!cancelled) return CopyReply(*file, target, nullptr) ? TRUE : FALSE;
        CString lengthText;
        const int length = file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, lengthText) ? DecimalPrefix(lengthText) : 0;
        std::unique_ptr<CDownloadProgress> progress = CDownloadProgress::Create();
        progress->BeginModal(u"正在下载文件", FALSE);
        progress->SetRange(0, length / static_cast<int>(kBlockSize), 1);
        // A cancelled download leaves no partial file: the target removes its temporary.
        return CopyReply(*file, target, progress.get(), cancelled) ? TRUE : FALSE;
    } catch (CInternetException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL IsLocalFileCurrent(CString url, CString localFile) {
    url = qv::EscapeUrlForRequest(url);
    CFileStatus local;
    // A missing local file or a directory is never current, and this is settled before any network
    // access.
    if (!CFile::GetStatus(localFile, local) || (local.m_attribute & CFile::directory)) return FALSE;

    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    try {
        std::unique_ptr<CHttpFile> file(session.OpenURL(url, 1, INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY));
        CTime remoteTime;
        // A reply without Last-Modified counts as not current, so the caller downloads.
        if (!file->QueryInfo(HTTP_QUERY_LAST_MODIFIED, remoteTime)) return FALSE;
        // The lengths must be equal and the remote time strictly earlier. A local file stamped in
        // the same second as the remote change therefore counts as not current.
        return file->GetLength() == local.m_size && remoteTime < local.m_mtime ? TRUE : FALSE;
    } catch (CInternetException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL CheckHttpUrl(CString url) {
    url = qv::EscapeUrlForRequest(url);
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    SetDownloadTimeouts(session);
    std::unique_ptr<CHttpConnection> connection;
    try {
        std::unique_ptr<CHttpFile> file = SendGet(session, connection, url);
        // The same GET as a download, but no body is read.
        return file && StatusOf(*file) == HTTP_STATUS_OK ? TRUE : FALSE;
    } catch (CInternetException* e) {
        e->Delete();
        return FALSE;
    }
}

CString PostHttpForm(CString url, CString body, BOOL* succeeded) {
    if (succeeded) *succeeded = FALSE;
    XMLHTTPRequest request;
    // The third argument FALSE makes the request synchronous, so send returns with the whole
    // reply. Any failure before then returns empty text with *succeeded still FALSE.
    if (FAILED(request.open(u"POST", url, FALSE))) return CString();
    if (FAILED(request.setRequestHeader(u"Content-Type", u"application/x-www-form-urlencoded"))) return CString();
    if (FAILED(request.send(body))) return CString();
    // Statuses 200 to 299 count as success; the reply text is returned whatever the status.
    if (succeeded) *succeeded = request.status() >= 200 && request.status() < 300;
    return request.responseText();
}

int ListServerFiles(CStringArray& out, CString folder, CString server) {
    // The folder is URL-encoded into the query. The server is used as host or host:port over plain
    // http.
    const CString url = u"http://" + server + u"/ListFile.aspx?sPath=" + UrlEncode(folder);
    const CString reply = PostHttpForm(url, CString());
    SplitString(&out, reply, u"|");
    return static_cast<int>(out.GetSize());
}

BOOL SyncServerFolder(CString folder, CString server, CString localRoot, BOOL skipWhenCurrent) {
    CStringArray names;
    if (ListServerFiles(names, folder, server) == 0) return FALSE;
    for (int i = 0; i < names.GetSize(); ++i) {
        DownloadHttpFile(u"http://" + server + u"/" + folder + u"/" + names[i], localRoot + folder + u"/" + names[i],
                         skipWhenCurrent);
    }
    return TRUE;
}

BOOL UploadHttpFile(CString localFile, CString remoteName, CString server, CString pathPrefix) {
    CFile input;
    // shareDenyNone lets the file be read while other programs hold it open.
    if (!input.Open(localFile, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
    CString host = server;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    // "host:8080" splits into host and port 8080; without a colon, port 80 is used.
    const int colon = server.Find(u':');
    if (colon >= 0) {
        host = server.Left(colon);
        port = static_cast<INTERNET_PORT>(DecimalPrefix(server.Mid(colon + 1)));
    }
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
    CString error;
    try {
        std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(host, port));
        std::unique_ptr<CHttpFile> file(connection->OpenRequest(
            CHttpConnection::HTTP_VERB_POST, pathPrefix + u"/Upfile.aspx?sFileName=" + UrlEncode(remoteName), nullptr, 1,
            nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY));
        // SendRequestEx announces the total length so that the body can be written in 64 KiB
        // blocks before EndRequest completes it.
        file->SendRequestEx(static_cast<DWORD>(input.GetLength()));
        std::vector<char> block(65536);
        for (UINT n; (n = input.Read(block.data(), static_cast<UINT>(block.size()))) > 0;) file->Write(block.data(), n);
        file->EndRequest();
        // The status is queried but not checked, so any reply after EndRequest counts as success.
        StatusOf(*file);
        return TRUE;
    } catch (CInternetException* e) {
        char16_t text[260];
        // The message fits 260 characters, terminator included.
        e->GetErrorMessage(text, 260);
        e->Delete();
        error = text;
    } catch (const CFileException& e) {
        // Errors reading the local file report its path and OS error code, cut to 259 characters
        // like the internet message.
        error.Format(u"%s: error %d", qv::PathOnDisk(e.m_strFileName).GetString(), static_cast<int>(e.m_lOsError));
        error = error.Left(259);
    }
    // Abort closes the input and ignores errors, since it runs after a failure.
    input.Abort();
    ShowPrompt(error, CString(), PromptStyle::Ok);
    return FALSE;
}
