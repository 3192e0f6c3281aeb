// Shapes, lines, fills, blits and gradients, drawn with cairo in GDI's pixel rules: rectangles are
// half-open, a line leaves out its last point, and nothing is antialiased.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using qv::DCOf;
using qv::DeviceContext;
using qv::GdiObject;
using qv::ObjectOf;

namespace {

// COLORREF channels run from 0 to 255; cairo wants 0 to 1.
void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Makes the brush the source; false for a null brush.
bool SetBrush(cairo_t* cr, GdiObject* brush, CPoint brushOrigin = CPoint()) {
    // Returns false for a missing object or BS_NULL, so callers skip the fill and still report
    // success.
    if (!brush || brush->style == static_cast<int>(BS_NULL)) return false;
    // A pattern brush tiles its surface, shifted so the tile's top left sits at brushOrigin. Every
    // other style, and a pattern brush without a surface, paints its solid colour.
    if (brush->style == static_cast<int>(BS_PATTERN) && brush->patternSurface) {
        cairo_pattern_t* p = cairo_pattern_create_for_surface(brush->patternSurface.get());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -brushOrigin.x, -brushOrigin.y);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        // cairo_set_source holds its own reference, so the local one is released here.
        cairo_pattern_destroy(p);
        return true;
    }
    SetColor(cr, brush->color);
    return true;
}

// Fills are half-open, covering pixels l to r - 1 and t to b - 1; an empty or inverted rectangle
// draws nothing.
void FillDeviceRect(cairo_t* cr, int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
}

// A missing pen counts as invisible, as does a PS_NULL style.
bool PenVisible(GdiObject* pen) { return pen && (pen->style & PS_STYLE_MASK) != PS_NULL; }

// Butt caps keep a stroke from reaching past its end points. Dashes apply only to pens one pixel
// wide with a non-solid style, so wider pens stay solid. Dash lengths are device pixels: PS_DASH
// is 6 on, 2 off.
void ApplyPen(cairo_t* cr, GdiObject* pen) {
    SetColor(cr, pen->color);
    cairo_set_line_width(cr, pen->width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    int style = pen->style & PS_STYLE_MASK;
    if (pen->width <= 1 && style != PS_SOLID && style != PS_INSIDEFRAME) {
        static const double dash[] = {6, 2};
        static const double dot[] = {1, 1};
        static const double dashDot[] = {6, 2, 1, 2};
        static const double dashDotDot[] = {6, 2, 1, 2, 1, 2};
        switch (style) {
        case PS_DASH: cairo_set_dash(cr, dash, 2, 0); break;
        case PS_DOT: cairo_set_dash(cr, dot, 2, 0); break;
        case PS_DASHDOT: cairo_set_dash(cr, dashDot, 4, 0); break;
        case PS_DASHDOTDOT: cairo_set_dash(cr, dashDotDot, 6, 0); break;
        default: break;
        }
    }
}

// A line in device units, without its end point.
void DeviceLine(cairo_t* cr, GdiObject* pen, CPoint a, CPoint b) {
    // A pen of width 0 draws one pixel wide.
    int w = std::max(1, pen->width);
    int style = pen->style & PS_STYLE_MASK;
    // Solid or wide horizontal and vertical lines are filled as rectangles so they cover exact
    // pixels; dashed or slanted lines are stroked instead.
    bool solid = style == PS_SOLID || style == PS_INSIDEFRAME || w > 1;
    if (solid && (a.y == b.y || a.x == b.x)) {
        SetColor(cr, pen->color);
        // Thickness is centred on the line: w = 3 gives lo = 1, covering y - 1 to y + 1.
        int lo = w / 2;
        if (a.y == b.y) {
            int x0 = std::min(a.x, b.x + (b.x < a.x ? 1 : 0)), x1 = std::max(a.x + (b.x < a.x ? 1 : 0), b.x);
            // Drawn right to left, the start is kept and the end left out by shifting one to the
            // right: a.x = 10, b.x = 5 covers 6 to 10, while left to right 5 to 10 covers 5 to 9.
            if (b.x < a.x) { x0 = b.x + 1; x1 = a.x + 1; }
            FillDeviceRect(cr, x0, a.y - lo, x1, a.y - lo + w);
        } else {
            int y0 = a.y, y1 = b.y;
            // Vertical lines follow the same rule.
            if (b.y < a.y) { y0 = b.y + 1; y1 = a.y + 1; }
            FillDeviceRect(cr, a.x - lo, y0, a.x - lo + w, y1);
        }
        return;
    }
    ApplyPen(cr, pen);
    // Odd widths are centred on pixel centres so that a one-pixel stroke fills whole pixels.
    double off = (w % 2) ? 0.5 : 0.0;
    cairo_move_to(cr, a.x + off, a.y + off);
    cairo_line_to(cr, b.x + off, b.y + off);
    cairo_stroke(cr);
}

// Ties Begin on a DC to End. End runs only when Begin gave a context, and any early return still
// ends the drawing. Tests false when the handle is no DC or Begin fails.
struct DrawScope {
    DeviceContext* dc;
    cairo_t* cr;
    explicit DrawScope(HDC h) : dc(DCOf(h)), cr(dc ? dc->Begin() : nullptr) {}
    ~DrawScope() {
        if (cr) dc->End();
    }
    explicit operator bool() const { return cr != nullptr; }
};

// A pattern of w x h pixels repeated over the whole plane, its pixel (0, 0) at device x, y; the
// pixels whose bit is set in `on` (row by row) are the colour, the others transparent unless a
// second colour is given. Drawn with it, a dotted or checkered area is one fill, not one per pixel.
void SetDotPattern(cairo_t* cr, int w, int h, unsigned on, double r, double g, double b, const double* offRgb, int x, int y) {
    // Every pixel is written below, so the surface's initial contents do not matter.
    cairo_surface_t* dots = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dots));
    // The stride is counted in 32-bit pixels rather than bytes.
    const int stride = cairo_image_surface_get_stride(dots) / 4;
    auto argb = [](double cr_, double cg, double cb) {
        return 0xFF000000u | (static_cast<std::uint32_t>(std::lround(cr_ * 255)) << 16) |
               (static_cast<std::uint32_t>(std::lround(cg * 255)) << 8) | static_cast<std::uint32_t>(std::lround(cb * 255));
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Bit j * w + i of on: for the 2 x 2 checker 0b1001, bits 0 and 3 set pixels (0, 0)
            // and (1, 1).
            const bool set = (on >> (j * w + i)) & 1u;
            px[j * stride + i] = set ? argb(r, g, b) : offRgb ? argb(offRgb[0], offRgb[1], offRgb[2]) : 0u;
        }
    cairo_surface_mark_dirty(dots);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(dots);
    // The pattern keeps its own reference to the surface.
    cairo_surface_destroy(dots);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Nearest filtering keeps each dot a hard pixel.
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // Pattern space is shifted so pattern pixel (0, 0) falls on device x, y.
    cairo_matrix_init_translate(&m, -x, -y);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// The pixels of a surface region as an ARGB32 copy (for transparent blits and reads).
cairo_surface_t* CopyRegion(cairo_surface_t* src, int x, int y, int cx, int cy) {
    // The surface is at least 1 x 1, even for an empty region. SOURCE copies pixels and their
    // alpha as they are, rather than blending them over the new surface.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, cx), std::max(1, cy));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, src, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

}  // namespace

// The checker is anchored at the rectangle's top left device pixel, so that pixel always gets on.
// With off = CLR_NONE the other pixels are left as they were. An empty rectangle succeeds without
// drawing.
BOOL qv::FillChecker(HDC h, const RECT* rect, COLORREF on, COLORREF off) {
    DrawScope s(h);
    if (!s || !rect) return FALSE;
    CRect d = s.dc->ToDevice(*rect);
    if (d.IsRectEmpty()) return TRUE;
    const double offRgb[3] = {GetRValue(off) / 255.0, GetGValue(off) / 255.0, GetBValue(off) / 255.0};
    SetDotPattern(s.cr, 2, 2, 0b1001u, GetRValue(on) / 255.0, GetGValue(on) / 255.0, GetBValue(on) / 255.0,
                  off == CLR_NONE ? nullptr : offRgb, d.left, d.top);
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    return TRUE;
}

// A plain solid fill with no brush object, half-open like the other fills.
BOOL qv::FillColor(HDC h, const RECT* rect, COLORREF color) {
    DrawScope s(h);
    if (!s || !rect) return FALSE;
    SetColor(s.cr, color);
    CRect d = s.dc->ToDevice(*rect);
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    return TRUE;
}

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    DrawScope s(h);
    if (!s || !rect) return 0;
    // A brush may be given as a system colour index plus one, as window classes give it.
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Values 1 to 31 are read as that index: (HBRUSH)6 fills with GetSysColorBrush(5).
    GdiObject* b = (value > 0 && value <= 31) ? ObjectOf(GetSysColorBrush(static_cast<int>(value - 1))) : ObjectOf(brush);
    // A null brush still reports success.
    if (!SetBrush(s.cr, b)) return 1;
    CRect d = s.dc->ToDevice(*rect);
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    return 1;
}

// Draws a one-pixel border inside the rectangle as four strips that overlap at the corners.
int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    DrawScope s(h);
    if (!s || !rect) return 0;
    if (!SetBrush(s.cr, ObjectOf(brush))) return 1;
    CRect d = s.dc->ToDevice(*rect);
    if (d.IsRectEmpty()) return 1;
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.top + 1);
    FillDeviceRect(s.cr, d.left, d.bottom - 1, d.right, d.bottom);
    FillDeviceRect(s.cr, d.left, d.top, d.left + 1, d.bottom);
    FillDeviceRect(s.cr, d.right - 1, d.top, d.right, d.bottom);
    return 1;
}

// DIFFERENCE with white turns each channel c into 1 - c, so a second call restores the pixels.
BOOL InvertRect(HDC h, const RECT* rect) {
    DrawScope s(h);
    if (!s || !rect) return FALSE;
    CRect d = s.dc->ToDevice(*rect);
    cairo_set_operator(s.cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    return TRUE;
}

BOOL DrawEdge(HDC h, RECT* rect, UINT edge, UINT flags) {
    DrawScope s(h);
    if (!s || !rect) return FALSE;
    CRect d = s.dc->ToDevice(*rect);
    // Each call draws one ring, one pixel wide, on the flagged sides: top and left in the first
    // colour, bottom and right in the second. It then shrinks d on those sides so the next ring
    // lies inside.
    auto line = [&](COLORREF tl, COLORREF br) {
        SetColor(s.cr, tl);
        if (flags & BF_TOP) FillDeviceRect(s.cr, d.left, d.top, d.right, d.top + 1);
        if (flags & BF_LEFT) FillDeviceRect(s.cr, d.left, d.top, d.left + 1, d.bottom);
        SetColor(s.cr, br);
        if (flags & BF_BOTTOM) FillDeviceRect(s.cr, d.left, d.bottom - 1, d.right, d.bottom);
        if (flags & BF_RIGHT) FillDeviceRect(s.cr, d.right - 1, d.top, d.right, d.bottom);
        if (flags & BF_TOP) d.top++;
        if (flags & BF_LEFT) d.left++;
        if (flags & BF_BOTTOM) d.bottom--;
        if (flags & BF_RIGHT) d.right--;
    };
    COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // BF_MONO and BF_FLAT draw a single ring, whatever edge asks for.
    if (flags & BF_MONO) {
        line(RGB(0, 0, 0), RGB(0, 0, 0));
    } else if (flags & BF_FLAT) {
        line(shadow, shadow);
    } else {
        // The outer ring is drawn first and the inner one inside it. Raised edges put the lighter
        // colour top-left; sunken ones reverse the order.
        if (edge & BDR_RAISEDOUTER) line(light, dark);
        else if (edge & BDR_SUNKENOUTER) line(shadow, hilight);
        if (edge & BDR_RAISEDINNER) line(hilight, shadow);
        else if (edge & BDR_SUNKENINNER) line(dark, light);
    }
    // The face fills only what the rings left inside.
    if (flags & BF_MIDDLE) {
        SetColor(s.cr, GetSysColor(COLOR_BTNFACE));
        FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    }
    if (flags & BF_ADJUST) {
        // The original rectangle is converted again because d has been shrunk. Each difference is
        // the total ring width on that side in device pixels, for example 2 with both rings, and
        // it is applied to rect's coordinates unchanged.
        int dl = d.left - s.dc->ToDevice(*rect).left;
        int dt = d.top - s.dc->ToDevice(*rect).top;
        int dr = s.dc->ToDevice(*rect).right - d.right;
        int db = s.dc->ToDevice(*rect).bottom - d.bottom;
        rect->left += dl;
        rect->top += dt;
        rect->right -= dr;
        rect->bottom -= db;
    }
    return TRUE;
}

// Inverted rather than painted, so drawing the same rectangle twice erases it.
BOOL DrawFocusRect(HDC h, const RECT* rect) {
    DrawScope s(h);
    if (!s || !rect) return FALSE;
    CRect d = s.dc->ToDevice(*rect);
    cairo_set_operator(s.cr, CAIRO_OPERATOR_DIFFERENCE);
    // Every second pixel of each side inverted, counted from the top left corner.
    SetDotPattern(s.cr, 2, 1, 0b01u, 1, 1, 1, nullptr, d.left, d.top);
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.top + 1);
    // In a one-pixel-high rectangle the bottom row is the top row; drawing it again would invert
    // those pixels back.
    if (d.bottom - 1 > d.top) FillDeviceRect(s.cr, d.left, d.bottom - 1, d.right, d.bottom);
    SetDotPattern(s.cr, 1, 2, 0b01u, 1, 1, 1, nullptr, d.left, d.top);
    // Side columns start at top + 2 and stop above the bottom row, so no pixel already inverted by
    // the top or bottom row is inverted a second time. With the 1 x 2 pattern anchored at top,
    // rows top + 2, top + 4 and so on are hit.
    FillDeviceRect(s.cr, d.left, d.top + 2, d.left + 1, d.bottom - 1);
    if (d.right - 1 > d.left) FillDeviceRect(s.cr, d.right - 1, d.top + 2, d.right, d.bottom - 1);
    return TRUE;
}

// Border and fill both stay inside the normalized rectangle: with a one-pixel pen, 0, 0, 10, 10
// fills 1 to 8 and draws the border on pixels 0 and 9.
BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    DrawScope s(h);
    if (!s) return FALSE;
    CRect d = s.dc->ToDevice(RECT{left, top, right, bottom});
    d.NormalizeRect();
    GdiObject* pen = s.dc->state.pen;
    if (!PenVisible(pen)) {
        // Without a pen GDI fills one pixel less to the right and below.
        if (SetBrush(s.cr, s.dc->state.brush)) FillDeviceRect(s.cr, d.left, d.top, d.right - 1, d.bottom - 1);
        return TRUE;
    }
    int w = std::max(1, pen->width);
    if (SetBrush(s.cr, s.dc->state.brush)) FillDeviceRect(s.cr, d.left + w, d.top + w, d.right - w, d.bottom - w);
    SetColor(s.cr, pen->color);
    // Solid, inside-frame or wide pens become four filled strips of pen width, overlapping at the
    // corners.
    if ((pen->style & PS_STYLE_MASK) == PS_SOLID || (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME || w > 1) {
        FillDeviceRect(s.cr, d.left, d.top, d.right, d.top + w);
        FillDeviceRect(s.cr, d.left, d.bottom - w, d.right, d.bottom);
        FillDeviceRect(s.cr, d.left, d.top, d.left + w, d.bottom);
        FillDeviceRect(s.cr, d.right - w, d.top, d.right, d.bottom);
    } else {
        ApplyPen(s.cr, pen);
        // Thin styled pens stroke through pixel centres, from left to right - 1 and from top to
        // bottom - 1, so the outline lands on the same pixels as the solid case.
        cairo_rectangle(s.cr, d.left + 0.5, d.top + 0.5, d.Width() - 1, d.Height() - 1);
        cairo_stroke(s.cr);
    }
    return TRUE;
}

namespace {

// Builds a closed path of four quarter-ellipse arcs, clockwise from the top right. Each arc is a
// unit-circle arc under a translate and scale, and save and restore keep that transform from
// reaching the later stroke. Radii are clamped to half the size; a zero or negative radius gives a
// plain rectangle.
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    // Starts a fresh sub-path so no line joins it to an earlier current point.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + w - rx, y + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, -M_PI / 2, 0);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, x + w - rx, y + h - ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, M_PI / 2);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, x + rx, y + h - ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, M_PI / 2, M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, x + rx, y + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, M_PI, 3 * M_PI / 2);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// Curves are drawn with antialiasing turned on.
BOOL Shape(HDC h, int left, int top, int right, int bottom, double rx, double ry) {
    DrawScope s(h);
    if (!s) return FALSE;
    CRect d = s.dc->ToDevice(RECT{left, top, right, bottom});
    d.NormalizeRect();
    cairo_set_antialias(s.cr, CAIRO_ANTIALIAS_DEFAULT);
    GdiObject* pen = s.dc->state.pen;
    // The path is inset by half the pen width so the stroke stays inside the box: a 1-pixel pen
    // insets 0.5, putting the outline on the outermost pixel centres.
    double inset = PenVisible(pen) ? std::max(1, pen->width) / 2.0 : 0;
    RoundedPath(s.cr, d.left + inset, d.top + inset, d.Width() - 2 * inset, d.Height() - 2 * inset, rx, ry);
    // fill_preserve keeps the path for the stroke, and the new_path at the end clears it.
    if (SetBrush(s.cr, s.dc->state.brush)) cairo_fill_preserve(s.cr);
    if (PenVisible(pen)) {
        ApplyPen(s.cr, pen);
        cairo_stroke(s.cr);
    }
    cairo_new_path(s.cr);
    return TRUE;
}

// Fails with no points or fewer than two.
BOOL PolyShape(HDC h, const POINT* points, int count, bool closed) {
    DrawScope s(h);
    if (!s || !points || count < 2) return FALSE;
    GdiObject* pen = s.dc->state.pen;
    // An open two-point shape goes through DeviceLine, which leaves out the end point.
    if (!closed && count == 2 && PenVisible(pen)) {
        DeviceLine(s.cr, pen, s.dc->ToDevice(points[0].x, points[0].y), s.dc->ToDevice(points[1].x, points[1].y));
        return TRUE;
    }
    cairo_set_antialias(s.cr, CAIRO_ANTIALIAS_DEFAULT);
    // Other shapes are one antialiased path, moved half a pixel for odd pen widths so thin strokes
    // fall on pixel centres.
    double off = (PenVisible(pen) && pen->width % 2) ? 0.5 : 0.0;
    for (int i = 0; i < count; ++i) {
        CPoint p = s.dc->ToDevice(points[i].x, points[i].y);
        if (i == 0) cairo_move_to(s.cr, p.x + off, p.y + off);
        else cairo_line_to(s.cr, p.x + off, p.y + off);
    }
    if (closed) {
        cairo_close_path(s.cr);
        // Under even-odd filling, areas a self-crossing polygon wraps twice stay unfilled.
        cairo_set_fill_rule(s.cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (SetBrush(s.cr, s.dc->state.brush)) cairo_fill_preserve(s.cr);
    }
    if (PenVisible(pen)) {
        ApplyPen(s.cr, pen);
        cairo_stroke(s.cr);
    }
    cairo_new_path(s.cr);
    return TRUE;
}

}  // namespace

// GDI's width and height are the corner ellipse's diameters; Shape wants radii.
BOOL RoundRect(HDC h, int left, int top, int right, int bottom, int width, int height) {
    return Shape(h, left, top, right, bottom, width / 2.0, height / 2.0);
}
// Radii of half the box make the corner arcs meet, which gives a full ellipse.
BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
    return Shape(h, left, top, right, bottom, std::abs(right - left) / 2.0, std::abs(bottom - top) / 2.0);
}
BOOL Polygon(HDC h, const POINT* points, int count) { return PolyShape(h, points, count, true); }
// More than two points are drawn segment by segment: each segment leaves out its end point, the
// next segment draws the joint, and the last point stays undrawn. The result is TRUE whatever the
// segments return, and fewer than two non-null points draw nothing.
BOOL Polyline(HDC h, const POINT* points, int count) {
    if (count == 2 || !points) return PolyShape(h, points, count, false);
    for (int i = 0; i + 1 < count; ++i) PolyShape(h, points + i, 2, false);
    return TRUE;
}

// Only records the logical position; nothing is drawn.
BOOL MoveToEx(HDC h, int x, int y, POINT* old) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    dc->state.position = CPoint(x, y);
    return TRUE;
}

// Draws from the current position up to, but not including, x, y. The position then moves there
// even when the pen is invisible.
BOOL LineTo(HDC h, int x, int y) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    POINT pts[2] = {dc->state.position, POINT{x, y}};
    if (PenVisible(dc->state.pen)) PolyShape(h, pts, 2, false);
    dc->state.position = CPoint(x, y);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC h, POINT* p) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !p) return FALSE;
    *p = dc->state.position;
    return TRUE;
}

// Returns the colour asked for, not one read back from the surface.
COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DrawScope s(h);
    if (!s) return CLR_INVALID;
    CPoint p = s.dc->ToDevice(x, y);
    SetColor(s.cr, color);
    FillDeviceRect(s.cr, p.x, p.y, p.x + 1, p.y + 1);
    return color;
}

// Reads the DC's target surface directly, offset by the origin Target reports. Returns CLR_INVALID
// for a point outside the visible region or outside the surface.
COLORREF GetPixel(HDC h, int x, int y) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return CLR_INVALID;
    CPoint origin;
    cairo_surface_t* target = dc->Target(&origin);
    if (!target || !PtVisible(h, x, y)) return CLR_INVALID;
    CPoint p = dc->ToDevice(x, y) + origin;
    if (p.x < 0 || p.y < 0 || p.x >= cairo_image_surface_get_width(target) || p.y >= cairo_image_surface_get_height(target))
        return CLR_INVALID;
    cairo_surface_flush(target);
    const unsigned char* row = cairo_image_surface_get_data(target) + p.y * cairo_image_surface_get_stride(target);
    uint32_t px = reinterpret_cast<const uint32_t*>(row)[p.x];
    int a = (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32) ? static_cast<int>(px >> 24) : 255;
    // ARGB32 pixels are premultiplied, so each channel is divided by alpha: alpha 128 with stored
    // red 64 gives 64 * 255 / 128 = 127. RGB24 counts as opaque, and a fully transparent pixel
    // reads as black.
    auto un = [a](uint32_t c) { return a == 0 ? 0 : static_cast<int>(std::min<uint32_t>(255, c * 255 / a)); };
    return RGB(un((px >> 16) & 0xFF), un((px >> 8) & 0xFF), un(px & 0xFF));
}

// Negative extents are normalized before filling.
BOOL PatBlt(HDC h, int x, int y, int cx, int cy, DWORD rop) {
    DrawScope s(h);
    if (!s) return FALSE;
    CRect d = s.dc->ToDevice(RECT{x, y, x + cx, y + cy});
    d.NormalizeRect();
    switch (rop) {
    case BLACKNESS: cairo_set_source_rgb(s.cr, 0, 0, 0); break;
    case WHITENESS: cairo_set_source_rgb(s.cr, 1, 1, 1); break;
    case DSTINVERT:
        cairo_set_operator(s.cr, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(s.cr, 1, 1, 1);
        break;
    case PATINVERT:
        cairo_set_operator(s.cr, CAIRO_OPERATOR_DIFFERENCE);
        // PATINVERT takes the difference with the brush colour or pattern.
        if (!SetBrush(s.cr, s.dc->state.brush)) return TRUE;
        break;
    // Any other raster operation fills with the brush, as PATCOPY does; a null brush draws nothing
    // and still succeeds.
    default:
        if (!SetBrush(s.cr, s.dc->state.brush)) return TRUE;
        break;
    }
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    return TRUE;
}

namespace {

// Copies (and scales) src into dest. Raster operations other than the plain ones are drawn as a
// copy: the program draws with SRCCOPY.
BOOL Blit(HDC dest, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, DWORD rop,
          COLORREF transparent, bool useTransparent) {
    // Operations that need no source go straight to PatBlt, and the source DC is never looked at.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT)
        return PatBlt(dest, x, y, cx, cy, rop);
    DeviceContext* sdc = DCOf(src);
    // A zero extent on either side fails.
    if (!sdc || cx == 0 || cy == 0 || scx == 0 || scy == 0) return FALSE;
    CPoint sorigin;
    cairo_surface_t* ssurf = sdc->Target(&sorigin);
    if (!ssurf) return FALSE;
    CPoint sp = sdc->ToDevice(sx, sy) + sorigin;
    // The source region is copied out first: it may be the very surface drawn into, and a
    // transparent blit needs its key colour turned into transparency.
    int ax = std::abs(scx), ay = std::abs(scy);
    // A negative source extent reaches left or up from the start: sp.x = 20 with scx = -5 copies x
    // 15 to 19.
    int left = scx < 0 ? sp.x + scx : sp.x;
    int top = scy < 0 ? sp.y + scy : sp.y;
    cairo_surface_t* copy = CopyRegion(ssurf, left, top, ax, ay);
    bool sourceIsRgb = cairo_image_surface_get_format(ssurf) == CAIRO_FORMAT_RGB24;
    // RGB24 pixels have an unused top byte, which is set to 0xFF so the ARGB32 copy is opaque.
    // Only fully opaque pixels matching the key become transparent.
    if (useTransparent || sourceIsRgb) {
        unsigned char* data = cairo_image_surface_get_data(copy);
        int stride = cairo_image_surface_get_stride(copy);
        // The key is built in cairo's 0x00RRGGBB order to compare with each pixel's low 24 bits.
        uint32_t key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
        for (int row = 0; row < ay; ++row) {
            auto* px = reinterpret_cast<uint32_t*>(data + row * stride);
            for (int col = 0; col < ax; ++col) {
                if (sourceIsRgb) px[col] |= 0xFF000000u;
                if (useTransparent && (px[col] & 0xFFFFFF) == key && (px[col] >> 24) == 0xFF) px[col] = 0;
            }
        }
        cairo_surface_mark_dirty(copy);
    }
    DrawScope s(dest);
    if (!s) {
        cairo_surface_destroy(copy);
        return FALSE;
    }
    CPoint dp = s.dc->ToDevice(x, y);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(copy);
    cairo_matrix_t m;
    // Destination pixel (dx, dy) shows source pixel (dx - x) * scx / cx of the copied region.
    cairo_matrix_init_identity(&m);
    double fx = static_cast<double>(scx) / cx, fy = static_cast<double>(scy) / cy;
    // cairo applies these steps last to first: subtract dp.x, multiply by scx / cx, then add ax
    // when mirrored. With cx = 100 and scx = -50, device dp.x + 10 reads 10 * -0.5 + 50 = 45.
    cairo_matrix_translate(&m, scx < 0 ? ax : 0, scy < 0 ? ay : 0);
    cairo_matrix_scale(&m, fx, fy);
    cairo_matrix_translate(&m, -dp.x, -dp.y);
    cairo_pattern_set_matrix(pat, &m);
    bool scaled = std::abs(cx) != ax || std::abs(cy) != ay;
    // HALFTONE stretches are smoothed; every other blit samples the nearest pixel.
    cairo_pattern_set_filter(pat, (scaled && s.dc->state.stretchMode == HALFTONE) ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // A smooth stretch reads past the picture's edge: the edge pixels go on, so edges do not darken.
    if (scaled) cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(s.cr, pat);
    // A transparent blit blends, so its cleared key pixels leave the destination as it was.
    // Otherwise SOURCE replaces destination pixels, alpha included.
    cairo_set_operator(s.cr, useTransparent ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    // A negative destination extent fills leftward or upward from x, y.
    CRect d(dp.x, dp.y, dp.x + cx, dp.y + cy);
    d.NormalizeRect();
    FillDeviceRect(s.cr, d.left, d.top, d.right, d.bottom);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(copy);
    return TRUE;
}

}  // namespace

// Source and destination sizes are equal, so no scaling takes place.
BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
    return Blit(dest, x, y, cx, cy, src, sx, sy, cx, cy, rop, 0, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, DWORD rop) {
    return Blit(dest, x, y, cx, cy, src, sx, sy, scx, scy, rop, 0, false);
}

// Non-positive extents fail here, so this blit never mirrors.
BOOL TransparentBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, UINT transparent) {
    if (cx <= 0 || cy <= 0 || scx <= 0 || scy <= 0) return FALSE;
    return Blit(dest, x, y, cx, cy, src, sx, sy, scx, scy, SRCCOPY, transparent, true);
}

BOOL GradientFill(HDC h, TRIVERTEX* v, ULONG count, void* mesh, ULONG meshCount, ULONG mode) {
    DrawScope s(h);
    if (!s || !v || !mesh) return FALSE;
    // TRIVERTEX channels are 16-bit and only the high byte is used: 0xFF00 gives 255.
    auto rgb = [](const TRIVERTEX& t, double* c) {
        c[0] = (t.Red >> 8) / 255.0;
        c[1] = (t.Green >> 8) / 255.0;
        c[2] = (t.Blue >> 8) / 255.0;
    };
    // Each triangle is painted as its own mesh patch, with its three corners carrying their vertex
    // colours. The mesh pattern is transparent outside the patch, so paint touches only the
    // triangle. An index out of range fails, but earlier triangles stay drawn.
    if (mode == GRADIENT_FILL_TRIANGLE) {
        auto* tri = static_cast<GRADIENT_TRIANGLE*>(mesh);
        cairo_set_antialias(s.cr, CAIRO_ANTIALIAS_DEFAULT);
        for (ULONG i = 0; i < meshCount; ++i) {
            if (tri[i].Vertex1 >= count || tri[i].Vertex2 >= count || tri[i].Vertex3 >= count) return FALSE;
            cairo_pattern_t* p = cairo_pattern_create_mesh();
            cairo_mesh_pattern_begin_patch(p);
            const ULONG idx[3] = {tri[i].Vertex1, tri[i].Vertex2, tri[i].Vertex3};
            for (int k = 0; k < 3; ++k) {
                CPoint d = s.dc->ToDevice(v[idx[k]].x, v[idx[k]].y);
                if (k == 0) cairo_mesh_pattern_move_to(p, d.x, d.y);
                else cairo_mesh_pattern_line_to(p, d.x, d.y);
            }
            for (int k = 0; k < 3; ++k) {
                double c[3];
                rgb(v[idx[k]], c);
                cairo_mesh_pattern_set_corner_color_rgb(p, static_cast<unsigned>(k), c[0], c[1], c[2]);
            }
            cairo_mesh_pattern_end_patch(p);
            cairo_set_source(s.cr, p);
            cairo_paint(s.cr);
            cairo_pattern_destroy(p);
        }
        return TRUE;
    }
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        // An index out of range fails at once; rectangles already filled stay drawn.
        if (rects[i].UpperLeft >= count || rects[i].LowerRight >= count) return FALSE;
        const TRIVERTEX& a = v[rects[i].UpperLeft];
        const TRIVERTEX& b = v[rects[i].LowerRight];
        // Any mode other than GRADIENT_FILL_RECT_H runs vertically. The stops come from d as
        // given, so a rectangle given right to left runs its colours right to left, while the fill
        // uses the normalized n.
        CRect d = s.dc->ToDevice(RECT{a.x, a.y, b.x, b.y});
        CRect n = d;
        n.NormalizeRect();
        // An empty rectangle is skipped, and the rest still draw.
        if (n.IsRectEmpty()) continue;
        double ca[3], cb[3];
        rgb(a, ca);
        rgb(b, cb);
        // Colours are sampled at pixel centres from the first pixel to the last, as GDI steps them.
        cairo_pattern_t* p = mode == GRADIENT_FILL_RECT_H
                                 ? cairo_pattern_create_linear(d.left + 0.5, 0, d.right - 0.5, 0)
                                 : cairo_pattern_create_linear(0, d.top + 0.5, 0, d.bottom - 0.5);
        // With d.left = 0 and d.right = 10, stops fall at 0.5 and 9.5, so pixel 0 is exactly the
        // first colour and pixel 9 exactly the second.
        cairo_pattern_add_color_stop_rgb(p, 0, ca[0], ca[1], ca[2]);
        cairo_pattern_add_color_stop_rgb(p, 1, cb[0], cb[1], cb[2]);
        cairo_set_source(s.cr, p);
        FillDeviceRect(s.cr, n.left, n.top, n.right, n.bottom);
        cairo_pattern_destroy(p);
    }
    return TRUE;
}
