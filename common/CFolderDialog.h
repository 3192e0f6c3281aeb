// A folder picker on the shell's folder chooser that shows the folder currently chosen in the
// chooser's status line.
#pragma once

#include "platform/base/CString.h"
#include "platform/controls/ShellBrowse.h"

class CWnd;

class CFolderDialog {
public:
    // No owner window when pOwner is NULL.
    CFolderDialog(LPCWSTR lpszFolderName = nullptr, DWORD dwFlags = 0, CWnd* pOwner = nullptr);
    virtual ~CFolderDialog() = default;
    CFolderDialog(const CFolderDialog&) = delete;
    CFolderDialog& operator=(const CFolderDialog&) = delete;

    // IDOK when the user confirmed a folder that has a path, else IDCANCEL.
    virtual int DoModal();
    CString GetFolderPath() const { return m_strFinalFolderName; }

    // Messages to the running chooser.
    void EnableOK(BOOL bEnable = TRUE);
    void SetSelection(LPCWSTR pszPath);
    void SetSelection(LPCITEMIDLIST pItemIDList);
    void SetStatusText(LPCWSTR pszText);

protected:
    virtual void OnInitialized();
    virtual void OnSelChanged(LPCITEMIDLIST pItemIDList);
    virtual int OnCallback(HWND hWnd, UINT uMsg, LPARAM lParam);

private:
    static int BrowseCallbackProc(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

    BROWSEINFOW m_bi;
    CString m_strInitialFolderName;
    CString m_strFinalFolderName;
    char16_t m_szDisplayName[MAX_PATH] = {};
    char16_t m_szPath[MAX_PATH] = {};
    HWND m_hDialogBox = nullptr;
};
