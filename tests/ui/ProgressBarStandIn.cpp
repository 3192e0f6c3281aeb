// A stand-in for the progress bar while the standard one is not registered: it keeps its range
// and clamps its position as the real one does, and draws nothing.
#include "tests/ui/ProgressBarStandIn.h"

#include <algorithm>
#include <map>

namespace qvtest {
namespace {

constexpr UINT kSetPos = WM_USER + 2;
constexpr UINT kSetStep = WM_USER + 4;
constexpr UINT kSetRange32 = WM_USER + 6;

struct BarState {
    int lower = 0, upper = 100, step = 10, pos = 0;
};
std::map<HWND, BarState>& Bars() {
    static std::map<HWND, BarState> bars;
    return bars;
}
LRESULT BarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    BarState& b = Bars()[h];
    switch (message) {
    case kSetRange32: b.lower = static_cast<int>(wParam); b.upper = static_cast<int>(lParam); return 0;
    case kSetStep: { int old = b.step; b.step = static_cast<int>(wParam); return old; }
    case kSetPos: {
        int old = b.pos;
        b.pos = std::clamp(static_cast<int>(wParam), b.lower, std::max(b.lower, b.upper));
        return old;
    }
    case kProgressGetPos: return b.pos;
    case WM_NCDESTROY: Bars().erase(h); break;
    }
    return ::DefWindowProc(h, message, wParam, lParam);
}
}  // namespace

void RegisterProgressBarStandIn() {
    if (qv::IsWindowClassRegistered(u"msctls_progress32")) return;
    WNDCLASS wc;
    wc.lpfnWndProc = BarProc;
    wc.lpszClassName = u"msctls_progress32";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    ::RegisterClass(&wc);
}


}  // namespace qvtest
