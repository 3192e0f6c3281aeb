// CPoint: a POINT with the MFC members the program uses.
#pragma once

#include "platform/base/WinGeometry.h"

class CSize;

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int x0, int y0) { x = x0; y = y0; }
    CPoint(POINT p) : POINT(p) {}
    // Takes the size's cx and cy as x and y.
    CPoint(SIZE s) { x = s.cx; y = s.cy; }
    // The point packed in an lParam of a mouse message: signed 16-bit x and y.
    explicit CPoint(LPARAM packed) {
        // Casting each word to SHORT sign-extends it, so a low word of 0xFFFE gives x = -2, not
        // 65534.
        x = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(packed)));
        y = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(packed)));
    }

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { x += p.x; y += p.y; }
    void SetPoint(int x0, int y0) { x = x0; y = y0; }
    // Lets a CPoint go where a writable POINT* is wanted, so an API can fill it in place.
    operator POINT*() { return this; }

    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const CPoint& a, const CPoint& b) { return !(a == b); }
    CPoint& operator+=(POINT p) { x += p.x; y += p.y; return *this; }
    CPoint& operator-=(POINT p) { x -= p.x; y -= p.y; return *this; }
    CPoint& operator+=(SIZE s) { x += s.cx; y += s.cy; return *this; }
    CPoint& operator-=(SIZE s) { x -= s.cx; y -= s.cy; return *this; }
    // The binary operators return a new point and leave this one unchanged; with a SIZE they
    // offset by cx and cy.
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-(POINT p) const { return CPoint(x - p.x, y - p.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
};
