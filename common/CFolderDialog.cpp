/*
 * Wraps the shell's folder chooser: the constructor points its callback at this object, OnCallback
 * records the chooser's window and passes initialisation and selection changes on, and DoModal
 * hands back the path of the item confirmed.
 */
#include "common/CFolderDialog.h"

#include "platform/win/CWnd.h"

namespace {

// The status line is narrow: a long path shows its beginning.
CString Shortened(const CString& text) {
    constexpr int kShown = 35;
    // A 40-character path shows as its first 35 characters and "...".
    return text.GetLength() > kShown ? text.Left(kShown) + u"..." : text;
}

}  // namespace

CFolderDialog::CFolderDialog(LPCWSTR lpszFolderName, DWORD dwFlags, CWnd* pOwner) {
    if (lpszFolderName) m_strInitialFolderName = lpszFolderName;
    m_bi.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    m_bi.pidlRoot = nullptr;
    m_bi.pszDisplayName = m_szDisplayName;
    m_bi.lpszTitle = u"Current Selected:";
    // The status line is always asked for, since initialisation and selection changes write to it.
    m_bi.ulFlags = dwFlags | BIF_STATUSTEXT;
    m_bi.lpfn = &CFolderDialog::BrowseCallbackProc;
    // The static callback gets this object back through lParam.
    m_bi.lParam = reinterpret_cast<LPARAM>(this);
}

int CFolderDialog::DoModal() {
    // Before the chooser runs the result is the initial folder; only a confirmed item with a path
    // replaces it.
    m_strFinalFolderName = m_strInitialFolderName;
    int result = IDCANCEL;
    if (LPITEMIDLIST pidl = ::SHBrowseForFolderW(&m_bi)) {
        if (::SHGetPathFromIDListW(pidl, m_szPath)) {
            m_strFinalFolderName = m_szPath;
            result = IDOK;
        }
        ::CoTaskMemFree(pidl);
    }
    // The chooser is closed, so later messages no longer go to its window.
    m_hDialogBox = nullptr;
    return result;
}

int CFolderDialog::BrowseCallbackProc(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData) {
    auto* self = reinterpret_cast<CFolderDialog*>(lpData);
    return self ? self->OnCallback(hWnd, uMsg, lParam) : 0;
}

int CFolderDialog::OnCallback(HWND hWnd, UINT uMsg, LPARAM lParam) {
    // Recorded on every callback, so the message methods reach the running chooser.
    m_hDialogBox = hWnd;
    if (uMsg == BFFM_INITIALIZED)
        OnInitialized();
    else if (uMsg == BFFM_SELCHANGED)
        OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
    return 0;
}

void CFolderDialog::OnInitialized() {
    SetSelection(m_strInitialFolderName.GetString());
    SetStatusText(Shortened(m_strInitialFolderName));
}

void CFolderDialog::OnSelChanged(LPCITEMIDLIST pItemIDList) {
    // An item without a file-system path (or one too long for it) is no folder to hand back: the
    // folder chosen before stays, so that a cancel still leaves the initial one.
    if (!::SHGetPathFromIDListW(pItemIDList, m_szPath)) return;
    m_strFinalFolderName = m_szPath;
    SetStatusText(Shortened(m_strFinalFolderName));
}

void CFolderDialog::EnableOK(BOOL bEnable) { ::SendMessage(m_hDialogBox, BFFM_ENABLEOK, 0, bEnable); }

// TRUE in wParam marks a path string; the overload with an item list passes FALSE.
void CFolderDialog::SetSelection(LPCWSTR pszPath) {
    ::SendMessage(m_hDialogBox, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(pszPath));
}

void CFolderDialog::SetSelection(LPCITEMIDLIST pItemIDList) {
    ::SendMessage(m_hDialogBox, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(pItemIDList));
}

void CFolderDialog::SetStatusText(LPCWSTR pszText) {
    ::SendMessage(m_hDialogBox, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(pszText));
}
