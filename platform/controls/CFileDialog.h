// CFileDialog: the open and save file choosers. The host shows them (the desktop's own chooser on
// screen, the responder in tests); the chosen paths come back through m_ofn as Windows returns them.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/win/CDialog.h"

#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    LPCTSTR lpstrFilter = nullptr;    // pairs separated by '\0', ended by two
    DWORD nFilterIndex = 1;
    LPTSTR lpstrFile = nullptr;       // in: the initial name; out: the path, or folder '\0' names '\0' '\0'
    DWORD nMaxFile = 0;
    LPTSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCTSTR lpstrDefExt = nullptr;
};
using OPENFILENAMEW = OPENFILENAME;

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);

    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAME m_ofn;

private:
    std::vector<CString> Chosen() const;

    BOOL m_bOpenFileDialog;
    CString m_filter;                 // '|' form, as given
    std::u16string m_filterZeros;     // the same with '\0' separators, behind m_ofn.lpstrFilter
    CString m_defaultExtension;
    std::u16string m_fileBuffer;      // behind m_ofn.lpstrFile unless the caller replaced it
};
