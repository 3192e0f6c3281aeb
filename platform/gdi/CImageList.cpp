/*
 * Implements image lists as records of fixed-size premultiplied ARGB images, registered in a
 * process-wide set so every entry point can reject unknown handles. Bitmaps and icons come in as
 * pixel arrays and are cut into cx x cy cells. Each cell has its mask applied and is reduced to
 * what the list's colour depth keeps. Drawing copies one image, applies the mask or blend style
 * and composites it through cairo onto the DC's surface. CImageList registers itself per handle so
 * FromHandle returns it.
 */
#include "platform/gdi/CImageList.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/ImageLoad.h"
#include "platform/gdi/ArgbBuffer.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

// Images are stored as rows of cx x cy pixels, and flags holds the ILC_ depth and mask bits given
// at creation.
struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int grow = 4;
    // The background drawn behind an image when DrawEx is given CLR_DEFAULT; CLR_NONE means no
    // background.
    COLORREF bk = CLR_NONE;
    std::vector<std::vector<std::uint32_t>> images;   // premultiplied ARGB, cx x cy each
};

namespace {

// Kept for the life of the process (never destroyed), so image list objects that go at exit find it.
std::unordered_set<HIMAGELIST>& Lists() {
    static auto* lists = new std::unordered_set<HIMAGELIST>;
    return *lists;
}

// Null both for a null handle and for a pointer not in Lists(), such as a destroyed list.
HIMAGELIST Valid(HIMAGELIST l) { return l && Lists().count(l) ? l : nullptr; }

// Drops the low bit, ILC_MASK, leaving the ILC_COLOR depth value.
UINT Depth(const _IMAGELIST* l) { return l->flags & 0xFE; }

// Reads a bitmap's pixels as opaque ARGB; false for anything that is not a bitmap.
bool BitmapPixels(HBITMAP h, int* w, int* ht, std::vector<std::uint32_t>* px) {
    qv::GdiObject* o = qv::ObjectOf(h);
    if (!o || o->kind != qv::GdiObject::Kind::Bitmap || !o->surface) return false;
    cairo_surface_t* s = o->surface.get();
    // Pending drawing is flushed so the data read is current.
    cairo_surface_flush(s);
    *w = cairo_image_surface_get_width(s);
    *ht = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    bool rgb24 = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    px->resize(static_cast<size_t>(*w) * *ht);
    for (int y = 0; y < *ht; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        // RGB24 surfaces leave the top byte unused, so it is forced to 0xFF.
        for (int x = 0; x < *w; ++x) (*px)[static_cast<size_t>(y) * *w + x] = rgb24 ? (row[x] | 0xFF000000u) : row[x];
    }
    return true;
}

COLORREF ToColorRef(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// Brings one image to what the list's colour depth and mask keep.
void Reduce(const _IMAGELIST* l, std::vector<std::uint32_t>& img) {
    bool keepsAlpha = Depth(l) == ILC_COLOR32;
    for (auto& p : img) {
        std::uint32_t a = p >> 24;
        if (!keepsAlpha) {
            if (a < 128 && (l->flags & ILC_MASK)) { p = 0; continue; }
            std::uint32_t u = qv::UnpremultiplyArgb(p);
            p = u | 0xFF000000u;
            if (!(l->flags & ILC_MASK) && a < 128) p = 0xFF000000u;
        }
        if (Depth(l) == ILC_COLOR16 || Depth(l) == ILC_COLOR8 || Depth(l) == ILC_COLOR4) {
            std::uint32_t alpha = p & 0xFF000000u;
            if (!alpha) continue;
            std::uint32_t r = (p >> 16) & 0xF8, g = (p >> 8) & 0xF8, b = p & 0xF8;
            r |= r >> 5; g |= g >> 5; b |= b >> 5;
            p = alpha | (r << 16) | (g << 8) | b;
        }
    }
}

// Cuts a strip of pictures cx wide into images, the mask giving what is transparent.
int AddStrip(HIMAGELIST l, int index, const std::vector<std::uint32_t>& px, int w, int h,
             const std::vector<std::uint32_t>* maskPx, COLORREF maskColour) {
    if (w <= 0 || h <= 0) return -1;
    int count = std::max(1, w / l->cx);
    // Returns where the first image lands: the old count when appending, or index when replacing,
    // in which case index must already be in range.
    int first = index < 0 ? static_cast<int>(l->images.size()) : index;
    for (int k = 0; k < count; ++k) {
        std::vector<std::uint32_t> img(static_cast<size_t>(l->cx) * l->cy, 0);
        for (int y = 0; y < l->cy && y < h; ++y)
            for (int x = 0; x < l->cx && k * l->cx + x < w; ++x) {
                size_t s = static_cast<size_t>(y) * w + k * l->cx + x;
                std::uint32_t p = px[s];
                bool transparent = false;
                if (l->flags & ILC_MASK) {
                    if (maskPx) transparent = ((*maskPx)[s] & 0xFFFFFF) == 0xFFFFFF;
                    else if (maskColour != CLR_NONE) transparent = ToColorRef(p) == maskColour;
                }
                img[static_cast<size_t>(y) * l->cx + x] = transparent ? 0 : p;
            }
        Reduce(l, img);
        if (index >= 0 && k == 0) l->images[static_cast<size_t>(index)] = std::move(img);
        else l->images.push_back(std::move(img));
        // Replacing takes only the first cell of the strip.
        if (index >= 0) break;
    }
    return first;
}

}  // namespace

namespace qv {

// Points at the image's cx x cy premultiplied pixels. The pointer goes stale when that image is
// replaced or removed, or when the list is destroyed.
const std::uint32_t* ImageListPixels(HIMAGELIST list, int index) {
    HIMAGELIST l = Valid(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return nullptr;
    return l->images[static_cast<size_t>(index)].data();
}

}  // namespace qv

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    // Sizes that are not positive or are above 4096 are refused. initial only reserves space and
    // is clamped to 0..1024, while grow is kept at 1 or more.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
    auto* l = new _IMAGELIST;
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    l->grow = std::max(1, grow);
    l->images.reserve(static_cast<size_t>(std::clamp(initial, 0, 1024)));
    Lists().insert(l);
    return l;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    HIMAGELIST l = Valid(list);
    if (!l) return FALSE;
    // Removing the list from the set first makes later calls with this handle fail in Valid.
    Lists().erase(l);
    delete l;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    HIMAGELIST l = Valid(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
    HIMAGELIST l = Valid(list);
    if (!l || count > 100000) return FALSE;
    // Growing appends blank images of cx x cy zeros, which are transparent; shrinking drops the
    // last ones.
    l->images.resize(count, std::vector<std::uint32_t>(static_cast<size_t>(l->cx) * l->cy, 0));
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    HIMAGELIST l = Valid(list);
    if (!l) return FALSE;
    if (cx) *cx = l->cx;
    if (cy) *cy = l->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    HIMAGELIST l = Valid(list);
    int w = 0, h = 0, mw = 0, mh = 0;
    std::vector<std::uint32_t> px, mpx;
    if (!l || !BitmapPixels(image, &w, &h, &px)) return -1;
    // A mask whose size differs from the image is ignored, and the strip is added without one.
    bool hasMask = mask && BitmapPixels(mask, &mw, &mh, &mpx) && mw == w && mh == h;
    return AddStrip(l, -1, px, w, h, hasMask ? &mpx : nullptr, CLR_NONE);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    HIMAGELIST l = Valid(list);
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    if (!l || !BitmapPixels(image, &w, &h, &px)) return -1;
    return AddStrip(l, -1, px, w, h, nullptr, mask);
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
    HIMAGELIST l = Valid(list);
    int w = 0, h = 0, mw = 0, mh = 0;
    std::vector<std::uint32_t> px, mpx;
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()) || !BitmapPixels(image, &w, &h, &px)) return FALSE;
    bool hasMask = mask && BitmapPixels(mask, &mw, &mh, &mpx) && mw == w && mh == h;
    return AddStrip(l, index, px, w, h, hasMask ? &mpx : nullptr, CLR_NONE) >= 0;
}

// A negative index appends; the icon is scaled to cx x cy.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    HIMAGELIST l = Valid(list);
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    if (!l || index >= static_cast<int>(l->images.size()) || !qv::GetIconPixels(icon, &w, &h, &px)) return -1;
    std::vector<std::uint32_t> img = qv::ScaleArgb(px.data(), w, h, l->cx, l->cy);
    // An icon carries its own transparency: a list without a mask shows it over black, as Windows does.
    UINT saved = l->flags;
    // ILC_MASK is forced during Reduce so that Reduce does not blacken pixels itself. The loop
    // before it has already made low-alpha pixels opaque black when the list has no mask, and this
    // covers 32-bit lists too.
    l->flags |= ILC_MASK;
    if (!(saved & ILC_MASK))
        for (auto& p : img) if ((p >> 24) < 128) p = 0xFF000000u;
    Reduce(l, img);
    l->flags = saved;
    if (index < 0) {
        l->images.push_back(std::move(img));
        return static_cast<int>(l->images.size()) - 1;
    }
    l->images[static_cast<size_t>(index)] = std::move(img);
    return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    HIMAGELIST l = Valid(list);
    if (!l) return FALSE;
    // A negative index empties the list.
    if (index < 0) {
        l->images.clear();
        return TRUE;
    }
    if (index >= static_cast<int>(l->images.size())) return FALSE;
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

// Returns the previous colour, or CLR_NONE for an unknown list.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    HIMAGELIST l = Valid(list);
    if (!l) return CLR_NONE;
    COLORREF old = l->bk;
    l->bk = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    HIMAGELIST l = Valid(list);
    return l ? l->bk : CLR_NONE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int cx, int cy, COLORREF bk, COLORREF fg,
                      UINT style) {
    HIMAGELIST l = Valid(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    qv::DeviceContext* d = qv::DCOf(dc);
    if (!d) return FALSE;
    // A cx or cy of 0 or less draws the full size, and larger values are cut to the image size.
    int w = cx > 0 ? std::min(cx, l->cx) : l->cx, h = cy > 0 ? std::min(cy, l->cy) : l->cy;
    // Works on a copy so styles never alter the stored image; the cairo surface below wraps this
    // copy's buffer and is destroyed after End.
    std::vector<std::uint32_t> img = l->images[static_cast<size_t>(index)];
    if (bk == CLR_DEFAULT) bk = l->bk;
    // Without ILD_TRANSPARENT the background colour fills what the mask leaves out.
    bool fillBack = !(style & ILD_TRANSPARENT) && bk != CLR_NONE;
    if (style & ILD_MASK) {
        // With ILD_MASK, pixels of at least half alpha draw opaque black and the rest draw opaque
        // white.
        for (auto& p : img) p = (p >> 24) >= 128 ? 0xFF000000u : 0xFFFFFFFFu;
    } else if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        COLORREF tint = fg == CLR_DEFAULT || fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : fg;
        // Blending mixes each channel with the tint scaled by the pixel's alpha, weighted
        // part/256. With ILD_BLEND50, a fully opaque channel of 200 against a tint channel of 0
        // gives (200*128)>>8 = 100, and with ILD_BLEND25 it gives (200*192)>>8 = 150. ILD_BLEND50
        // wins if both are set.
        int part = (style & ILD_BLEND50) ? 128 : 64;
        for (auto& p : img) {
            std::uint32_t a = p >> 24;
            if (!a) continue;
            auto mix = [&](int shift, int c) {
                int v = static_cast<int>((p >> shift) & 0xFF);
                int t = c * static_cast<int>(a) / 255;
                return static_cast<std::uint32_t>((v * (256 - part) + t * part) >> 8);
            };
            p = (a << 24) | (mix(16, GetRValue(tint)) << 16) | (mix(8, GetGValue(tint)) << 8) | mix(0, GetBValue(tint));
        }
    }
    cairo_t* cr = d->Begin();
    if (!cr) return FALSE;
    // Only the position goes through ToDevice; w and h are used unchanged.
    CPoint at = d->ToDevice(x, y);
    // The background is filled first so the image composites over it.
    if (fillBack) {
        cairo_set_source_rgb(cr, GetRValue(bk) / 255.0, GetGValue(bk) / 255.0, GetBValue(bk) / 255.0);
        cairo_rectangle(cr, at.x, at.y, w, h);
        cairo_fill(cr);
    }
    cairo_surface_t* src = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.data()),
                                                               CAIRO_FORMAT_ARGB32, l->cx, l->cy, l->cx * 4);
    cairo_set_source_surface(cr, src, at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, w, h);
    cairo_fill(cr);
    d->End();
    cairo_surface_destroy(src);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
    HIMAGELIST l = Valid(list);
    if (!l || !info || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    *info = IMAGEINFO();
    // Only rcImage is set and the rest is zeroed, so the result is the same for every index.
    info->rcImage = RECT{0, 0, l->cx, l->cy};
    return TRUE;
}

// Only IMAGE_BITMAP loads are served. A cx of 0 or less makes square images of the bitmap's
// height, and any mask colour other than CLR_NONE adds ILC_MASK. The loaded bitmap is deleted once
// its pixels are copied.
HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCTSTR bitmap, int cx, int grow, COLORREF mask, UINT type, UINT flags) {
    if (type != IMAGE_BITMAP) return nullptr;
    HBITMAP bmp = static_cast<HBITMAP>(LoadImage(instance, bitmap, IMAGE_BITMAP, 0, 0, flags));
    if (!bmp) return nullptr;
    BITMAP bm;
    GetObject(bmp, sizeof bm, &bm);
    HIMAGELIST l = ImageList_Create(cx > 0 ? cx : bm.bmHeight, bm.bmHeight,
                                    ILC_COLOR24 | (mask != CLR_NONE ? ILC_MASK : 0), 0, grow);
    if (l) ImageList_AddMasked(l, bmp, mask);
    DeleteObject(bmp);
    return l;
}

// ---- CImageList ----

namespace {

// The wrapper attached to each list, so FromHandle gives the caller's own object back.
std::map<HIMAGELIST, CImageList*>& Wrappers() {
    static auto* wrappers = new std::map<HIMAGELIST, CImageList*>;
    return *wrappers;
}

}  // namespace

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    return Create(MAKEINTRESOURCE(bitmapId), cx, grow, mask);
}

BOOL CImageList::Create(LPCTSTR bitmapId, int cx, int grow, COLORREF mask) {
    return Attach(ImageList_LoadImage(nullptr, bitmapId, cx, grow, mask, IMAGE_BITMAP, 0));
}

// Destroys any list held before, while a null list returns FALSE and keeps it.
BOOL CImageList::Attach(HIMAGELIST list) {
    if (!list) return FALSE;
    DeleteImageList();
    m_hImageList = list;
    Wrappers()[list] = this;
    return TRUE;
}

// Removes the registration without destroying the list.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST l = m_hImageList;
    if (l) Wrappers().erase(l);
    m_hImageList = nullptr;
    return l;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    return ImageList_Destroy(Detach());
}

CImageList* CImageList::FromHandle(HIMAGELIST list) {
    if (!Valid(list)) return nullptr;
    auto it = Wrappers().find(list);
    if (it != Wrappers().end()) return it->second;
    // A list made without a wrapper gets a lasting one that does not own it (never deleted).
    static auto* temps = new std::map<HIMAGELIST, CImageList*>;
    CImageList*& t = (*temps)[list];
    if (!t) {
        t = new CImageList;
        // Set directly rather than through Attach, so this wrapper is not registered in
        // Wrappers().
        t->m_hImageList = list;
    }
    return t;
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
    return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

// A null dc returns FALSE without drawing.
BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style) {
    return dc && ImageList_Draw(m_hImageList, index, dc->m_hDC, pt.x, pt.y, style);
}

// The unnamed POINT and DWORD arguments are not used.
BOOL CImageList::DrawIndirect(CDC* dc, int index, POINT pt, SIZE size, POINT, UINT style, DWORD, COLORREF bk, COLORREF fg) {
    return dc && ImageList_DrawEx(m_hImageList, index, dc->m_hDC, pt.x, pt.y, size.cx, size.cy, bk, fg, style);
}
