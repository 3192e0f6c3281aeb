/*
 * Provides the shell folder chooser on top of the host's folder dialog. SHBrowseForFolderW creates
 * a hidden popup whose BrowseState records what the caller's callback sends it during
 * BFFM_INITIALIZED, hands the recorded selection to ChooseFolder as the starting folder, and wraps
 * the chosen path in a marked item list. SHGetPathFromIDListW reads the path back from such lists.
 */
#include "platform/controls/ShellBrowse.h"

#include "platform/controls/ControlSupport.h"
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// An item list of ours: a marker, then the path as UTF-16 with its terminator.
struct ITEMIDLIST {
    uint32_t marker;
    char16_t path[1];
};

namespace {

constexpr uint32_t kMarker = 0x51564944;   // "QVID"

LPITEMIDLIST MakeList(const CString& path) {
    // sizeof(ITEMIDLIST) already counts one path element, which holds the terminator: a
    // 4-character path takes the header plus 8 more bytes.
    size_t bytes = sizeof(ITEMIDLIST) + sizeof(char16_t) * static_cast<size_t>(path.GetLength());
    auto* list = static_cast<ITEMIDLIST*>(CoTaskMemAlloc(bytes));
    if (!list) return nullptr;
    list->marker = kMarker;
    std::copy(path.GetString(), path.GetString() + path.GetLength(), list->path);
    list->path[path.GetLength()] = 0;
    return list;
}

// The running chooser as the callback sees it: a hidden window that keeps what the callback set.
class BrowseState : public qv::WindowProcedure {
public:
    CString selection;
    CString status;
    BOOL okEnabled = TRUE;
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case BFFM_SETSELECTIONW:
            // A nonzero wParam means lParam is a string, with null read as empty; zero means an
            // item list, taken only when it carries kMarker.
            if (wParam) selection = reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u"";
            else if (auto* list = reinterpret_cast<LPCITEMIDLIST>(lParam); list && list->marker == kMarker)
                selection = list->path;
            return 0;
        case BFFM_SETSTATUSTEXTW: status = reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u""; return 0;
        case BFFM_ENABLEOK: okEnabled = static_cast<BOOL>(lParam); return 0;
        default: return DefWindowProc(h, message, wParam, lParam);
        }
    }
};

BrowseState* g_creating = nullptr;

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
    if (!info) return nullptr;
    static bool registered = false;
    if (!registered) {
        qv::WindowClassInfo cls;
        cls.name = u"QvBrowseForFolder";
        cls.factory = [] {
            auto state = std::make_unique<BrowseState>();
            // The factory runs inside CreateWindowEx, so this pointer is picked up and cleared
            // right after that call returns.
            g_creating = state.get();
            return std::unique_ptr<qv::WindowProcedure>(std::move(state));
        };
        qv::RegisterWindowClass(cls);
        registered = true;
    }
    // A zero-size popup without WS_VISIBLE, there only to receive the callback's messages.
    HWND window = CreateWindowEx(0, u"QvBrowseForFolder", info->lpszTitle, WS_POPUP, 0, 0, 0, 0, info->hwndOwner, nullptr,
                                 nullptr, nullptr);
    BrowseState* state = g_creating;
    g_creating = nullptr;
    if (!window || !state) return nullptr;
    // Runs before the host dialog, so a BFFM_SETSELECTION sent here becomes the starting folder.
    if (info->lpfn) info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);

    qv::FolderDialogRequest request;
    request.owner = info->hwndOwner;
    request.title = info->lpszTitle ? info->lpszTitle : u"";
    request.initialFolder = state->selection;
    request.flags = info->ulFlags;
    CString folder;
    LPITEMIDLIST result = nullptr;
    if (qv::GetHost().ChooseFolder(request, folder)) {
        result = MakeList(folder);
        if (info->lpfn && result) info->lpfn(window, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(result), info->lParam);
        if (info->pszDisplayName) {
            CString trimmed = folder;
            trimmed.TrimRight(u"\\/");
            int slash = std::max(trimmed.ReverseFind(u'\\'), trimmed.ReverseFind(u'/'));
            CString name = trimmed.Mid(slash + 1);
            int n = std::min(name.GetLength(), MAX_PATH - 1);
            std::copy(name.GetString(), name.GetString() + n, info->pszDisplayName);
            info->pszDisplayName[n] = 0;
        }
    }
    DestroyWindow(window);
    return result;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPTSTR path) {
    if (!path) return FALSE;
    path[0] = 0;
    // The buffer is emptied first, so every FALSE leaves an empty string; foreign, empty or
    // too-long paths are refused.
    if (!list || list->marker != kMarker || !list->path[0]) return FALSE;
    CString p(list->path);
    if (p.GetLength() >= MAX_PATH) return FALSE;
    std::copy(p.GetString(), p.GetString() + p.GetLength() + 1, path);
    return TRUE;
}

// A zero-byte request is rounded up to 1, so it is not a case malloc may answer with null.
LPVOID CoTaskMemAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void CoTaskMemFree(LPVOID block) { std::free(block); }
