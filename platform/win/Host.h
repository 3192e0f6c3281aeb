// The host: what stands between our window manager and the world outside it. The window layer defines
// it and the hosts (platform/host) implement it. It owns the clock,
// waits for input, answers message boxes and keeps the clipboard. The headless host serves tests and
// machines without a display; a live host shows the windows on a real screen. The program never asks
// which one runs it.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <memory>
#include <vector>

namespace qv {

// A message box about to be shown: our own dialog (`dialog`, built, not yet shown) with its text,
// caption and MB_ type; `result` is the button that answered it.
struct MessageBoxRecord {
    HWND owner = nullptr;
    CString text;
    CString caption;
    UINT type = 0;
    int result = 0;
    HWND dialog = nullptr;
};

// An open or save file chooser: what the program asked for. The answer is the chosen full paths
// (several only with OFN_ALLOWMULTISELECT), none when cancelled.
struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;
    CString title;
    CString initialFolder;
    CString fileName;
    CString defaultExtension;
    CString filter;          // "描述|*.xls;*.xlsx|..." pairs, '|' separated
    int filterIndex = 1;
    DWORD flags = 0;         // OFN_ bits
};

// A folder chooser: the title and the folder selected when it opens.
struct FolderDialogRequest {
    HWND owner = nullptr;
    CString title;
    CString initialFolder;
    UINT flags = 0;          // BIF_ bits
};

class Host {
public:
    virtual ~Host() = default;

    // The platform clock in milliseconds; timers and hover delays run on it.
    virtual ULONGLONG Now() = 0;
    // Called by a message loop that has nothing to do. Returns once input may be there (or the
    // deadline, in platform-clock milliseconds, has come); FALSE when no input will ever come.
    virtual bool WaitForInput(ULONGLONG deadline) = 0;
    // Any thread: a message was posted, stop waiting.
    virtual void Wake() = 0;
    // A loop that only peeks (a long task keeping its progress window alive): the desktop's
    // pending events get their turn without waiting, so that the windows are shown, painted
    // and given input meanwhile, as on Windows.
    virtual void PollInput() {}

    // A host that answers a message box itself (the headless host's responder) returns true with
    // `box.result` set; otherwise the dialog runs modally on screen like any other.
    virtual bool AnswerMessageBox(MessageBoxRecord& box) { return false; }

    // The file and folder choosers: true with the user's choice, false when cancelled. The live
    // host shows the desktop's own choosers; the headless host asks its responders.
    virtual bool ChooseFiles(const FileDialogRequest& request, std::vector<CString>& paths) { return false; }
    virtual bool ChooseFolder(const FolderDialogRequest& request, CString& folder) { return false; }

    virtual void SetClipboardText(const CString& text) = 0;
    virtual bool GetClipboardText(CString& text) = 0;
    virtual void ClearClipboard() = 0;

    virtual CRect ScreenRect() = 0;
    virtual CRect WorkArea() = 0;

    // Sleep(): the calling thread waits that many platform-clock milliseconds and handles no
    // message meanwhile. A live host really waits; the headless host moves its test clock on.
    virtual void Sleep(DWORD ms);

    // A top-level window changed (shown, hidden, painted, moved); a live host shows it again.
    virtual void TopLevelChanged(HWND hwnd) {}
    // The program set another cursor; a live host shows it at once (a wait cursor is set before
    // long work, during which no input comes to show it with).
    virtual void CursorChanged() {}

    // True when a desktop draws the frame and caption of top-level windows with a caption: such
    // a window is then all client area, and its rectangle is what the desktop frames, so that a
    // place read from it and given back lands where it was.
    virtual bool DesktopFramesWindows() const { return false; }
};

// The host of this process: the default host (the headless host, which registers itself at start-up)
// unless another was installed. The installed host lives as long as the process (it is not
// destroyed as the process ends), so that a thread may wake it at any time; SetHost replaces it
// only while no other thread posts (start-up, tests).
Host& GetHost();
void SetHost(std::unique_ptr<Host> host);
using HostFactory = std::unique_ptr<Host> (*)();
void SetDefaultHostFactory(HostFactory factory);

}  // namespace qv
