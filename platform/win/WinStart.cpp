// The window layer hands the drawing layer the screen's metrics when the program starts. Every
// program that links the window layer links this file: the library's link options name the anchor
// below, so the linker never leaves it out of a static link.
#include "platform/gdi/GdiInternal.h"
#include "platform/win/WinApi.h"

extern "C" {
int qv_win_start_anchor = 0;
}

namespace qv {

namespace {

struct WinStart {
    WinStart() { SetSystemMetricsSource(&::GetSystemMetrics); }
};

const WinStart start;

}  // namespace

}  // namespace qv
