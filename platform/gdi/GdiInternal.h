// The objects behind GDI handles and device contexts. Internal to platform/: included by its
// implementation files only. cairo and pango types are named by their struct tags here so that this
// header needs none of their headers.
#pragma once

#include "platform/base/CString.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/Surfaces.h"

#include <functional>
#include <memory>
#include <vector>

class CGdiObject;
struct _cairo;
struct _PangoFontDescription;
struct _PangoContext;

namespace qv {

// One face at one size, resolved through fontconfig, with GDI-style metrics in pixels.
class FontFace {
public:
    explicit FontFace(const LOGFONT& lf);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    _PangoFontDescription* Description() const { return m_desc; }
    const TEXTMETRIC& Metrics() const { return m_tm; }
    bool Underline() const { return m_underline; }
    bool StrikeOut() const { return m_strikeOut; }

private:
    _PangoFontDescription* m_desc = nullptr;
    TEXTMETRIC m_tm;
    bool m_underline = false;
    bool m_strikeOut = false;
};

std::shared_ptr<FontFace> GetFontFace(const LOGFONT& lf);
_PangoContext* SharedPangoContext();
// The fontconfig family list standing for a Windows face name ("宋体", "Arial"...).
std::string FamilyListFor(const CString& face);

struct GdiObject {
    enum class Kind { Pen, Brush, Font, Bitmap, Region };
    Kind kind;
    bool stock = false;
    int selected = 0;            // number of DCs it is selected into
    bool deletePending = false;  // deleted while selected: freed when let go
    CGdiObject* permanent = nullptr;
    std::unique_ptr<CGdiObject> temp;
    // Pen and brush.
    int style = 0;
    int width = 1;
    COLORREF color = 0;
    int hatch = 0;
    GdiObject* pattern = nullptr;
    SurfacePtr patternSurface;
    // Font.
    LOGFONT logFont;
    std::shared_ptr<FontFace> face;
    // Bitmap.
    SurfacePtr surface;
    int bitsPerPixel = 32;
    // DIB sections: the caller's view of the pixels, kept in step with the surface.
    struct Dib {
        int width = 0;
        int height = 0;       // as in the header: positive means bottom-up rows
        int bitCount = 0;
        std::vector<RGBQUAD> colours;
        std::vector<BYTE> bits;
    };
    std::unique_ptr<Dib> dib;
    // Region (device or logical coordinates, as the caller uses it).
    RegionPtr region;

    explicit GdiObject(Kind k);
    ~GdiObject();
};

GdiObject* ObjectOf(HGDIOBJ h);
inline HGDIOBJ HandleOf(GdiObject* o) { return static_cast<HGDIOBJ>(o); }
void ReleaseSelection(GdiObject* o);

struct DCState {
    GdiObject* pen = nullptr;
    GdiObject* brush = nullptr;
    GdiObject* font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int rop2 = R2_COPYPEN;
    CPoint windowOrg;
    CPoint viewportOrg;
    CPoint position;
    RegionPtr userClip;  // device coordinates; null: no clip region selected
};

struct DeviceContext {
    enum class Kind { Client, Window, Paint, Memory };
    Kind kind = Kind::Memory;
    HWND hwnd = nullptr;
    GdiObject* bitmap = nullptr;   // memory DCs: the selected bitmap
    SurfacePtr defaultBitmap;      // memory DCs start with a 1x1 bitmap, as on Windows
    RegionPtr baseClip;            // device coordinates: client area, update region, or bitmap bounds
    DCState state;
    std::vector<DCState> saved;
    // Window DCs: the window's surface and where the DC's origin lies on it, asked for at each
    // drawing (the window may have been resized or destroyed since); null when the window is gone.
    std::function<_cairo_surface*(CPoint* origin)> windowTarget;
    _cairo* cr = nullptr;          // cached drawing context on the current target
    _cairo_surface* crTarget = nullptr;

    ~DeviceContext();
    // The surface drawn into and where the DC's device origin lies on it; null when there is none.
    _cairo_surface* Target(CPoint* origin);
    // A drawing context set up with the DC's clip and the device origin; cairo_restore when done.
    _cairo* Begin();
    void End();
    CPoint ToDevice(int x, int y) const {
        return CPoint(x - state.windowOrg.x + state.viewportOrg.x, y - state.windowOrg.y + state.viewportOrg.y);
    }
    CRect ToDevice(const RECT& r) const {
        CPoint a = ToDevice(r.left, r.top);
        return CRect(a.x, a.y, a.x + (r.right - r.left), a.y + (r.bottom - r.top));
    }
    // The effective clip, device coordinates (new region, caller destroys).
    _cairo_region* EffectiveClip() const;
};

DeviceContext* DCOf(HDC dc);
// A DC drawing on a window: bounds are the window's (Kind::Window) or client area's size, clipped to
// paintRegion when given; target finds the pixels. The window layer makes these for GetDC and
// BeginPaint.
HDC CreateWindowDC(HWND hwnd, DeviceContext::Kind kind, const CSize& bounds, HFONT font, _cairo_region* paintRegion,
                   std::function<_cairo_surface*(CPoint* origin)> target);
// Screen metrics (GetSystemMetrics' indexes) as the window layer reports them; 0 until it is there.
using SystemMetricsSource = int (*)(int index);
void SetSystemMetricsSource(SystemMetricsSource source);
int SystemMetric(int index);
BOOL FillColor(HDC dc, const RECT* rect, COLORREF color);
// The rectangle as a fine checker in one fill: its top left pixel and every pixel an even number of
// steps from it get `on`, the others `off` (CLR_NONE: left as they are).
BOOL FillChecker(HDC dc, const RECT* rect, COLORREF on, COLORREF off);
// DIB section pixels to the bitmap's surface and back.
void DibToSurface(GdiObject* bitmap);
void SurfaceToDib(GdiObject* bitmap);
void ForgetTempDC(HDC dc);

}  // namespace qv
