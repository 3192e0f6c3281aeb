// CDlgUpDwg: the page of a drawing upload node. It shows the upload web page and watches its body
// every 100 ms; when the page shows an upload request, the browser goes back and the file is put
// on the upload server by FTP. The page is remote, so it only ever proposes: the user is asked
// before each upload, naming the local file and the destination (default No), and only a regular
// file the program can read is sent.
#pragma once

#include "browser/pages/CContentPage.h"
#include "platform/Afx.h"
#include "platform/controls/CWebBrowser2.h"

class CDlgUpDwg : public CContentPage {
    DECLARE_DYNAMIC(CDlgUpDwg)

public:
    explicit CDlgUpDwg(CWnd* pParent = nullptr);
    ~CDlgUpDwg() override;

    CWebBrowser2 m_browser;
    // The last upload request: the local file, and the remote path with forward slashes.
    CString m_strLocalFile;
    CString m_strRemotePath;
    // The polling timer (-1 until set).
    int m_nTimerID = -1;
    // The window that handed the node over; kept for the dispatcher, not used by the page.
    CWnd* m_pOwner = nullptr;

    // Puts the stored request's file on the upload server, after the user agreed.
    void UploadByFtp();
    // TRUE from the moment a request is accepted until its last message is closed.
    BOOL IsUploading() const { return m_bUploading; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPageResized(int cx, int cy) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString PageAddress() const;
    // Shows a page of the program's own in the browser, in place of a page that cannot be shown.
    void ShowNotice(const CString& text);
    BOOL ReadBody(CString* outerHtml);
    // The failure box names the file the question named, the one that was to be sent.
    // The failure box: the code, what was refused and why, and the server's reply or the reason given.
    void ShowFailure(DWORD code, const CString& localFile, const CString& reason);

    BOOL m_bUploading = FALSE;
    // The body of the request acted on last: a page still showing it (the browser could not go
    // back, or has not yet) is not acted on twice.
    CString m_strHandledBody;
    // The file of the notice on show, removed with the page.
    CString m_strNoticeFile;
    CString m_strUniqueFile;
};
