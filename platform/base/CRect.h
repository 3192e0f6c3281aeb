// CRect: a RECT with the MFC members the program uses. Half-open like every GDI rectangle.
#pragma once

#include "platform/base/CPoint.h"
#include "platform/base/CSize.h"

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    CRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }
    // The size is added to the point, so CRect(CPoint(2, 3), CSize(4, 5)) is (2, 3, 6, 8).
    CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
    CRect(POINT tl, POINT br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }

    // Right minus left, so the width is negative when the rectangle is not normalised.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates, so (0, 0, 5, 5) has its centre at (2, 2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Unlike IsRectEmpty, which holds for any zero or negative width or height, this holds only
    // when all four members are 0.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Half-open: (0, 0, 10, 10) contains (0, 0) but not (10, 10).
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }
    void InflateRect(int d) { InflateRect(d, d); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // Each side moves outward by its own amount; the (int, int) form moves both sides of an axis
    // by the same amount.
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Here r's four members are margins, not coordinates.
    void InflateRect(const RECT* r) { if (r) InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int d) { InflateRect(-d, -d); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void DeflateRect(const RECT* r) { if (r) DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Right is computed from the old width before left moves: (10, 0, 30, 5) moved to x = 50
    // becomes (50, 0, 70, 5).
    void MoveToX(int x) { right = x + Width(); left = x; }
    void MoveToY(int y) { bottom = y + Height(); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    void NormalizeRect() {
        // Swaps only a pair that is reversed: (30, 0, 10, 5) becomes (10, 0, 30, 5).
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    // These conversions let a CRect be passed straight to Win32 calls that take RECT pointers.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    friend bool operator==(const CRect& a, const CRect& b) { return ::EqualRect(&a, &b) != 0; }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    // The binary forms copy this rectangle and offset the copy; the compound forms move this one.
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect& operator&=(const RECT& r) { ::IntersectRect(this, this, &r); return *this; }
    CRect& operator|=(const RECT& r) { ::UnionRect(this, this, &r); return *this; }
    // The intersection, which is empty when the rectangles do not overlap.
    CRect operator&(const RECT& r) const { CRect x; ::IntersectRect(&x, this, &r); return x; }
    CRect operator|(const RECT& r) const { CRect x; ::UnionRect(&x, this, &r); return x; }
};
