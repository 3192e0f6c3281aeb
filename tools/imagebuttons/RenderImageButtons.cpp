// Renders the image buttons in their looks (normal, selected, pressed, grey, and a back button)
// and the two popup viewers to PNG files, for people to look at:
//   render-image-buttons [output folder] [program folder]
// The pictures and documents come from the program folder (the staged demo catalogue by default).
#include "common/Globals.h"
#include "platform/Afx.h"
#include "platform/controls/CStatic.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "ui/CDlgPdf.h"
#include "ui/CDlgPic.h"
#include "ui/CGdipButton.h"
#include "ui/CGdipButtonEx.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rack's panel: a light background, so that the looks stand out against it.
class CPanel : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CTLCOLORSTATIC) {
            ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
        }
        if (message == WM_ERASEBKGND) {
            CRect rc;
            GetClientRect(&rc);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&rc, kPanel);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static constexpr COLORREF kPanel = RGB(236, 241, 248);
    CBrush m_brush{kPanel};
};

bool Save(CWnd* window, const std::filesystem::path& file) {
    if (!qv::RenderWindowToPng(window->GetSafeHwnd(), file.string())) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::path program = argc > 2 ? argv[2] : QV_PROGRAM_DIR;
    InstallResources();
    g_strAppDir = CString::FromUtf8(program.string() + "/");
    // The viewers keep their size in a settings file: a scratch one, so the catalogue's stays as it is.
    g_strUserIni = CString::FromUtf8((std::filesystem::temp_directory_path() / "render-image-buttons.ini").string());
    const CString product = g_strAppDir + u"Image/Match/QVG1-125.jpg";

    CPanel panel;
    panel.CreateEx(0, u"#32770", u"图片按钮", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 680, 240, nullptr, nullptr);
    struct Slot {
        const char16_t* label;
        bool ex;
    } slots[] = {{u"正常", false}, {u"选中", false}, {u"按下", false}, {u"灰色", false}, {u"返回按钮", true}};
    std::vector<std::unique_ptr<CGdipButtonBase>> buttons;
    std::vector<std::unique_ptr<CStatic>> labels;
    int x = 16;
    for (const Slot& s : slots) {
        std::unique_ptr<CGdipButtonBase> b;
        if (s.ex) b = std::make_unique<CGdipButtonEx>();
        else b = std::make_unique<CGdipButton>();
        CRect rc = s.ex ? CRect(x + 48, 70, x + 72, 94) : CRect(x, 12, x + 120, 162);
        b->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, &panel, 1000 + static_cast<UINT>(buttons.size()));
        b->LoadImageFile(s.ex ? g_strAppDir + u"UP.bmp" : product);
        auto label = std::make_unique<CStatic>();
        label->Create(s.label, WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(x, 170, x + 120, 188), &panel);
        label->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
        labels.push_back(std::move(label));
        buttons.push_back(std::move(b));
        x += 130;
    }
    buttons[1]->SetSelected(TRUE);
    buttons[3]->SetButtonType(2);
    qv::PumpMessages();
    qv::ScriptedUser user;
    user.Press(buttons[2]->GetSafeHwnd(), CPoint(60, 75));
    bool ok = Save(&panel, out / "image-buttons.png");
    user.Release(buttons[2]->GetSafeHwnd(), CPoint(300, 300));

    // The viewers as the attachment code opens them: at the pointer, with the attachment's text.
    user.MoveTo(CPoint(700, 120));
    auto* pic = new CDlgPic(nullptr);
    pic->m_strPath = product;
    pic->Create(IDD_DLG_PIC, &panel);
    pic->SetWindowText(u"产品图片");
    {
        // The viewer stretches the picture over its window; a user sizes the window to the
        // picture, and so does the picture here, so that it is not shown distorted.
        Gdiplus::Image picture(product.GetString());
        CRect window, client;
        pic->GetWindowRect(&window);
        pic->GetClientRect(&client);
        if (picture.GetWidth() > 0 && picture.GetHeight() > 0 && client.Height() > 0) {
            const int cy = std::max(static_cast<int>(client.Height()), 300);
            const int cx = static_cast<int>(cy * static_cast<double>(picture.GetWidth()) / picture.GetHeight() + 0.5);
            pic->MoveWindow(window.left, window.top, cx + window.Width() - client.Width(), cy + window.Height() - client.Height());
        }
    }
    pic->ShowWindow(SW_SHOW);
    pic->UpdateWindow();
    ok = Save(pic, out / "popup-picture.png") && ok;
    pic->DestroyWindow();

    auto* pdf = new CDlgPdf(nullptr);
    pdf->m_strPath = g_strAppDir + u"Doc\\\\安装说明.pdf";
    pdf->Create(IDD_DLG_PDF, &panel);
    pdf->SetWindowText(u"安装说明");
    {
        // Large enough for the page's text to be read, as a user opening a document makes it.
        CRect window;
        pdf->GetWindowRect(&window);
        pdf->MoveWindow(window.left, 0, 620, 760);
    }
    pdf->ShowWindow(SW_SHOW);
    pdf->UpdateWindow();
    ok = Save(pdf, out / "popup-pdf.png") && ok;
    pdf->DestroyWindow();
    panel.DestroyWindow();
    std::filesystem::remove(std::filesystem::path(g_strUserIni.ToUtf8()));
    return ok ? 0 : 1;
}
