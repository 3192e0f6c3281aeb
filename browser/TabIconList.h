// The icons of the tab pane: pictures of one size with a mask colour, drawn transparently or as a
// one-colour silhouette. It holds copies of the pixels, so the source bitmaps may go at once.
#pragma once

#include "platform/base/CSize.h"
#include "platform/gdi/GdiDefs.h"

#include <vector>

class CDC;

class TabIconList {
public:
    TabIconList() = default;
    TabIconList(int cx, int cy) : m_size(cx, cy) {}

    // Adds the top-left cx x cy pixels of a bitmap; pixels of the mask colour stay transparent.
    // Returns the new index, -1 when the bitmap cannot be read.
    int Add(HBITMAP bitmap, COLORREF mask);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetIconSize() const { return m_size; }

    // Draws icon index with its top-left corner at (x, y), leaving masked pixels untouched.
    BOOL Draw(CDC* dc, int index, int x, int y) const;
    // Draws only the shape of the icon, every visible pixel in one colour.
    BOOL DrawSilhouette(CDC* dc, int index, int x, int y, COLORREF color) const;

private:
    BOOL Blit(CDC* dc, const std::vector<COLORREF>& pixels, int x, int y, COLORREF mask) const;

    CSize m_size;
    struct Icon {
        std::vector<COLORREF> pixels;  // row by row, cx x cy
        COLORREF mask = 0;
    };
    std::vector<Icon> m_images;
};
