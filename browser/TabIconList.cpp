/*
 * Holds copies of fixed-size icons as COLORREF arrays, with a mask colour per icon, and draws them
 * through TransparentBlt. Add reads the pixels of a bitmap. Draw and DrawSilhouette turn the
 * stored pixels, or a one-colour copy of them, into a temporary 32-bit bitmap in Blit. The mask
 * colour, or a key chosen for the silhouette, is left out of the copy.
 */
#include "browser/TabIconList.h"

#include "platform/gdi/CDC.h"

#include <cstdint>

namespace {

// A colour that no 24-bit picture pixel takes after the silhouette step: the key of the blit.
constexpr COLORREF kSilhouetteKey = RGB(255, 0, 255);

}  // namespace

int TabIconList::Add(HBITMAP bitmap, COLORREF mask) {
    // A list made with the default constructor has a zero size and refuses every bitmap.
    if (!bitmap || m_size.cx <= 0 || m_size.cy <= 0) return -1;
    CDC mem;
    if (!mem.CreateCompatibleDC(nullptr)) return -1;
    HGDIOBJ old = mem.SelectObject(static_cast<HGDIOBJ>(bitmap));
    Icon icon;
    icon.mask = mask;
    icon.pixels.resize(static_cast<size_t>(m_size.cx) * static_cast<size_t>(m_size.cy));
    BITMAP bm{};
    ::GetObject(bitmap, sizeof bm, &bm);
    for (int y = 0; y < m_size.cy; ++y) {
        for (int x = 0; x < m_size.cx; ++x) {
            // Outside a smaller bitmap the icon stays transparent.
            const bool inside = x < bm.bmWidth && y < bm.bmHeight;
            // Each pixel is read with GetPixel from the bitmap selected into a memory DC; pixels
            // beyond the bitmap's own size are given the mask colour.
            icon.pixels[static_cast<size_t>(y * m_size.cx + x)] = inside ? mem.GetPixel(x, y) : mask;
        }
    }
    mem.SelectObject(old);
    m_images.push_back(std::move(icon));
    // Indices follow the order of addition: the first bitmap gets 0.
    return static_cast<int>(m_images.size()) - 1;
}

BOOL TabIconList::Blit(CDC* dc, const std::vector<COLORREF>& pixels, int x, int y, COLORREF mask) const {
    std::vector<uint32_t> bits(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const COLORREF c = pixels[i];
        // Packs each pixel as 0x00RRGGBB; RGB(10, 20, 30) becomes 0x000A141E, which a 32-bit
        // bitmap stores in memory as blue, green, red and an unused byte.
        bits[i] = (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(m_size.cx, m_size.cy, 1, 32, bits.data())) return FALSE;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) return FALSE;
    CBitmap* old = mem.SelectObject(&bitmap);
    // Pixels equal to mask are skipped, so what is under them stays visible.
    const BOOL ok = dc->TransparentBlt(x, y, m_size.cx, m_size.cy, &mem, 0, 0, m_size.cx, m_size.cy, mask);
    mem.SelectObject(old);
    return ok;
}

BOOL TabIconList::Draw(CDC* dc, int index, int x, int y) const {
    if (!dc || index < 0 || index >= GetImageCount()) return FALSE;
    const Icon& icon = m_images[static_cast<size_t>(index)];
    return Blit(dc, icon.pixels, x, y, icon.mask);
}

BOOL TabIconList::DrawSilhouette(CDC* dc, int index, int x, int y, COLORREF color) const {
    if (!dc || index < 0 || index >= GetImageCount()) return FALSE;
    const Icon& icon = m_images[static_cast<size_t>(index)];
    // The key must differ from the silhouette colour, or the shape would vanish with the background.
    const COLORREF key = color == kSilhouetteKey ? RGB(0, 255, 0) : kSilhouetteKey;
    std::vector<COLORREF> shape(icon.pixels.size());
    for (size_t i = 0; i < shape.size(); ++i) shape[i] = icon.pixels[i] == icon.mask ? key : color;
    return Blit(dc, shape, x, y, key);
}
