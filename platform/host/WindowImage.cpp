/*
 * Holds a Cairo image surface that the window manager composed for one window, plus that window's
 * client origin, so pixels can be read in either window or client coordinates. The object owns the
 * surface and is move-only. It destroys the surface in its destructor or when another image is
 * moved into it.
 */
#include "platform/host/WindowImage.h"

#include "platform/win/WindowManager.h"

#include <cairo.h>

#include <utility>

namespace qv {

WindowImage::WindowImage(HWND hwnd) {
    auto& wm = WindowManager::Get();
    m_surface = wm.Compose(hwnd);
    // A window the manager no longer knows leaves the origin at zero, so ClientPixel then reads
    // window coordinates.
    if (Window* w = wm.FindLive(hwnd)) m_clientOrigin = w->client.TopLeft();
}

WindowImage::~WindowImage() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

WindowImage::WindowImage(WindowImage&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)), m_clientOrigin(other.m_clientOrigin) {}

WindowImage& WindowImage::operator=(WindowImage&& other) noexcept {
    if (this != &other) {
        if (m_surface) cairo_surface_destroy(m_surface);
        m_surface = std::exchange(other.m_surface, nullptr);
        m_clientOrigin = other.m_clientOrigin;
    }
    return *this;
}

int WindowImage::Width() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }
int WindowImage::Height() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

COLORREF WindowImage::Pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
    uint32_t a = px >> 24;
    if (a == 0) return CLR_INVALID;
    // Surfaces store premultiplied colour, so this divides by alpha with rounding. For example,
    // alpha 128 and a stored red of 64 give (64*255+64)/128 = 128.
    auto un = [a](uint32_t c) { return static_cast<int>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return RGB(un((px >> 16) & 0xFF), un((px >> 8) & 0xFF), un(px & 0xFF));
}

COLORREF WindowImage::ClientPixel(int x, int y) const { return Pixel(x + m_clientOrigin.x, y + m_clientOrigin.y); }

bool WindowImage::SavePng(const std::string& path) const {
    return m_surface && cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool RenderWindowToPng(HWND hwnd, const std::string& path) { return WindowImage(hwnd).SavePng(path); }

}  // namespace qv
