// CSize: a SIZE with the MFC members the program uses.
#pragma once

#include "platform/base/WinGeometry.h"

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int w, int h) { cx = w; cy = h; }
    CSize(SIZE s) : SIZE(s) {}
    // Takes the point's x and y as cx and cy, so a CPoint offset can be read as a size.
    CSize(POINT p) { cx = p.x; cy = p.y; }

    void SetSize(int w, int h) { cx = w; cy = h; }
    // Equal only when both cx and cy match.
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const CSize& a, const CSize& b) { return !(a == b); }
    CSize& operator+=(SIZE s) { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; return *this; }
    // These return a new size, computed member by member; the compound forms change this one.
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};
