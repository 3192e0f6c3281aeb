// The headless host: a virtual screen, a test clock that only moves when told to, responders that
// answer message boxes, an in-memory clipboard and steps that a test queues for the moments a message
// loop would wait for the user (so a test can drive a modal dialog it has opened).
#pragma once

#include "platform/win/Host.h"

#include <deque>
#include <functional>
#include <vector>

namespace qv {

class HeadlessHost : public Host {
public:
    HeadlessHost();

    ULONGLONG Now() override { return m_now; }
    bool WaitForInput(ULONGLONG deadline) override;
    void Wake() override {}
    bool AnswerMessageBox(MessageBoxRecord& box) override;
    bool ChooseFiles(const FileDialogRequest& request, std::vector<CString>& paths) override;
    bool ChooseFolder(const FolderDialogRequest& request, CString& folder) override;
    void SetClipboardText(const CString& text) override { m_clipboard = text; m_hasClipboard = true; }
    bool GetClipboardText(CString& text) override;
    void ClearClipboard() override { m_clipboard.Empty(); m_hasClipboard = false; }
    CRect ScreenRect() override { return m_screen; }
    CRect WorkArea() override { return m_workArea; }
    // Time passes on the test clock; timers that fall due are delivered by the next loop.
    void Sleep(DWORD ms) override { m_now += ms; }

    // Moves the test clock forward, delivering every timer and hover that falls due on the way, in
    // order, each at its own time, with the messages they cause. Called again from a timer or a
    // responder on the way, the clock ends at the later of the two targets, never going back.
    void AdvanceClock(ULONGLONG ms);

    // Message boxes: every one shown is recorded; the responder gives the button pressed (without
    // one, the answer that starts nothing: IDCANCEL, IDNO, IDABORT, else IDOK). With the dialogs let
    // run, nobody answers for the user: the message box dialog runs and the test drives it.
    using Responder = std::function<int(const MessageBoxRecord&)>;
    void SetMessageBoxResponder(Responder responder) { m_responder = std::move(responder); }
    void LetMessageBoxesRun(bool run) { m_letBoxesRun = run; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }
    void ClearMessageBoxes() { m_boxes.clear(); }

    // File and folder choosers: every request is recorded; the responder fills in the choice and
    // returns true, or returns false for Cancel (what happens without a responder).
    using FileResponder = std::function<bool(const FileDialogRequest&, std::vector<CString>&)>;
    using FolderResponder = std::function<bool(const FolderDialogRequest&, CString&)>;
    void SetFileResponder(FileResponder responder) { m_fileResponder = std::move(responder); }
    void SetFolderResponder(FolderResponder responder) { m_folderResponder = std::move(responder); }
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    const std::vector<FolderDialogRequest>& FolderRequests() const { return m_folderRequests; }

    // A step run when a message loop next has nothing to do, in the order queued. A modal loop that
    // waits with no step left is ended as if cancelled (no user will ever answer it).
    void WhenIdle(std::function<void()> step) { m_idleSteps.push_back(std::move(step)); }
    size_t PendingIdleSteps() const { return m_idleSteps.size(); }

    void SetScreen(const CRect& screen, const CRect& workArea) { m_screen = screen; m_workArea = workArea; }

    // Back to a fresh state between tests: no steps, no records, default responder, empty clipboard.
    void Reset();

private:
    ULONGLONG m_now;
    CRect m_screen;
    CRect m_workArea;
    Responder m_responder;
    bool m_letBoxesRun = false;
    FileResponder m_fileResponder;
    FolderResponder m_folderResponder;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<FolderDialogRequest> m_folderRequests;
    std::vector<MessageBoxRecord> m_boxes;
    std::deque<std::function<void()>> m_idleSteps;
    CString m_clipboard;
    bool m_hasClipboard = false;
};

// The headless host of this process (installing it when no host was installed).
HeadlessHost& Headless();

}  // namespace qv
