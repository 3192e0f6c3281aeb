// CWinApp: the application object. One exists per program; AfxWinMain runs its InitInstance and
// then its message loop, which ends when the main window is destroyed (or no input can come).
#pragma once

#include "platform/base/CString.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CWnd.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_nExitCode; }
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnIdle(LONG count) { return FALSE; }
    BOOL PumpMessage();
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    HCURSOR LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }
    HCURSOR LoadCursor(UINT id) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(id)); }
    HICON LoadIcon(UINT id) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(id)); }
    HICON LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }

    CWnd* m_pMainWnd = nullptr;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    HINSTANCE m_hInstance = nullptr;
    int m_nExitCode = 0;

    // The application profile: an ini file, m_pszProfileName when the program sets it (a full
    // path), else the application's name with ".INI" in the program directory.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    // A null value deletes the entry; a null entry the whole section.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    LPCTSTR m_pszProfileName = nullptr;

    // Set by AfxWinMain: the command line after the program name, as Windows passes it.
    void SetCommandLine(const CString& line);
    // Set by AfxWinMain: the executable's name without folder and extension; it is also the
    // application's name when the program gave none.
    void SetExecutableName(const CString& name);

private:
    CString m_appName;
    CString m_exeName;
    CString m_cmdLine;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// One step of the application's message pump (with or without an application object); FALSE
// when the message was WM_QUIT.
BOOL AfxPumpMessage();

// The program's entry: runs the application object's InitInstance and message loop.
int AfxWinMain(int argc, char** argv);

// A message box owned by the active window with the application's name as its caption.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
