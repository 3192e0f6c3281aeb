// Renders the catalogue's tab pane in each layout and colour style, and a main-window-like scene
// with the pane, a content area and the news ticker, so that people can look at them:
// render-tab-pane [output folder]
#include "browser/CScrollLink.h"
#include "browser/OutlookTabCtrlExCustom.h"
#include "platform/Afx.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Static control styles, as Windows numbers them.
constexpr DWORD kStaticBlackFrame = 0x0007;
// SS_NOTIFY makes the ticker's static report clicks to its parent. The black-frame style only
// outlines the content placeholder.
constexpr DWORD kStaticNotify = 0x0100;

// A 16 x 16 icon: a coloured disc with a darker ring on white, white being the mask colour.
void AddDiscIcon(TabIconList& list, COLORREF fill, COLORREF ring) {
    // The bitmap is drawn through a memory DC and handed to the image list as a bitmap handle.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&mem, 16, 16);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, ring);
    CBrush* oldBrush = mem.SelectObject(&brush);
    CPen* oldPen = mem.SelectObject(&pen);
    // The ellipse from 1 to 15 leaves a one-pixel white border. The pen draws the ring and the
    // brush fills the disc.
    mem.Ellipse(1, 1, 15, 15);
    // The previous objects are put back, so the bitmap is no longer selected into the DC when the
    // list takes it.
    mem.SelectObject(oldBrush);
    mem.SelectObject(oldPen);
    mem.SelectObject(old);
    // White is the mask colour, so the corners around the disc come out transparent.
    list.Add(static_cast<HBITMAP>(bitmap.GetSafeHandle()), RGB(255, 255, 255));
}

// Members are destroyed in reverse order: ticker, content, pages, pane, frame. The pages are held
// here because the pane only receives pointers to them.
struct Scene {
    CWnd frame;
    OutlookTabCtrlExCustom pane;
    std::vector<std::unique_ptr<CWnd>> pages;
    CWnd content;
    CScrollLink ticker;
};

// One caption per page, each paired with the icon of the same index.
const char16_t* const kTabs[] = {u"产品目录", u"选型配置", u"图纸资料库", u"ETIM 分类浏览与产品组", u"Calendar"};

std::unique_ptr<Scene> MakeScene(int layout, int style, bool withTicker, const CRect& frameRect) {
    auto s = std::make_unique<Scene>();
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    s->frame.CreateEx(0, cls, u"QuarvelinPelloric", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, frameRect, nullptr, 0);
    CRect client;
    s->frame.GetClientRect(&client);
    // Without a ticker the pane fills the client area. With one, the pane is 200 pixels wide and
    // stops 22 pixels above the bottom; the ticker sits in that strip from bottom + 4 to bottom +
    // 20.
    const int navWidth = withTicker ? 200 : client.Width();
    const int bottom = withTicker ? client.bottom - 22 : client.bottom;
    s->pane.Create(&s->frame, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, navWidth, bottom), 3001);
    TabIconList icons(16, 16);
    AddDiscIcon(icons, RGB(220, 60, 50), RGB(140, 30, 20));
    AddDiscIcon(icons, RGB(60, 150, 70), RGB(30, 90, 40));
    AddDiscIcon(icons, RGB(60, 110, 200), RGB(30, 60, 130));
    AddDiscIcon(icons, RGB(240, 180, 40), RGB(160, 110, 20));
    AddDiscIcon(icons, RGB(150, 80, 180), RGB(90, 40, 110));
    // The same list serves all four image-list slots.
    s->pane.SetImageLists(&icons, &icons, &icons, &icons);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, u"宋体");
    s->pane.SetCaptionFont(&font);
    s->pane.SetButtonFont(&font);
    for (int i = 0; i < 5; ++i) {
        auto page = std::make_unique<CWnd>();
        // Each page is an empty Static child of the pane with a zero rectangle. All pages share id
        // 3008.
        page->CreateEx(0, u"Static", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &s->pane, 3008);
        OutlookTabItem* item = s->pane.AddItem(page.get(), kTabs[i], i, i);
        // The second tab, 选型配置, starts selected.
        if (i == 1) s->pane.SelectItem(item);
        s->pages.push_back(std::move(page));
    }
    s->pane.SetLayout(layout);
    s->pane.SetColorStyle(style);
    // Layout 2 has no menu button and a fixed splitter. Every other layout shows the menu button
    // and three buttons.
    s->pane.ShowMenuButton(layout != 2);
    s->pane.SetSplitterMovable(layout != 2);
    s->pane.HideEmptyStrip(true);
    if (layout != 2) s->pane.SetButtonCount(3);
    // Called after all the settings, so the pane lays itself out once with all of them.
    s->pane.Update();
    if (withTicker) {
        s->content.CreateEx(0, u"Static", u"（内容区）", WS_CHILD | WS_VISIBLE | kStaticBlackFrame,
                            CRect(navWidth + 6, 0, client.right, bottom), &s->frame, 207);
        // The ticker's window is made as a plain Static with id 317 and gets the default GUI font.
        // CScrollLink then subclasses it, so the font is already set when scrolling starts.
        HWND h = ::CreateWindowEx(0, u"Static", u"Static", WS_CHILD | WS_VISIBLE | kStaticNotify, 2, bottom + 4,
                                  client.Width() - 4, 16, s->frame.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(317)), nullptr, nullptr);
        ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        s->ticker.SubclassWindow(h);
        s->ticker.AddLink(u"新版产品样本已发布，欢迎下载最新目录", u"https://example.com/news/1");
        s->ticker.AddLink(u"系统维护通知：本周六 22:00 至 24:00", u"");
        s->ticker.StartScrolling(1);
    }
    s->frame.ShowWindow(SW_SHOW);
    return s;
}

// Pumps messages before capturing, prints the path on success, and reports a failure on stderr.
bool Save(Scene& s, const std::string& path) {
    qv::PumpMessages();
    if (!qv::RenderWindowToPng(s.frame.GetSafeHwnd(), path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

// Renders 3 styles times 4 layouts, 12 pictures, and then the main-window scene. Each result is
// written as Save(...) && ok, so every Save still runs after an earlier failure.
int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    qv::HeadlessHost& host = qv::Headless();
    qv::ScriptedUser user;
    bool ok = true;
    for (int style = 0; style <= 2; ++style) {
        for (int layout = 0; layout <= 3; ++layout) {
            // Each layout's frame moves 10 pixels to the right. Layout 3's frame spans x 50 to
            // 280: 230 wide and 340 tall.
            auto s = MakeScene(layout, style, false, CRect(20 + 10 * layout, 20, 20 + 10 * layout + 230, 360));
            // The pointer rests on the third tab, not long enough to select it.
            user.MoveTo(&s->pane, s->pane.GetItemRect(s->pane.GetItem(2)).CenterPoint());
            ok = Save(*s, dir + "/tab-pane-layout" + std::to_string(layout) + "-style" + std::to_string(style) + ".png") && ok;
            // The pointer leaves before the frame is destroyed, so no hover carries into the next
            // scene.
            user.MoveTo(CPoint(0, 0));
            s->frame.DestroyWindow();
        }
    }
    // The main window's arrangement: layout 2, style 1, a fixed splitter, the ticker at the bottom.
    auto s = MakeScene(2, 1, true, CRect(40, 40, 640, 440));
    // Advancing the clock by one step interval lets the ticker scroll one step before the capture.
    host.AdvanceClock(s->ticker.GetStepInterval());
    user.MoveTo(&s->pane, s->pane.GetItemRect(s->pane.GetItem(0)).CenterPoint());
    ok = Save(*s, dir + "/tab-pane.png") && ok;
    s->frame.DestroyWindow();
    return ok ? 0 : 1;
}
