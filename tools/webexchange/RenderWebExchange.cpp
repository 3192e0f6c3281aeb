// render-web-exchange <picture folder>: the web drawing tree (web-tree.png) with a listing of
// drawings opened out, the drawing upload page (upload-page.png) showing a local upload form, and
// the question the page asks before an upload (upload-question.png), as pictures. Nothing goes to
// the network: the tree is built from a listing given here, and the question is answered No.
#include "browser/pages/CDlgUpDwg.h"
#include "browser/pages/CDlgWebTree.h"
#include "common/Globals.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each line holds a backslash-separated folder path to a file, then "/", then a URL, ending in
// CRLF. There are two top folders; 产品图纸 holds two subfolders. The file extensions differ in case.
const char16_t kListing[] =
    u"产品图纸\\断路器\\QVB1-63 外形图.dwg/http://drawings.example/d/1.dwg\r\n"
    u"产品图纸\\断路器\\QVB1-125 安装图.DWG/http://drawings.example/d/2.dwg\r\n"
    u"产品图纸\\断路器\\QVB1 样本.pdf/http://drawings.example/d/3.pdf\r\n"
    u"产品图纸\\接触器\\QVC1-95 外形图.dwg/http://drawings.example/d/4.dwg\r\n"
    u"产品图纸\\接触器\\接线说明.txt/http://drawings.example/d/5.txt\r\n"
    u"安装手册\\QV 系列安装手册.Pdf/http://drawings.example/d/6.pdf\r\n";

// Walks the siblings from item and expands each one that has children, depth first, so the whole
// subtree ends up open. A null item ends the walk.
void OpenOut(CTreeCtrl& tree, HTREEITEM item) {
    for (; item; item = tree.GetNextSiblingItem(item)) {
        if (tree.ItemHasChildren(item)) {
            tree.Expand(item, TVE_EXPAND);
            OpenOut(tree, tree.GetChildItem(item));
        }
    }
}

bool RenderTree(CWnd& frame, const fs::path& out) {
    CDlgWebTree page;
    if (!page.Create(IDD_WEB_TREE, &frame)) return false;
    page.MoveWindow(0, 0, 360, 300);
    page.ShowWindow(SW_SHOW);
    page.BuildTree(kListing);
    OpenOut(page.m_tree, page.m_tree.GetRootItem());
    // The user has just picked a drawing.
    HTREEITEM drawings = page.m_tree.GetChildItem(page.m_tree.GetRootItem());
    page.m_tree.SelectItem(page.m_tree.GetNextSiblingItem(page.m_tree.GetChildItem(drawings)));
    qv::PumpMessages();
    // The page is local, so it is captured before it is destroyed on return.
    const bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), out.string().c_str());
    page.DestroyWindow();
    return ok;
}

bool RenderUpload(CWnd& frame, const fs::path& folder, const fs::path& out, const fs::path& questionOut) {
    // Sets up, in the work folder, everything the page reads. UpDwg.Ini points the page at the
    // local form through <%InstallPath%>. A one-line drawing file stands in as the file to upload.
    // The request page carries the message, the local path and the server path, separated by "|".
    const fs::path form = folder / "upload-form.html";
    std::ofstream(form) << "<html><head><meta charset=\"utf-8\"><title>图纸上传</title></head><body>"
                           "<h3>图纸上传</h3><p>请选择要上传的图纸文件, 填写产品型号后提交。</p>"
                           "<p>本机文件: D:\\图纸\\QVB1-63 外形图.dwg</p><p>产品型号: QVB1-63</p>"
                           "<p>服务器目录: up\\2024\\QVB1</p><p><a href=\"#\">提交</a> <a href=\"#\">重填</a></p>"
                           "</body></html>";
    // Each std::ofstream is a temporary, flushed and closed at the end of its statement, so the
    // files are complete before the page is created.
    std::ofstream(folder / "UpDwg.Ini") << "[UpDwg]\nweb=<%InstallPath%>upload-form.html\n"
                                           "FtpServer=drawings.quarvelin.example\nFtpUser=drawings\n";
    const fs::path drawing = folder / "图纸" / "QVB1-63 外形图.dwg";
    // std::ofstream creates no folders, so the drawing's folder is made first.
    fs::create_directories(drawing.parent_path());
    std::ofstream(drawing) << "AC1032";
    const fs::path request = folder / "upload-request.html";
    std::ofstream(request) << "<html><body>\"文件正在上传，请等待。。。\"|" << drawing.string()
                           << "|up\\2024\\QVB1-63 外形图.dwg</body></html>";
    CDlgUpDwg page;
    if (!page.Create(IDD_UP_DWG, &frame)) return false;
    page.MoveWindow(0, 0, 480, 300);
    page.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    bool ok = qv::RenderWindowToPng(page.GetSafeHwnd(), out.string().c_str());

    // The page's form sends the browser to a request; the question is shown, pictured, answered No.
    qv::HeadlessHost& host = qv::Headless();
    // Message boxes are allowed to show. The idle callback captures whatever window is active,
    // then answers it No. pictured stays false if no window is active.
    host.LetMessageBoxesRun(true);
    bool pictured = false;
    host.WhenIdle([&] {
        HWND box = ::GetActiveWindow();
        pictured = box && qv::RenderWindowToPng(box, questionOut.string().c_str());
        if (box) ::SendMessage(box, WM_COMMAND, IDNO, 0);
    });
    page.m_browser.Navigate(CString::FromUtf8(request.string()));
    // 100 clock units plus a pump let the page act on the request and raise its question.
    host.AdvanceClock(100);
    qv::PumpMessages();
    // Switched back off, so no later message box runs.
    host.LetMessageBoxesRun(false);
    page.DestroyWindow();
    return ok && pictured;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render-web-exchange <picture folder>\n");
        return 2;
    }
    InstallResources();
    const fs::path pictures = fs::absolute(argv[1]);
    // A fixed folder, so that the question's picture names the same file every time.
    const fs::path work = fs::temp_directory_path() / "render-web-exchange";
    std::error_code ignored;
    // Failures here are ignored, so a missing folder does not throw. Each run then starts from an
    // empty folder.
    fs::remove_all(work, ignored);
    fs::create_directories(work);
    g_strAppDir = CString::FromUtf8(work.string()) + u"/";
    // The user ini lives in the work folder, so the final remove_all deletes it too.
    g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
    g_bOnline = FALSE;

    CWnd frame;
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    frame.CreateEx(0, cls, u"content", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    // Because of &&, the upload page is not rendered if the tree fails.
    const bool ok = RenderTree(frame, pictures / "web-tree.png") && RenderUpload(frame, work, pictures / "upload-page.png",
                                                                          pictures / "upload-question.png");
    frame.DestroyWindow();
    fs::remove_all(work, ignored);
    // The three paths are printed only when every picture was written.
    if (ok)
        for (const char* name : {"web-tree.png", "upload-page.png", "upload-question.png"})
            std::printf("%s\n", (pictures / name).c_str());
    return ok ? 0 : 1;
}
