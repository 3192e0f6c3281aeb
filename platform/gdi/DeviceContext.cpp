// Device contexts: where drawing goes (a window's surface, its client area or update region, or a
// bitmap selected into a memory DC), with the selected objects, colours, modes, origins and clip.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cairo.h>

namespace qv {

// Only the cached cairo context is destroyed here. The surfaces it drew on belong to the selected
// bitmap, the default surface or the window target.
DeviceContext::~DeviceContext() {
    if (cr) cairo_destroy(cr);
}

// An HDC is this DeviceContext pointer, reinterpreted. A null HDC gives null, and every entry
// point below checks for that.
DeviceContext* DCOf(HDC dc) { return reinterpret_cast<DeviceContext*>(dc); }

// Picks the surface that drawing lands on and sets origin to where the DC's (0,0) lies on it. A
// memory DC uses the selected bitmap's surface, or else its 1x1 default surface, with origin
// (0,0). A window DC asks its windowTarget callback, which may move the origin. Without a callback
// the result is null.
_cairo_surface* DeviceContext::Target(CPoint* origin) {
    *origin = CPoint(0, 0);
    if (kind == Kind::Memory) {
        if (bitmap && bitmap->surface) {
            // The caller may have written to a DIB section's bits since the last drawing.
            if (bitmap->dib) DibToSurface(bitmap);
            return bitmap->surface.get();
        }
        return defaultBitmap.get();
    }
    return windowTarget ? windowTarget(origin) : nullptr;
}

// Returns a new region in device units, which the caller must destroy. A window DC starts from
// baseClip, or from an empty region if there is none. A memory DC instead starts from its whole
// bitmap, e.g. {0,0,100,50} for a 100x50 bitmap. Either way the user clip then narrows the region.
cairo_region_t* DeviceContext::EffectiveClip() const {
    cairo_region_t* r = baseClip ? cairo_region_copy(baseClip.get()) : cairo_region_create();
    if (kind == Kind::Memory) {
        cairo_surface_t* s = (bitmap && bitmap->surface) ? bitmap->surface.get() : defaultBitmap.get();
        cairo_rectangle_int_t b{0, 0, s ? cairo_image_surface_get_width(s) : 0, s ? cairo_image_surface_get_height(s) : 0};
        cairo_region_destroy(r);
        r = cairo_region_create_rectangle(&b);
    }
    if (state.userClip) cairo_region_intersect(r, state.userClip.get());
    return r;
}

// The cairo context is kept between calls and rebuilt only when the target surface changes, e.g.
// after another bitmap is selected. Each Begin saves the context, translates by the origin and
// clips, so End must follow it to undo these steps. A null result means there is nothing to draw
// on.
_cairo* DeviceContext::Begin() {
    CPoint origin;
    cairo_surface_t* target = Target(&origin);
    if (!target) return nullptr;
    if (!cr || crTarget != target) {
        if (cr) cairo_destroy(cr);
        cr = cairo_create(target);
        crTarget = target;
    }
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_region_t* clip = EffectiveClip();
    int n = cairo_region_num_rectangles(clip);
    // Every rectangle goes into one path and cairo_clip runs once, so the clip is their union. An
    // empty region adds no rectangles, and the empty path clips everything out.
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_region_destroy(clip);
    cairo_clip(cr);
    // Antialiasing is off so edges fall on whole pixels.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

// Undoes Begin's save, then flushes so the surface's pixels can be read directly. For a DIB
// section it copies the drawing back into the caller-visible bits. Without a context it does
// nothing.
void DeviceContext::End() {
    if (cr) {
        cairo_restore(cr);
        cairo_surface_flush(crTarget);
        if (kind == Kind::Memory && bitmap && bitmap->dib) SurfaceToDib(bitmap);
    }
}

void SurfaceDeleter::operator()(_cairo_surface* s) const { cairo_surface_destroy(s); }
void RegionDeleter::operator()(_cairo_region* r) const { cairo_region_destroy(r); }

namespace {

SystemMetricsSource& MetricsSource() {
    // A function-local static is set up on first use, whatever order the files are initialised in.
    static SystemMetricsSource source = nullptr;
    return source;
}

}  // namespace

void SetSystemMetricsSource(SystemMetricsSource source) { MetricsSource() = source; }
// Gives 0 for every index until a source is set.
int SystemMetric(int index) { return MetricsSource() ? MetricsSource()(index) : 0; }

// The base clip is the window size intersected with the paint region. For example, a 200x100
// window with paint region {150,80,100,50} leaves {150,80,50,20}. The DC starts with the stock
// black pen, white brush and the given font, or the system font. The caller frees it with
// DeleteDC.
HDC CreateWindowDC(HWND hwnd, DeviceContext::Kind kind, const CSize& size, HFONT font, _cairo_region* paintRegion,
                   std::function<_cairo_surface*(CPoint* origin)> target) {
    auto* dc = new DeviceContext;
    dc->kind = kind;
    dc->hwnd = hwnd;
    dc->windowTarget = std::move(target);
    cairo_rectangle_int_t bounds{0, 0, size.cx, size.cy};
    dc->baseClip.reset(cairo_region_create_rectangle(&bounds));
    if (paintRegion) cairo_region_intersect(dc->baseClip.get(), paintRegion);
    dc->state.pen = ObjectOf(GetStockObject(BLACK_PEN));
    dc->state.brush = ObjectOf(GetStockObject(WHITE_BRUSH));
    dc->state.font = ObjectOf(font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    return reinterpret_cast<HDC>(dc);
}

}  // namespace qv

using qv::DCOf;
using qv::DeviceContext;
using qv::GdiObject;
using qv::ObjectOf;

// The HDC argument is not used. Until a bitmap is selected, drawing goes to a 1x1 RGB24 surface.
HDC CreateCompatibleDC(HDC) {
    auto* dc = new DeviceContext;
    dc->kind = DeviceContext::Kind::Memory;
    dc->defaultBitmap.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    dc->state.pen = ObjectOf(GetStockObject(BLACK_PEN));
    dc->state.brush = ObjectOf(GetStockObject(WHITE_BRUSH));
    dc->state.font = ObjectOf(GetStockObject(SYSTEM_FONT));
    return reinterpret_cast<HDC>(dc);
}

// Drops one selection count from each non-stock object held by the current state, the selected
// bitmap and every saved state. This matches the counts taken by SelectObject and SaveDC.
BOOL DeleteDC(HDC h) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    qv::ForgetTempDC(h);
    for (GdiObject* o : {dc->state.pen, dc->state.brush, dc->state.font, dc->bitmap})
        if (o && !o->stock) qv::ReleaseSelection(o);
    for (auto& s : dc->saved)
        for (GdiObject* o : {s.pen, s.brush, s.font})
            if (o && !o->stock) qv::ReleaseSelection(o);
    delete dc;
    return TRUE;
}

namespace {

// Stock objects are never counted. selected grows by one for each state that holds the object.
void Retain(GdiObject* o) {
    if (o && !o->stock) ++o->selected;
}

// Object pointers are shared, while the clip region is copied so each saved state owns its own.
qv::DCState CopyState(const qv::DCState& s) {
    qv::DCState c;
    c.pen = s.pen;
    c.brush = s.brush;
    c.font = s.font;
    c.textColor = s.textColor;
    c.bkColor = s.bkColor;
    c.bkMode = s.bkMode;
    c.textAlign = s.textAlign;
    c.stretchMode = s.stretchMode;
    c.rop2 = s.rop2;
    c.windowOrg = s.windowOrg;
    c.viewportOrg = s.viewportOrg;
    c.position = s.position;
    if (s.userClip) c.userClip.reset(cairo_region_copy(s.userClip.get()));
    return c;
}

}  // namespace

// Returns the depth after the push, 1 for the first save, or 0 for a null DC. The saved copy also
// holds the pen, brush and font, so each gets one more count. The bitmap is not part of the state
// and is never saved or restored.
int SaveDC(HDC h) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return 0;
    dc->saved.push_back(CopyState(dc->state));
    Retain(dc->state.pen);
    Retain(dc->state.brush);
    Retain(dc->state.font);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int saved) {
    DeviceContext* dc = DCOf(h);
    if (!dc || dc->saved.empty()) return FALSE;
    // A positive value names the state that SaveDC numbered so. A negative one counts back from
    // the last save. With three saves, -1 gives index 2 (one pop) and 1 gives index 0 (three
    // pops). Values of 0 or beyond the depth give FALSE with nothing changed.
    size_t index = saved < 0 ? dc->saved.size() + saved : static_cast<size_t>(saved - 1);
    if (index >= dc->saved.size()) return FALSE;
    while (dc->saved.size() > index) {
        // The state being replaced gives up its counts. The restored state keeps the counts SaveDC
        // took for it.
        for (GdiObject* o : {dc->state.pen, dc->state.brush, dc->state.font})
            if (o && !o->stock) qv::ReleaseSelection(o);
        dc->state = std::move(dc->saved.back());
        dc->saved.pop_back();
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    DeviceContext* dc = DCOf(h);
    GdiObject* o = ObjectOf(object);
    if (!dc || !o) return nullptr;
    GdiObject** slot = nullptr;
    // Pens, brushes and fonts go to their slot in the state, and bitmaps only into memory DCs. A
    // region becomes the clip, and its region type comes back cast to a handle.
    switch (o->kind) {
    case GdiObject::Kind::Pen: slot = &dc->state.pen; break;
    case GdiObject::Kind::Brush: slot = &dc->state.brush; break;
    case GdiObject::Kind::Font: slot = &dc->state.font; break;
    case GdiObject::Kind::Bitmap:
        if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
        slot = &dc->bitmap;
        break;
    case GdiObject::Kind::Region:
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(h, reinterpret_cast<HRGN>(object))));
    }
    GdiObject* old = *slot;
    // The new object is counted before the old one is released, so selecting the object already
    // selected never drops its count to zero in between.
    Retain(o);
    *slot = o;
    HGDIOBJ result = old ? qv::HandleOf(old) : nullptr;
    // The first bitmap put into a memory DC has no predecessor, so one shared 1x1 bitmap, made on
    // first need, is returned. Selecting that handle back draws onto it, not onto the DC's own
    // default surface.
    if (o->kind == GdiObject::Kind::Bitmap && !old) {
        // The 1x1 bitmap a memory DC starts with; it comes back as a handle the caller may reselect.
        static HBITMAP defaultBitmap = CreateBitmap(1, 1, 1, 32, nullptr);
        result = defaultBitmap;
    }
    if (old && !old->stock) {
        // The handle handed back stays valid until the caller is done with it, even if deleted.
        qv::ReleaseSelection(old);
    }
    if (o->kind == GdiObject::Kind::Bitmap && result && ObjectOf(result) == o) return result;
    return result;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    // A memory DC with no selected bitmap gives null here, not the default surface.
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
    }
}

// Fixed answers: 96 dpi, 32 bits, one plane. Screen size comes from the metrics source and is 0
// before one is set. Other indices give 0.
int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES: return qv::SystemMetric(SM_CXSCREEN);
    case VERTRES: return qv::SystemMetric(SM_CYSCREEN);
    default: return 0;
    }
}

// The setter returns the previous value and the getter the current one. Both return the fallback
// for a null DC. The values live in the state, so SaveDC and RestoreDC carry them.
#define QV_DC_ACCESSOR(SetName, GetName, Type, field, fallback)   \
    Type SetName(HDC h, Type value) {                             \
        DeviceContext* dc = DCOf(h);                              \
        if (!dc) return fallback;                                 \
        Type old = dc->state.field;                               \
        dc->state.field = value;                                  \
        return old;                                               \
    }                                                             \
    Type GetName(HDC h) {                                         \
        DeviceContext* dc = DCOf(h);                              \
        return dc ? dc->state.field : fallback;                   \
    }

QV_DC_ACCESSOR(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
QV_DC_ACCESSOR(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
QV_DC_ACCESSOR(SetBkMode, GetBkMode, int, bkMode, 0)
QV_DC_ACCESSOR(SetTextAlign, GetTextAlign, UINT, textAlign, 0)
QV_DC_ACCESSOR(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0)
QV_DC_ACCESSOR(SetROP2, GetROP2, int, rop2, 0)
#undef QV_DC_ACCESSOR

namespace {

// old receives the previous origin before it is overwritten, and the call always succeeds.
BOOL SetOrg(CPoint& org, int x, int y, POINT* old) {
    if (old) *old = org;
    org = CPoint(x, y);
    return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old) {
    DeviceContext* dc = DCOf(h);
    return dc ? SetOrg(dc->state.windowOrg, x, y, old) : FALSE;
}
BOOL GetWindowOrgEx(HDC h, POINT* org) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !org) return FALSE;
    *org = dc->state.windowOrg;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, POINT* old) {
    DeviceContext* dc = DCOf(h);
    return dc ? SetOrg(dc->state.windowOrg, dc->state.windowOrg.x + dx, dc->state.windowOrg.y + dy, old) : FALSE;
}
BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old) {
    DeviceContext* dc = DCOf(h);
    return dc ? SetOrg(dc->state.viewportOrg, x, y, old) : FALSE;
}
BOOL GetViewportOrgEx(HDC h, POINT* org) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !org) return FALSE;
    *org = dc->state.viewportOrg;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* old) {
    DeviceContext* dc = DCOf(h);
    return dc ? SetOrg(dc->state.viewportOrg, dc->state.viewportOrg.x + dx, dc->state.viewportOrg.y + dy, old) : FALSE;
}

// Only a shift, no scaling: logical = device + windowOrg - viewportOrg. With windowOrg (10,0) and
// viewportOrg (0,5), device (0,0) becomes (10,-5). Null points with any count still give TRUE.
BOOL DPtoLP(HDC h, POINT* points, int count) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    for (int i = 0; points && i < count; ++i) {
        points[i].x += dc->state.windowOrg.x - dc->state.viewportOrg.x;
        points[i].y += dc->state.windowOrg.y - dc->state.viewportOrg.y;
    }
    return TRUE;
}
BOOL LPtoDP(HDC h, POINT* points, int count) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    for (int i = 0; points && i < count; ++i) points[i] = dc->ToDevice(points[i].x, points[i].y);
    return TRUE;
}

namespace {

// NULLREGION when empty, SIMPLEREGION for one rectangle, COMPLEXREGION otherwise.
int ClipType(DeviceContext* dc) {
    cairo_region_t* r = dc->EffectiveClip();
    int t = cairo_region_is_empty(r) ? NULLREGION : cairo_region_num_rectangles(r) == 1 ? SIMPLEREGION : COMPLEXREGION;
    cairo_region_destroy(r);
    return t;
}

}  // namespace

// The region is in device units, as GDI takes it.
int SelectClipRgn(HDC h, HRGN region) { return ExtSelectClipRgn(h, region, RGN_COPY); }

int ExtSelectClipRgn(HDC h, HRGN region, int mode) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return ERROR;
    GdiObject* o = ObjectOf(region);
    // A null or regionless handle removes the user clip with RGN_COPY and is an ERROR in any other
    // mode.
    if (!o || !o->region) {
        if (mode != RGN_COPY) return ERROR;
        dc->state.userClip.reset();
        return ClipType(dc);
    }
    // With no user clip, the combination starts from the full drawable area. So RGN_AND on a fresh
    // DC gives the region within that area.
    cairo_region_t* current = dc->state.userClip ? cairo_region_copy(dc->state.userClip.get()) : dc->EffectiveClip();
    cairo_region_t* r = cairo_region_copy(o->region.get());
    switch (mode) {
    case RGN_AND: cairo_region_intersect(current, r); break;
    case RGN_OR: cairo_region_union(current, r); break;
    case RGN_XOR: cairo_region_xor(current, r); break;
    case RGN_DIFF: cairo_region_subtract(current, r); break;
    // Unknown modes act as RGN_COPY. The caller's region is always copied and never taken over.
    default: cairo_region_destroy(current); current = cairo_region_copy(r); break;
    }
    cairo_region_destroy(r);
    dc->state.userClip.reset(current);
    return ClipType(dc);
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return ERROR;
    CRect d = dc->ToDevice(RECT{left, top, right, bottom});
    // Logical coordinates become device ones first. An inverted rectangle, e.g. left 50 and right
    // 40, gets width 0, so intersecting with it clips everything.
    cairo_rectangle_int_t r{d.left, d.top, std::max(0, d.Width()), std::max(0, d.Height())};
    cairo_region_t* current = dc->state.userClip ? cairo_region_copy(dc->state.userClip.get()) : dc->EffectiveClip();
    cairo_region_intersect_rectangle(current, &r);
    dc->state.userClip.reset(current);
    return ClipType(dc);
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return ERROR;
    CRect d = dc->ToDevice(RECT{left, top, right, bottom});
    // An inverted rectangle becomes empty here, so nothing is excluded.
    cairo_rectangle_int_t r{d.left, d.top, std::max(0, d.Width()), std::max(0, d.Height())};
    cairo_region_t* current = dc->state.userClip ? cairo_region_copy(dc->state.userClip.get()) : dc->EffectiveClip();
    cairo_region_subtract_rectangle(current, &r);
    dc->state.userClip.reset(current);
    return ClipType(dc);
}

// The clip box in logical units.
int GetClipBox(HDC h, RECT* rect) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !rect) return ERROR;
    cairo_region_t* r = dc->EffectiveClip();
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r, &e);
    int type = cairo_region_is_empty(r) ? NULLREGION : cairo_region_num_rectangles(r) == 1 ? SIMPLEREGION : COMPLEXREGION;
    cairo_region_destroy(r);
    // The same shift DPtoLP uses. Extents {0,0,100,50} with windowOrg (20,0) give {20,0,120,50}.
    int dx = dc->state.windowOrg.x - dc->state.viewportOrg.x;
    int dy = dc->state.windowOrg.y - dc->state.viewportOrg.y;
    *rect = RECT{e.x + dx, e.y + dy, e.x + e.width + dx, e.y + e.height + dy};
    return type;
}

BOOL PtVisible(HDC h, int x, int y) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    // The logical point is shifted to device units and tested against the effective clip.
    CPoint p = dc->ToDevice(x, y);
    cairo_region_t* r = dc->EffectiveClip();
    BOOL in = cairo_region_contains_point(r, p.x, p.y);
    cairo_region_destroy(r);
    return in;
}

BOOL RectVisible(HDC h, const RECT* rect) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !rect) return FALSE;
    CRect d = dc->ToDevice(*rect);
    cairo_rectangle_int_t rr{d.left, d.top, d.Width(), d.Height()};
    cairo_region_t* r = dc->EffectiveClip();
    // Any overlap counts as visible, even a partial one.
    BOOL in = cairo_region_contains_rectangle(r, &rr) != CAIRO_REGION_OVERLAP_OUT;
    cairo_region_destroy(r);
    return in;
}
