// A picture of a window with its visible children, as the screen would show it: for tests to probe
// pixels and for people to look at as PNG. Painting that is due is done first.
#pragma once

#include "platform/gdi/GdiDefs.h"

#include <string>

struct _cairo_surface;

namespace qv {

class WindowImage {
public:
    WindowImage() = default;
    explicit WindowImage(HWND hwnd);
    ~WindowImage();
    WindowImage(WindowImage&& other) noexcept;
    WindowImage& operator=(WindowImage&& other) noexcept;
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    bool IsValid() const { return m_surface != nullptr; }
    int Width() const;
    int Height() const;
    // The colour at a point of the window (window coordinates, frame included); CLR_INVALID outside
    // or where nothing was drawn.
    COLORREF Pixel(int x, int y) const;
    // The same, in client coordinates of the window.
    COLORREF ClientPixel(int x, int y) const;
    bool SavePng(const std::string& path) const;

private:
    _cairo_surface* m_surface = nullptr;
    CPoint m_clientOrigin;
};

bool RenderWindowToPng(HWND hwnd, const std::string& path);

}  // namespace qv
