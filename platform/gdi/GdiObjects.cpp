// GDI objects: pens, brushes, fonts, bitmaps and regions behind their handles; stock objects; the
// classic system colours.
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cairo.h>

#include <cstring>

namespace qv {

GdiObject::GdiObject(Kind k) : kind(k) {}
// Clears the handle of any CGdiObject wrappers bound to this object, so they are not left holding
// a freed pointer.
GdiObject::~GdiObject() {
    if (permanent) permanent->m_hObject = nullptr;
    if (temp) temp->m_hObject = nullptr;
}

// A handle is the object's address: nothing checks that it names a live GdiObject, and a null
// handle gives null, so callers test the kind themselves.
GdiObject* ObjectOf(HGDIOBJ h) { return static_cast<GdiObject*>(h); }

// The other half of DeleteObject's deferral: each DC that lets the object go calls this once. An
// object selected into two DCs and then deleted is freed by the second call. The count never drops
// below zero, and a null object is ignored.
void ReleaseSelection(GdiObject* o) {
    if (!o) return;
    if (o->selected > 0) --o->selected;
    if (o->selected == 0 && o->deletePending) delete o;
}

namespace {

GdiObject* NewObject(GdiObject::Kind k) { return new GdiObject(k); }

GdiObject* Stock(int index);

// lfFaceName is zero-filled by LOGFONT's initializer, so copying the two-unit name into it leaves
// the name terminated.
LOGFONT GuiFont() {
    LOGFONT lf;
    lf.lfHeight = -12;  // 9 points at 96 dpi
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    std::u16string face = u"宋体";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return lf;
}

// Builds the object for one stock index, or returns null for an index it does not know; only what
// it returns is marked stock.
GdiObject* MakeStock(int index) {
    GdiObject* o = nullptr;
    // Both helpers assign the enclosing o, which the shared tail below marks as stock.
    auto brush = [&](COLORREF c, int style) {
        o = NewObject(GdiObject::Kind::Brush);
        o->color = c;
        o->style = style;
    };
    auto pen = [&](COLORREF c, int style) {
        o = NewObject(GdiObject::Kind::Pen);
        o->color = c;
        o->style = style;
    };
    switch (index) {
    case WHITE_BRUSH: brush(RGB(255, 255, 255), BS_SOLID); break;
    case LTGRAY_BRUSH: brush(RGB(192, 192, 192), BS_SOLID); break;
    case GRAY_BRUSH: brush(RGB(128, 128, 128), BS_SOLID); break;
    case DKGRAY_BRUSH: brush(RGB(64, 64, 64), BS_SOLID); break;
    case BLACK_BRUSH: brush(RGB(0, 0, 0), BS_SOLID); break;
    case NULL_BRUSH: brush(0, BS_NULL); break;
    case DC_BRUSH: brush(RGB(255, 255, 255), BS_SOLID); break;
    case WHITE_PEN: pen(RGB(255, 255, 255), PS_SOLID); break;
    case BLACK_PEN: pen(RGB(0, 0, 0), PS_SOLID); break;
    case NULL_PEN: pen(0, PS_NULL); break;
    case DC_PEN: pen(RGB(0, 0, 0), PS_SOLID); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: {
        o = NewObject(GdiObject::Kind::Font);
        o->logFont = GuiFont();
        if (index == SYSTEM_FONT || index == DEVICE_DEFAULT_FONT) {
            // SYSTEM_FONT and DEVICE_DEFAULT_FONT become a bold 黑体 with a positive height, a
            // 16-pixel cell rather than a 12-pixel character height; ANSI_VAR_FONT and
            // DEFAULT_GUI_FONT stay the GUI font.
            o->logFont.lfHeight = 16;
            o->logFont.lfWeight = FW_BOLD;
            std::u16string face = u"黑体";
            // Zero the whole name first so that no unit of the GUI font's name stays behind the
            // new one.
            std::fill(std::begin(o->logFont.lfFaceName), std::end(o->logFont.lfFaceName), u'\0');
            std::copy(face.begin(), face.end(), o->logFont.lfFaceName);
        }
        // GetFontFace may return a FontFace already shared with other font objects of the same
        // key.
        o->face = GetFontFace(o->logFont);
        break;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        o = NewObject(GdiObject::Kind::Font);
        // The fixed fonts keep the GUI font's -12 height and its weight, and change only the face.
        o->logFont = GuiFont();
        std::u16string face = u"Courier New";
        std::fill(std::begin(o->logFont.lfFaceName), std::end(o->logFont.lfFaceName), u'\0');
        std::copy(face.begin(), face.end(), o->logFont.lfFaceName);
        o->face = GetFontFace(o->logFont);
        break;
    }
    default: return nullptr;
    }
    // Stock objects are never freed, because DeleteObject refuses them.
    o->stock = true;
    return o;
}

// Each stock object is made once, on first request, and kept for the life of the program, so every
// call returns the same handle. A slot that MakeStock leaves null is tried again on each call and
// stays null.
GdiObject* Stock(int index) {
    static GdiObject* table[20] = {};
    if (index < 0 || index >= 20) return nullptr;
    if (!table[index]) table[index] = MakeStock(index);
    return table[index];
}

// The classic desktop palette.
const COLORREF kSysColors[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: unused
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

}  // namespace

}  // namespace qv

using qv::GdiObject;
using qv::ObjectOf;

HGDIOBJ GetStockObject(int index) { return qv::HandleOf(qv::Stock(index)); }

HPEN CreatePen(int style, int width, COLORREF color) {
    auto* o = new GdiObject(GdiObject::Kind::Pen);
    o->style = style;
    // Widths below 1, whether zero or negative, are stored as 1; the style is kept unmasked.
    o->width = width < 1 ? 1 : width;
    o->color = color;
    return reinterpret_cast<HPEN>(o);
}
HPEN CreatePenIndirect(const LOGPEN* p) {
    return p ? CreatePen(static_cast<int>(p->lopnStyle), p->lopnWidth.x, p->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* o = new GdiObject(GdiObject::Kind::Brush);
    o->style = BS_SOLID;
    o->color = color;
    return reinterpret_cast<HBRUSH>(o);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    auto* o = new GdiObject(GdiObject::Kind::Brush);
    o->style = BS_HATCHED;
    o->hatch = hatch;
    o->color = color;
    return reinterpret_cast<HBRUSH>(o);
}

// Fails with null unless the handle is a bitmap with a surface.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiObject* b = ObjectOf(bitmap);
    if (!b || b->kind != GdiObject::Kind::Bitmap || !b->surface) return nullptr;
    auto* o = new GdiObject(GdiObject::Kind::Brush);
    o->style = BS_PATTERN;
    // The brush keeps its own copy: the bitmap may be deleted after the brush is made.
    cairo_surface_t* src = b->surface.get();
    int cx = cairo_image_surface_get_width(src), cy = cairo_image_surface_get_height(src);
    // RGB24, the bitmaps' own format, at the bitmap's size; painting onto it copies every pixel.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cx, cy);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    o->patternSurface.reset(copy);
    return reinterpret_cast<HBRUSH>(o);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* b) {
    if (!b) return nullptr;
    // BS_NULL gives the shared stock brush, which DeleteObject will not free; BS_PATTERN and
    // unknown styles fall through to a solid brush of lbColor.
    if (b->lbStyle == BS_NULL) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (b->lbStyle == BS_HATCHED) return CreateHatchBrush(static_cast<int>(b->lbHatch), b->lbColor);
    return CreateSolidBrush(b->lbColor);
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto* o = new GdiObject(GdiObject::Kind::Font);
    o->logFont = *lf;
    // Forces termination: a caller's name that fills all 32 units is cut to 31.
    o->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    o->face = qv::GetFontFace(o->logFont);
    return reinterpret_cast<HFONT>(o);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCTSTR face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Stops at the terminator or after 31 units; a null face leaves the name empty, which FontFace
    // resolves as 宋体.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirect(&lf);
}

// The DC is ignored: every compatible bitmap is 32 bits per pixel.
HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy) { return CreateBitmap(cx, cy, 1, 32, nullptr); }

// Bitmaps are 32-bit without alpha (cairo RGB24), starting black as a fresh Windows bitmap does.
HBITMAP CreateBitmap(int cx, int cy, UINT, UINT bitsPerPixel, const void* bits) {
    // A side that is zero, negative or above 32767 gives null.
    if (cx <= 0 || cy <= 0 || cx > 32767 || cy > 32767) return nullptr;
    auto* o = new GdiObject(GdiObject::Kind::Bitmap);
    o->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, cx, cy));
    o->bitsPerPixel = static_cast<int>(bitsPerPixel);
    // Only 32-bit source bits are copied; other depths leave the bitmap black, while bitsPerPixel
    // still records the depth asked for. Source rows are packed at cx * 4 bytes and cairo rows sit
    // at its stride, which may be wider: at cx = 3 each copy moves 12 bytes. Flushing before
    // writing and marking dirty after keep cairo's view of the pixels in step.
    if (bits && bitsPerPixel == 32) {
        cairo_surface_flush(o->surface.get());
        unsigned char* data = cairo_image_surface_get_data(o->surface.get());
        int stride = cairo_image_surface_get_stride(o->surface.get());
        for (int y = 0; y < cy; ++y)
            std::memcpy(data + y * stride, static_cast<const unsigned char*>(bits) + y * cx * 4, static_cast<size_t>(cx) * 4);
        cairo_surface_mark_dirty(o->surface.get());
    }
    return reinterpret_cast<HBITMAP>(o);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* o = new GdiObject(GdiObject::Kind::Region);
    // A reversed rectangle gets zero width or height and so an empty region: (10, 10, 5, 20) gives
    // width 0.
    cairo_rectangle_int_t r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    o->region.reset(cairo_region_create_rectangle(&r));
    return reinterpret_cast<HRGN>(o);
}
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }

BOOL DeleteObject(HGDIOBJ h) {
    GdiObject* o = ObjectOf(h);
    if (!o || o->stock) return FALSE;
    // While still selected into a DC, the object is only marked, and ReleaseSelection frees it
    // when the last DC lets it go; TRUE is returned all the same.
    if (o->selected > 0) {
        o->deletePending = true;
        return TRUE;
    }
    delete o;
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
    GdiObject* o = ObjectOf(h);
    if (!o) return 0;
    switch (o->kind) {
    case GdiObject::Kind::Pen: return OBJ_PEN;
    case GdiObject::Kind::Brush: return OBJ_BRUSH;
    case GdiObject::Kind::Font: return OBJ_FONT;
    case GdiObject::Kind::Bitmap: return OBJ_BITMAP;
    case GdiObject::Kind::Region: return OBJ_REGION;
    }
    return 0;
}

// Returns the size of the kind's structure even when out is null or too small, so a caller can ask
// for the size first; regions give 0.
int GetObject(HGDIOBJ h, int size, LPVOID out) {
    GdiObject* o = ObjectOf(h);
    if (!o) return 0;
    switch (o->kind) {
    case GdiObject::Kind::Font:
        if (out && size >= static_cast<int>(sizeof(LOGFONT))) *static_cast<LOGFONT*>(out) = o->logFont;
        return sizeof(LOGFONT);
    case GdiObject::Kind::Bitmap:
        if (out && size >= static_cast<int>(sizeof(BITMAP))) {
            BITMAP bm;
            bm.bmWidth = cairo_image_surface_get_width(o->surface.get());
            bm.bmHeight = cairo_image_surface_get_height(o->surface.get());
            // Always 4 bytes a pixel, the surface's own layout, whatever bitsPerPixel says.
            bm.bmWidthBytes = bm.bmWidth * 4;
            bm.bmBitsPixel = static_cast<WORD>(o->bitsPerPixel);
            *static_cast<BITMAP*>(out) = bm;
        }
        return sizeof(BITMAP);
    case GdiObject::Kind::Pen:
        if (out && size >= static_cast<int>(sizeof(LOGPEN))) {
            LOGPEN p;
            p.lopnStyle = static_cast<UINT>(o->style);
            p.lopnWidth.x = o->width;
            p.lopnColor = o->color;
            *static_cast<LOGPEN*>(out) = p;
        }
        return sizeof(LOGPEN);
    case GdiObject::Kind::Brush:
        if (out && size >= static_cast<int>(sizeof(LOGBRUSH))) {
            LOGBRUSH b;
            b.lbStyle = static_cast<UINT>(o->style);
            b.lbColor = o->color;
            b.lbHatch = static_cast<ULONG_PTR>(o->hatch);
            *static_cast<LOGBRUSH*>(out) = b;
        }
        return sizeof(LOGBRUSH);
    default: return 0;
    }
}

// ---- regions ----

static int RegionType(cairo_region_t* r) {
    // A missing or empty region counts as NULLREGION; otherwise the type follows the number of
    // rectangles cairo keeps.
    if (!r || cairo_region_is_empty(r)) return NULLREGION;
    return cairo_region_num_rectangles(r) == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    GdiObject* d = ObjectOf(dest);
    GdiObject* x = ObjectOf(a);
    GdiObject* y = ObjectOf(b);
    if (!d || !x || !x->region) return ERROR;
    // Working on a copy of a lets dest be a or b itself, because both sources are read before
    // dest's region is replaced.
    cairo_region_t* r = cairo_region_copy(x->region.get());
    // RGN_COPY ignores b; any other mode needs b's region, and an unknown mode leaves the copy of
    // a as it is.
    if (mode != RGN_COPY) {
        if (!y || !y->region) {
            cairo_region_destroy(r);
            return ERROR;
        }
        switch (mode) {
        case RGN_AND: cairo_region_intersect(r, y->region.get()); break;
        case RGN_OR: cairo_region_union(r, y->region.get()); break;
        case RGN_XOR: cairo_region_xor(r, y->region.get()); break;
        case RGN_DIFF: cairo_region_subtract(r, y->region.get()); break;
        default: break;
        }
    }
    d->region.reset(r);
    return RegionType(r);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    GdiObject* o = ObjectOf(region);
    if (!o) return FALSE;
    // Reversed sides give an empty region, as in CreateRectRgn.
    cairo_rectangle_int_t r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    o->region.reset(cairo_region_create_rectangle(&r));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    GdiObject* o = ObjectOf(region);
    if (!o || !o->region) return ERROR;
    // Moves the region in place; its type is unchanged and is returned.
    cairo_region_translate(o->region.get(), dx, dy);
    return RegionType(o->region.get());
}

BOOL PtInRegion(HRGN region, int x, int y) {
    GdiObject* o = ObjectOf(region);
    return o && o->region && cairo_region_contains_point(o->region.get(), x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    GdiObject* o = ObjectOf(region);
    if (!o || !o->region || !rect) return FALSE;
    cairo_rectangle_int_t r{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    // TRUE for any overlap, partial or whole; only a rectangle wholly outside gives FALSE.
    return cairo_region_contains_rectangle(o->region.get(), &r) != CAIRO_REGION_OVERLAP_OUT;
}

int GetRgnBox(HRGN region, RECT* rect) {
    GdiObject* o = ObjectOf(region);
    if (!o || !o->region || !rect) return ERROR;
    cairo_rectangle_int_t e;
    cairo_region_get_extents(o->region.get(), &e);
    *rect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    // The box is the region's bounding rectangle, so a complex region's box can cover points
    // outside the region.
    return RegionType(o->region.get());
}

BOOL EqualRgn(HRGN a, HRGN b) {
    GdiObject* x = ObjectOf(a);
    GdiObject* y = ObjectOf(b);
    // Two missing regions are not equal: the result is FALSE unless both exist and hold the same
    // area.
    return x && y && x->region && y->region && cairo_region_equal(x->region.get(), y->region.get());
}

// ---- system colours ----

DWORD GetSysColor(int index) {
    // Out-of-range indexes give 0, which is also black; index 25 returns its table entry.
    if (index < 0 || index >= static_cast<int>(std::size(qv::kSysColors))) return 0;
    return qv::kSysColors[index];
}

HBRUSH GetSysColorBrush(int index) {
    // One brush per colour index, made on first use and marked stock so DeleteObject will not free
    // it; each call for an index returns the same handle.
    static GdiObject* brushes[std::size(qv::kSysColors)] = {};
    if (index < 0 || index >= static_cast<int>(std::size(qv::kSysColors))) return nullptr;
    if (!brushes[index]) {
        brushes[index] = new GdiObject(GdiObject::Kind::Brush);
        brushes[index]->color = qv::kSysColors[index];
        brushes[index]->style = BS_SOLID;
        brushes[index]->stock = true;
    }
    return reinterpret_cast<HBRUSH>(brushes[index]);
}

