// render-content-pages <program folder> <picture folder>: the document page (a catalogue of several
// pages, at its second page), the picture page, the search page after a search with the drawings
// its worker found, and the drawing library, on the demo catalogue, as pictures.
#include "browser/pages/CDlgCustomLib.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CDlgSubPdf.h"
#include "browser/pages/CDlgSubPic.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 640;

// Sizes the page to 900 x 640, shows it and pumps so it is painted before the capture. The file's
// path is printed only when the PNG was written.
bool Render(CWnd& page, const fs::path& file) {
    page.MoveWindow(0, 0, kWidth, kHeight);
    page.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), file.string());
    if (ok) std::printf("%s\n", file.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-content-pages <program folder> <picture folder>\n");
        return 2;
    }
    InstallResources();
    // The folder is made absolute so that g_strAppDir, and every path built on it, does not depend
    // on the working directory.
    const fs::path program = fs::absolute(argv[1]);
    const fs::path out = argv[2];
    g_strAppDir = CString::FromUtf8(program.string()) + u"/";
    const CString startIni = g_strAppDir + u"Start.ini";
    // Four settings come from the REGPROV section of Start.ini, each empty if absent. The country
    // chooses the database folder below.
    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
    g_strUserID = u"demo";
    // The library's remembered folder is not written into the demo's own settings.
    g_strUserIni = CString::FromUtf8((fs::temp_directory_path() / "render-content-pages.ini").string());

    const CString database = g_strAppDir + u"Data\\" + g_strCountry + u"\\Catalog.mdb";
    // Without the catalogue no page can show anything, so the tool exits with 1.
    if (!g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database)) {
        std::fprintf(stderr, "cannot open %s\n", database.ToUtf8().c_str());
        return 1;
    }
    CWnd frame;
    // The frame is a borderless popup of the same size as the pages, painted in the button-face
    // colour.
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, u"content", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    // Each page is rendered even after an earlier one failed, because Render is called before ok
    // is tested.
    bool ok = true;

    {
        CDlgSubPdf page;
        page.m_nDocumentID = 905;
        page.m_nNodeID = 211;
        page.m_pOwner = &frame;
        page.Create(IDD_SUB_PDF, &frame);
        page.MoveWindow(0, 0, kWidth, kHeight);
        // This is sent after sizing and before the capture, so the picture shows the document at
        // its second page.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PDF_NEXT_PAGE, BN_CLICKED), 0);
        ok = Render(page, out / "document-page.png") && ok;
        page.DestroyWindow();
    }
    {
        CDlgSubPic page;
        page.m_nFolderID = 204;
        page.m_pOwner = &frame;
        page.Create(IDD_SUB_PIC, &frame);
        ok = Render(page, out / "picture-page.png") && ok;
        page.DestroyWindow();
    }
    {
        CDlgFindDevice page;
        page.m_strStartUrl = g_strAppDir + u"Html\\产品搜索.html";
        page.m_pOwner = &frame;
        page.Create(IDD_FIND_DEVICE, &frame);
        page.MoveWindow(0, 0, kWidth, kHeight);
        page.SetDlgItemText(IDC_FIND_TEXT, u"QVB1-63 QVC1");
        page.OnSearch();
        // The worker's drawings join the list on the user-interface thread.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Waits up to 30 seconds for the worker to go idle and at least one drawing to be listed.
        // It pumps meanwhile so the results can reach the list. On timeout, the page is captured
        // as it stands.
        while ((g_bFindThreadBusy.load() != 0 || page.m_drawingFiles.GetSize() == 0) && std::chrono::steady_clock::now() < limit) {
            qv::PumpMessages();
            std::this_thread::yield();
        }
        ok = Render(page, out / "search-page.png") && ok;
        page.DestroyWindow();
    }
    {
        // CreatePage returns a page on the heap, which is deleted here once its window has been
        // destroyed.
        CDlgCustomLib* page = CDlgCustomLib::CreatePage(408, g_strAppDir + u"用户图库", &frame, &frame);
        ok = Render(*page, out / "drawing-library.png") && ok;
        page->DestroyWindow();
        delete page;
    }
    frame.DestroyWindow();
    g_adoServer.Close();
    // The temporary settings file that received the library's remembered folder is removed.
    fs::remove(fs::temp_directory_path() / "render-content-pages.ini");
    return ok ? 0 : 1;
}
