#include "app/CQuarvelinExeApp.h"

#include "app/StartupPaths.h"
#include "app/UpdateCheck.h"
#include "browser/CDlgMain.h"
#include "browser/CDlgMainOne.h"
#include "common/Base64.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/HttpTransport.h"
#include "common/UsageRecord.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/sys/Mutex.h"
#include "platform/sys/PathResolve.h"
#include "res/Resources.h"
#include "ui/CProgressWndDownload.h"

#include <cstdlib>
#include <new>

HINSTANCE g_hInstance = nullptr;
ULONG_PTR g_gdiplusToken = 0;

namespace {

const Gdiplus::GdiplusStartupInput g_gdiplusStartupInput(nullptr, FALSE, FALSE);

}  // namespace

CQuarvelinExeApp::CQuarvelinExeApp() : CWinApp(nullptr) {}

CQuarvelinExeApp::~CQuarvelinExeApp() = default;

BOOL CQuarvelinExeApp::InitInstance() {
    try {
        return Run();
    } catch (const std::bad_alloc&) {
        // What took the memory has been given back as the start unwound: the message can show.
        m_pMainWnd = nullptr;
        g_pDlgMain = nullptr;
        g_pDlgMainOne = nullptr;
        AfxMessageBox(u"内存不足,程序无法继续运行!", MB_OK | MB_ICONSTOP, 0);
        return FALSE;
    }
}

BOOL CQuarvelinExeApp::Run() {
    InstallResources();

    // The mutex handle stays open for the life of the process: it is what tells a second start.
    // Only the update hands it over, to the program instance it starts as this one ends.
    HANDLE instanceMutex = ::CreateMutexW(nullptr, FALSE, u"QuarvelinExe");
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        AfxMessageBox(u"应用程序已经在运行 ", MB_OK, 0);
        return FALSE;
    }

    g_bOnline = IsInternetReachable();

    g_hInstance = m_hInstance;
    g_strAppDir = GetProgramDirectory();
    g_strUserIni = g_strAppDir + u"Quarvelin.Ini";

    const CString startIni = g_strAppDir + u"Start.ini";
    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);

    // Downloads of the update check and the update package show the progress window.
    InstallDownloadProgressWindow();
    const CString commandLine = m_lpCmdLine ? CString(m_lpCmdLine) : CString();
    if (commandLine.IsEmpty()) {
        if (g_bOnline && !RunDailyUpdateCheck(instanceMutex)) return FALSE;
    } else if (!RunUpdateApplyMode(commandLine, instanceMutex)) {
        return FALSE;
    }

    g_strUserID = CIniFile::GetString(u"common", u"UserID", g_strUserID, g_strUserIni);
    RecordUsage(u"Start");

    // The user's annotation rules live beside the program; their file is made when missing.
    PrepareUserDb(g_strAppDir + u"UserDb.mdb", nullptr);

    const CString path =
        ExpandDbConnect(CIniFile::GetString(u"common", u"DbConnect", u"", g_strUserIni), g_strAppDir, g_strCountry);
    CString password = CIniFile::GetString(u"common", u"PW", u"", g_strUserIni);
    if (!password.IsEmpty()) password = Base64Decode(password);
    if (!g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                          u";Persist Security Info=False;Jet OLEDB:Database Password=" + password) &&
        !g_adoServer.Open(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + path + u";UID=sa;PWD=" + password)) {
        AfxMessageBox(u"Database connect fail!" + qv::PathOnDisk(path), MB_OK, 0);
        std::exit(0);
    }

    Gdiplus::GdiplusStartup(&g_gdiplusToken, &g_gdiplusStartupInput, nullptr);
    g_bLeftTree = CIniFile::GetInt(u"common", u"LeftTree", 0, g_strUserIni);

    if (CIniFile::GetInt(u"common", u"SingleProductID", 0, g_strUserIni) != 0) {
        CDlgMainOne dlg;
        m_pMainWnd = &dlg;
        g_pDlgMainOne = &dlg;
        dlg.DoModal();
        g_pDlgMainOne = nullptr;
    } else {
        CDlgMain dlg;
        m_pMainWnd = &dlg;
        g_pDlgMain = &dlg;
        dlg.DoModal();
        g_pDlgMain = nullptr;
    }
    m_pMainWnd = nullptr;

    Gdiplus::GdiplusShutdown(g_gdiplusToken);
    return FALSE;
}
