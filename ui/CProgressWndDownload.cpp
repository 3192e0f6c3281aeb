/*
 * Adapts the progress window to the download progress interface and installs a factory so that
 * each download makes its own window.
 */
#include "ui/CProgressWndDownload.h"

void CProgressWndDownload::SetRange(int lower, int upper, int step) {
    m_wnd.SetRange(lower, upper, step);
    if (::IsWindow(m_wnd.m_hWnd))
        m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void InstallDownloadProgressWindow() {
    CDownloadProgress::SetFactory([]() -> std::unique_ptr<CDownloadProgress> {
        return std::make_unique<CProgressWndDownload>();
    });
}
