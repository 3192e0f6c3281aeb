// The window layer hands the drawing layer the screen's metrics when the program starts. Every
// program that links the window layer links this file: the library's link options name the anchor
// below, so the linker never leaves it out of a static link.
#include "platform/gdi/GdiInternal.h"
#include "platform/sys/Shell.h"
#include "platform/win/CWinApp.h"
#include "platform/win/WinApi.h"

extern "C" {
int qv_win_start_anchor = 0;
}

namespace qv {

namespace {

// The desktop could not open a document: the user hears it from the program, as from a shell.
// The opener's end is seen on another thread; the box is shown by the UI thread.
void TellShellFailure(const CString& text) {
    RunOnUiThread([text] { ::MessageBox(::GetActiveWindow(), text, AfxGetAppName(), MB_OK | MB_ICONWARNING); });
}

struct WinStart {
    WinStart() {
        SetSystemMetricsSource(&::GetSystemMetrics);
        SetShellFailureNotifier(&TellShellFailure);
    }
};

const WinStart start;

}  // namespace

}  // namespace qv
