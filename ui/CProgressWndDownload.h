// The progress display of downloads, shown in a progress window. Start-up installs it once with
// InstallDownloadProgressWindow(), before the first download (the daily update check).
#pragma once

#include "common/CDownloadProgress.h"
#include "ui/CProgressWnd.h"

class CProgressWndDownload : public CDownloadProgress {
public:
    BOOL BeginModal(const CString& title, BOOL smooth) override { return m_wnd.BeginModal(title, smooth); }
    // The bar is repainted at once: the download blocks the thread until its first step.
    void SetRange(int lower, int upper, int step) override;
    int StepIt() override { return m_wnd.StepIt(); }
    void PumpMessages(BOOL cancelOnEsc) override { m_wnd.PumpMessages(cancelOnEsc); }
    BOOL IsCancelled() const override { return m_wnd.Cancelled(); }

    CProgressWnd& Window() { return m_wnd; }

private:
    CProgressWnd m_wnd;
};

// Makes every download show a progress window from now on.
void InstallDownloadProgressWindow();
