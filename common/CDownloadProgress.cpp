/*
 * Hands out progress displays: the installed factory's when it gives one, otherwise one that shows
 * nothing.
 */
#include "common/CDownloadProgress.h"

namespace {

class CSilentProgress : public CDownloadProgress {
public:
    // Accepts every call and never reports a cancel, so a download goes on unseen.
    BOOL BeginModal(const CString&, BOOL) override { return TRUE; }
    void SetRange(int, int, int) override {}
    int StepIt() override { return 0; }
    void PumpMessages(BOOL) override {}
    BOOL IsCancelled() const override { return FALSE; }
};

CDownloadProgress::Factory g_factory = nullptr;

}  // namespace

void CDownloadProgress::SetFactory(Factory factory) { g_factory = factory; }

std::unique_ptr<CDownloadProgress> CDownloadProgress::Create() {
    if (g_factory) {
        if (auto progress = g_factory()) return progress;
    }
    return std::make_unique<CSilentProgress>();
}
