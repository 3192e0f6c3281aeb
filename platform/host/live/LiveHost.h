// The live host: our windows on a real screen through GTK 3. Each visible top-level window gets a
// native window (NativeWindow) that shows its composed picture and turns the desktop's pointer,
// keyboard and input-method events into the same input the scripted user gives; the clock and the
// waiting are the GTK main loop's; the clipboard and the file choosers are the desktop's.
//
// Thread-safety: everything runs on the UI thread, except Wake(), which any thread may call.
#pragma once

#include "platform/win/Host.h"

#include <map>
#include <memory>
#include <vector>

struct _GtkIMContext;
struct _GdkEventKey;

namespace qv {

class NativeWindow;

class LiveHost : public Host {
public:
    // Opens the display; null when there is none.
    static std::unique_ptr<Host> Create();
    ~LiveHost() override;

    ULONGLONG Now() override;
    bool WaitForInput(ULONGLONG deadline) override;
    void PollInput() override;
    void Wake() override;
    bool ChooseFiles(const FileDialogRequest& request, std::vector<CString>& paths) override;
    bool ChooseFolder(const FolderDialogRequest& request, CString& folder) override;
    void SetClipboardText(const CString& text) override;
    bool GetClipboardText(CString& text) override;
    void ClearClipboard() override;
    CRect ScreenRect() override;
    CRect WorkArea() override;
    void TopLevelChanged(HWND hwnd) override;
    void CursorChanged() override;
    bool DesktopFramesWindows() const override { return true; }

    // The native window showing a top-level window, if it is shown.
    NativeWindow* NativeOf(HWND topLevel);
    // The input method context that turns key presses into committed text (tests commit to it).
    _GtkIMContext* InputMethod() const { return m_im; }

    // Called by the native windows after they fed input to the window manager: the cursor shape,
    // the pointer grab that follows capture and the input method's position follow.
    void AfterInput();
    // Focus moved to (or within) a native window: the input method now serves it.
    void InputFocus(NativeWindow* window, bool in);
    // Gives a key event to the input method; true when it took the key, with the text it committed
    // while doing so.
    bool FilterKey(_GdkEventKey* event, CString* committed);
    // Text the input method committed (also outside a key press: a candidate chosen with the mouse).
    void Commit(const char* utf8);

    static LiveHost* Current();

private:
    LiveHost();
    // The native window of the owner's top-level window, for a chooser to stay above.
    NativeWindow* NativeOfOwner(HWND owner);
    void Sweep();
    void SettleBeforeChooser();
    void SyncActive();
    void SyncCursor();
    void SyncCapture();
    void SyncCaret();

    std::map<HWND, std::unique_ptr<NativeWindow>> m_windows;
    _GtkIMContext* m_im = nullptr;
    NativeWindow* m_imWindow = nullptr;
    HCURSOR m_cursorShown = nullptr;
    NativeWindow* m_cursorWindow = nullptr;
    NativeWindow* m_grabWindow = nullptr;
    unsigned m_blinkSource = 0;
    HWND m_presented = nullptr;
    bool m_syncing = false;
    bool m_filtering = false;
    CString m_committed;
};

}  // namespace qv
