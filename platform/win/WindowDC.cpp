// Device contexts on windows: GetDC, GetWindowDC and BeginPaint hand the drawing layer a DC whose
// pixels are the window's own surface, found again at each drawing.
#include "platform/win/WindowDC.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/win/CWnd.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <cairo.h>

using qv::DCOf;
using qv::DeviceContext;

namespace {

HDC WindowDC(HWND hwnd, DeviceContext::Kind kind, cairo_region_t* paintRegion) {
    qv::Window* w = qv::WindowManager::Get().FindLive(hwnd);
    if (!w) return nullptr;
    CSize size = kind == DeviceContext::Kind::Window ? w->rect.Size() : w->client.Size();
    bool whole = kind == DeviceContext::Kind::Window;
    return qv::CreateWindowDC(hwnd, kind, size, w->font, paintRegion, [hwnd, whole](CPoint* origin) -> cairo_surface_t* {
        qv::Window* live = qv::WindowManager::Get().FindLive(hwnd);
        if (!live) return nullptr;
        if (!whole) *origin = live->client.TopLeft();
        return qv::WindowManager::Get().SurfaceOf(live);
    });
}

}  // namespace

// GetDC(NULL), the screen: for measuring text and asking for device capabilities; what is drawn
// on it goes nowhere.
HDC GetDC(HWND hwnd) {
    if (!hwnd) return CreateCompatibleDC(nullptr);
    return WindowDC(hwnd, DeviceContext::Kind::Client, nullptr);
}
HDC GetWindowDC(HWND hwnd) { return WindowDC(hwnd, DeviceContext::Kind::Window, nullptr); }

int ReleaseDC(HWND, HDC dc) {
    DeleteDC(dc);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    qv::Window* w = qv::WindowManager::Get().FindLive(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    cairo_region_t* update = w->update ? cairo_region_copy(w->update.get()) : cairo_region_create();
    bool erase = w->erase;
    w->update.reset(cairo_region_create());
    w->erase = false;
    HDC dc = WindowDC(hwnd, DeviceContext::Kind::Paint, update);
    cairo_rectangle_int_t e;
    cairo_region_get_extents(update, &e);
    ps->rcPaint = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    ps->hdc = dc;
    if (erase && dc) {
        // What lay there before is cleared first, so a window that paints no background shows its
        // parent through, the way a transparent control looks on Windows.
        DeviceContext* d = DCOf(dc);
        if (cairo_t* cr = d->Begin()) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            d->End();
        }
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    cairo_region_destroy(update);
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) DeleteDC(ps->hdc);
    return TRUE;
}


CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
