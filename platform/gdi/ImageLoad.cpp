/*
 * Icon and cursor handles point at heap records kept in a process-wide set, and every accessor and
 * DestroyIcon checks that set before using a handle, so any other handle is refused. Resources
 * come from two installed callbacks. The locator names a file for a resource. The maker's icons
 * and cursors are cached by type and id and flagged shared, so DestroyIcon leaves them alone. A
 * file icon goes through the signature check, the picture decoder and ScaleArgb before it becomes
 * a record. DrawIconEx reads a record's pixels back, scales them and paints them through cairo
 * onto the device context.
 */
#include "platform/gdi/ImageLoad.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/PixbufCodec.h"
#include "platform/sys/PathResolve.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace qv {

namespace {

// The record behind an icon or cursor handle: width x height ARGB values in rows from the top
// down, with the hot spot left at 0, 0 for plain icons.
struct IconData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    int hotX = 0, hotY = 0;
    bool shared = false;  // a resource of the program: never destroyed
};

// Handles are checked against this set, so a stock icon or a stale handle draws nothing.
std::unordered_set<IconData*>& Icons() {
    // Allocated once and never deleted, so the set stays usable from code that runs during static
    // destruction.
    static auto* icons = new std::unordered_set<IconData*>;
    return *icons;
}

ImageResourceLocator g_locator = nullptr;
ImageResourceMaker g_maker = nullptr;

// The icons and cursors the maker made, by type and id (null: it has none).
std::map<std::pair<UINT, UINT>, HANDLE>& SharedResources() {
    // A null result is cached as well, so the maker is asked only once about an id it has no
    // resource for.
    static auto* made = new std::map<std::pair<UINT, UINT>, HANDLE>;
    return *made;
}

// The first bytes of a file tell its format, as Windows decides it.
std::string Signature(const CString& path) {
    std::ifstream in(ResolvePath(path), std::ios::binary);
    char head[4] = {};
    // A file shorter than four bytes gives an empty string, which IsIconContent rejects because
    // its size is not 4.
    if (!in.read(head, sizeof head)) return {};
    return std::string(head, sizeof head);
}

// Accepts only a zero reserved word followed by type word 1 (little-endian), which is an icon
// directory. Cursor files, type 2, are not accepted.
bool IsIconContent(const std::string& sig) { return sig.size() == 4 && sig[0] == 0 && sig[1] == 0 && sig[2] == 1 && sig[3] == 0; }

bool LoadPixels(const CString& path, int* w, int* h, std::vector<std::uint32_t>* px) {
    ArgbBuffer buffer;
    bool alpha = false;
    // A picture that decodes to an empty buffer also counts as a failure. The alpha flag is not
    // used.
    if (LoadPictureFile(path, &buffer, &alpha) != qv::PictureStatus::Ok || buffer.IsEmpty()) return false;
    *w = buffer.width;
    *h = buffer.height;
    *px = std::move(buffer.pixels);
    return true;
}

}  // namespace

void SetImageResourceLocator(ImageResourceLocator locator) { g_locator = locator; }

CString LocateImageResource(UINT type, LPCTSTR name) { return g_locator && name ? g_locator(type, name) : CString(); }

void SetImageResourceMaker(ImageResourceMaker maker) {
    if (maker == g_maker) return;
    g_maker = maker;
    SharedResources().clear();  // the earlier maker's stay valid; they are only no longer handed out
}

HANDLE MakeImageResource(UINT type, UINT id) {
    if (!g_maker) return nullptr;
    // Bitmaps skip the cache, so each call makes a new one that the caller owns.
    if (type == IMAGE_BITMAP) return g_maker(type, id);
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) return nullptr;
    auto& made = SharedResources();
    const auto key = std::make_pair(type, id);
    if (const auto it = made.find(key); it != made.end()) return it->second;
    HANDLE h = g_maker(type, id);
    // Only a record found in Icons() is marked shared. Any other handle the maker returns is
    // cached unchanged.
    if (h && Icons().count(reinterpret_cast<IconData*>(h))) reinterpret_cast<IconData*>(h)->shared = true;
    made.emplace(key, h);
    return h;
}

std::vector<std::uint32_t> ScaleArgb(const std::uint32_t* pixels, int width, int height, int toWidth, int toHeight) {
    if (width == toWidth && height == toHeight) return std::vector<std::uint32_t>(pixels, pixels + static_cast<size_t>(width) * height);
    std::vector<std::uint32_t> out(static_cast<size_t>(toWidth) * toHeight, 0);
    // When any size is not positive, the zero-filled (fully transparent) buffer is returned
    // without drawing.
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0) return out;
    // Wraps the caller's pixels without copying them. The stride is width * 4 because each pixel
    // is one 32-bit value.
    cairo_surface_t* src = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_surface_t* dst = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.data()),
                                                               CAIRO_FORMAT_ARGB32, toWidth, toHeight, toWidth * 4);
    cairo_t* cr = cairo_create(dst);
    // For example, 32x32 to 16x16 scales each axis by 0.5, so the source painted at the origin
    // covers the destination exactly.
    cairo_scale(cr, static_cast<double>(toWidth) / width, static_cast<double>(toHeight) / height);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels outside the source, so filtering at the borders does not blend
    // in transparent black.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishing flushes the drawing into out before the surface goes away and out is returned.
    cairo_surface_finish(dst);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
    return out;
}

HICON LoadIconFile(const CString& path, int cx, int cy, UINT flags) {
    if (!IsIconContent(Signature(path))) return nullptr;
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    if (!LoadPixels(path, &w, &h, &px)) return nullptr;
    // With LR_DEFAULTSIZE, a zero size means the system icon size. Without it, a zero or negative
    // size keeps the file's size, so a 48x48 file loaded with 0, 0 stays 48x48.
    if (flags & LR_DEFAULTSIZE) {
        if (cx == 0) cx = SystemMetric(SM_CXICON);
        if (cy == 0) cy = SystemMetric(SM_CYICON);
    }
    int tw = cx > 0 ? cx : w, th = cy > 0 ? cy : h;
    std::vector<std::uint32_t> scaled = ScaleArgb(px.data(), w, h, tw, th);
    return CreateIconFromPixels(tw, th, scaled.data());
}

HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    auto* icon = new IconData;
    icon->width = width;
    icon->height = height;
    // Copies width * height values, so the caller keeps ownership of its buffer.
    icon->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    Icons().insert(icon);
    return reinterpret_cast<HICON>(icon);
}

HCURSOR CreateCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* pixels) {
    HICON h = CreateIconFromPixels(width, height, pixels);
    if (!h) return nullptr;
    auto* cursor = reinterpret_cast<IconData*>(h);
    // The hot spot is clamped into the picture: on a 32-wide cursor, hotX 40 becomes 31 and -3
    // becomes 0.
    cursor->hotX = std::clamp(hotX, 0, width - 1);
    cursor->hotY = std::clamp(hotY, 0, height - 1);
    return reinterpret_cast<HCURSOR>(h);
}

bool GetCursorHotSpot(HCURSOR h, int* x, int* y) {
    auto* cursor = reinterpret_cast<IconData*>(h);
    // Membership is checked before any dereference. Tokens such as LoadCursor's resource numbers
    // are not in the set, so they give false.
    if (!h || !Icons().count(cursor)) return false;
    if (x) *x = cursor->hotX;
    if (y) *y = cursor->hotY;
    return true;
}

bool GetIconPixels(HICON h, int* width, int* height, std::vector<std::uint32_t>* pixels) {
    auto* icon = reinterpret_cast<IconData*>(h);
    if (!h || !Icons().count(icon)) return false;
    if (width) *width = icon->width;
    if (height) *height = icon->height;
    if (pixels) *pixels = icon->pixels;
    return true;
}

}  // namespace qv

HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name) {
    // Zero sizes and flags send the request through LoadImage's locator path.
    return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON h, int cx, int cy, UINT, HBRUSH, UINT flags) {
    int w = 0, hgt = 0;
    std::vector<std::uint32_t> px;
    if (!qv::GetIconPixels(h, &w, &hgt, &px)) return FALSE;
    // The same size rules as LoadIconFile.
    if (flags & DI_DEFAULTSIZE) {
        if (cx == 0) cx = qv::SystemMetric(SM_CXICON);
        if (cy == 0) cy = qv::SystemMetric(SM_CYICON);
    }
    int tw = cx > 0 ? cx : w, th = cy > 0 ? cy : hgt;
    std::vector<std::uint32_t> scaled = qv::ScaleArgb(px.data(), w, hgt, tw, th);
    qv::DeviceContext* d = qv::DCOf(dc);
    if (!d) return FALSE;
    cairo_t* cr = d->Begin();
    if (!cr) return FALSE;
    cairo_surface_t* src = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(scaled.data()),
                                                               CAIRO_FORMAT_ARGB32, tw, th, tw * 4);
    // Logical coordinates are converted to device coordinates. The rectangle limits the fill to
    // the icon's tw x th area.
    CPoint at = d->ToDevice(x, y);
    cairo_set_source_surface(cr, src, at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, tw, th);
    cairo_fill(cr);
    d->End();
    // The surface wraps scaled without a copy, so scaled must outlive the fill. It is destroyed
    // only after End.
    cairo_surface_destroy(src);
    return TRUE;
}

// Zero sizes without DI_DEFAULTSIZE draw the icon at its own size.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DestroyIcon(HICON h) {
    auto* icon = reinterpret_cast<qv::IconData*>(h);
    // Returns FALSE for null, unknown or shared handles. The record is erased from the set before
    // it is deleted, so no later lookup finds a freed pointer.
    if (!h || !qv::Icons().count(icon) || icon->shared) return FALSE;
    qv::Icons().erase(icon);
    delete icon;
    return TRUE;
}
