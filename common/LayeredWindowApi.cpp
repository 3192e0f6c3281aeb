#include "common/LayeredWindowApi.h"

PFN_UpdateLayeredWindow UpdateLayeredWindow = nullptr;
PFN_SetLayeredWindowAttributes SetLayeredWindowAttributes = nullptr;
BOOL g_bLayeredWindowApi = FALSE;

namespace {

// The library's entry point of a given name, when the library is already in the process.
// No user-interface library of that kind exists on this system, so nothing is ever found.
template <typename Function>
Function FindInUserInterfaceLibrary(const char* /*name*/) {
    return nullptr;
}

}  // namespace

BOOL InitLayeredWindowApi() {
    if (g_bLayeredWindowApi) return TRUE;
    UpdateLayeredWindow = FindInUserInterfaceLibrary<PFN_UpdateLayeredWindow>("UpdateLayeredWindow");
    SetLayeredWindowAttributes = FindInUserInterfaceLibrary<PFN_SetLayeredWindowAttributes>("SetLayeredWindowAttributes");
    g_bLayeredWindowApi = UpdateLayeredWindow && SetLayeredWindowAttributes ? TRUE : FALSE;
    return g_bLayeredWindowApi;
}

BOOL CallUpdateLayeredWindow(HWND window, HDC destination, POINT* destinationPoint, SIZE* size, HDC source,
                             POINT* sourcePoint, COLORREF colourKey, BLENDFUNCTION* blend, DWORD flags) {
    if (!InitLayeredWindowApi()) return 0;
    return UpdateLayeredWindow(window, destination, destinationPoint, size, source, sourcePoint, colourKey, blend,
                               flags);
}

BOOL CallSetLayeredWindowAttributes(HWND window, COLORREF colourKey, BYTE alpha, DWORD flags) {
    if (!InitLayeredWindowApi()) return 0;
    return SetLayeredWindowAttributes(window, colourKey, alpha, flags);
}

BOOL HasLayeredWindowApi() { return g_bLayeredWindowApi; }
