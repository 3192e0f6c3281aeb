#include "platform/host/HeadlessHost.h"

#include "platform/win/WindowManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace qv {

namespace {

// Nobody is there to answer: take the answer that starts nothing (cancel, no, abort), so that a
// question such as "update now?" never goes ahead on its own.
int AbsentUserAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

}  // namespace

HeadlessHost& Headless() {
    auto* h = dynamic_cast<HeadlessHost*>(&GetHost());
    if (!h) {
        SetHost(std::make_unique<HeadlessHost>());
        h = static_cast<HeadlessHost*>(&GetHost());
    }
    return *h;
}

// The clock starts well away from zero so that "time since" arithmetic never meets zero.
HeadlessHost::HeadlessHost() : m_now(1000000), m_screen(0, 0, 1440, 900), m_workArea(0, 0, 1440, 870) {}

bool HeadlessHost::WaitForInput(ULONGLONG) {
    if (!m_idleSteps.empty()) {
        auto step = std::move(m_idleSteps.front());
        m_idleSteps.pop_front();
        step();
        return true;
    }
    // Another thread may have posted in the meantime; otherwise nobody will ever give input.
    return WindowManager::Get().HasPending();
}

bool HeadlessHost::AnswerMessageBox(MessageBoxRecord& box) {
    if (m_letBoxesRun) {
        m_boxes.push_back(box);
        return false;
    }
    box.result = m_responder ? m_responder(box) : AbsentUserAnswer(box.type);
    m_boxes.push_back(box);
    return true;
}

bool HeadlessHost::ChooseFiles(const FileDialogRequest& request, std::vector<CString>& paths) {
    m_fileRequests.push_back(request);
    return m_fileResponder && m_fileResponder(request, paths) && !paths.empty();
}

bool HeadlessHost::ChooseFolder(const FolderDialogRequest& request, CString& folder) {
    m_folderRequests.push_back(request);
    return m_folderResponder && m_folderResponder(request, folder);
}

bool HeadlessHost::GetClipboardText(CString& text) {
    if (!m_hasClipboard) return false;
    text = m_clipboard;
    return true;
}

void HeadlessHost::AdvanceClock(ULONGLONG ms) {
    auto& wm = WindowManager::Get();
    const ULONGLONG target = m_now + ms;
    wm.PumpUntilIdle();
    for (;;) {
        ULONGLONG next = wm.NextTimerDue();
        if (next > target) break;
        if (next > m_now) m_now = next;
        wm.PumpUntilIdle();
    }
    // A timer or a responder that advanced the clock itself may have taken it past our target:
    // the clock never goes back.
    m_now = std::max(m_now, target);
    wm.PumpUntilIdle();
}

void HeadlessHost::Reset() {
    m_idleSteps.clear();
    m_boxes.clear();
    m_responder = nullptr;
    m_letBoxesRun = false;
    m_fileResponder = nullptr;
    m_folderResponder = nullptr;
    m_fileRequests.clear();
    m_folderRequests.clear();
    ClearClipboard();
}

}  // namespace qv
