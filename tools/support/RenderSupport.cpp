/*
 * Provides the start-up and output steps the render tools share, on the headless host.
 * StartOnProgramFolder must run first, because ReadStartIni and OpenCatalog build their paths from
 * the g_strAppDir it sets. OpenCatalog also needs the g_strCountry that ReadStartIni reads. A tool
 * then hosts its page in the frame from CreateContentFrame and writes it with RenderToPng.
 */
#include "tools/support/RenderSupport.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"

#include <cstdio>

namespace qv::tools {

void StartOnProgramFolder(const std::filesystem::path& program) {
    InstallResources();
    g_strAppDir = CString::FromUtf8(std::filesystem::absolute(program).string()) + u"/";
}

// Each value falls back to an empty string when the file or the key is missing.
void ReadStartIni() {
    const CString startIni = g_strAppDir + u"Start.ini";
    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
}

bool OpenCatalog() {
    // The database path mixes separators: with country DE and a folder /p it becomes
    // "/p/Data\DE\Catalog.mdb".
    const CString database = g_strAppDir + u"Data\\" + g_strCountry + u"\\Catalog.mdb";
    if (g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database)) return true;
    std::fprintf(stderr, "cannot open %s\n", database.ToUtf8().c_str());
    return false;
}

void CreateContentFrame(CWnd& frame, int width, int height, LPCTSTR title) {
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, title, WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
}

bool RenderToPng(CWnd& window, const std::filesystem::path& file) {
    const bool ok = qv::RenderWindowToPng(window.GetSafeHwnd(), file.string());
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

}  // namespace qv::tools
