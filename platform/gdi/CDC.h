// CDC and its window forms: CPaintDC (inside WM_PAINT), CClientDC (the client area at any time) and
// CWindowDC (the whole window with its frame). Drawing goes into the window's backing surface or
// into a bitmap selected into a memory DC.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"

class CWnd;

// Wraps a DC handle. An object that owns its handle through Attach or CreateCompatibleDC deletes
// it on destruction. Wrappers handed out by FromHandle for unowned handles set m_temporary and
// leave the handle alone. Copying is deleted so a copy cannot delete the same handle a second
// time.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // Set equal to m_hDC by Attach and FromHandle, and cleared with it by Detach; every member
    // here draws and queries through m_hDC.
    HDC m_hAttribDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    // Returns the CDC registered for the handle, or else a temporary wrapper kept until the handle
    // is deleted or attached; null for a null handle.
    static CDC* FromHandle(HDC dc);
    // Does nothing; temporary wrappers are dropped by qv::ForgetTempDC, DeleteDC or Attach
    // instead.
    static void DeleteTempMap() {}

    // A null dc is passed on as a null handle. The resulting DC is attached, so this object owns
    // and later deletes it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Objects.
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(SelectGdiObject(pen)); }
    // Each typed overload returns the previously selected object's wrapper, cast without a check
    // to the requested type. It returns null when the argument is null, has no handle, or nothing
    // was selected before. The returned wrapper may be a temporary one kept with the handle.
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(SelectGdiObject(brush)); }
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(SelectGdiObject(font)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(SelectGdiObject(bitmap)); }
    CGdiObject* SelectObject(CGdiObject* object) { return SelectGdiObject(object); }
    // Unlike the other overloads, this returns SelectClipRgn's region-type result rather than an
    // object, and a null region passes a null HRGN.
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    // The raw form skips the wrappers and returns the old handle as it is.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);
    // Returns the current object's wrapper from its FromHandle: the owning object if one is
    // attached, otherwise a temporary one.
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    // Colours and modes.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }

    // Coordinates.
    CPoint SetWindowOrg(int x, int y) { POINT p{}; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    // The origin getters and setters start p zeroed, so a call that writes nothing gives (0, 0).
    CPoint GetWindowOrg() const { POINT p{}; ::GetWindowOrgEx(m_hDC, &p); return p; }
    CPoint OffsetWindowOrg(int dx, int dy) { POINT p{}; ::OffsetWindowOrgEx(m_hDC, dx, dy, &p); return p; }
    CPoint SetViewportOrg(int x, int y) { POINT p{}; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { POINT p{}; ::GetViewportOrgEx(m_hDC, &p); return p; }
    CPoint OffsetViewportOrg(int dx, int dy) { POINT p{}; ::OffsetViewportOrgEx(m_hDC, dx, dy, &p); return p; }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    // A RECT's left, top, right and bottom lie in memory as two POINTs, so both corners are
    // converted in one call.
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }

    // Clipping.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr); }
    // mode is passed to ExtSelectClipRgn to combine the region with the current clip.
    int SelectClipRgn(CRgn* region, int mode) {
        return ::ExtSelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr, mode);
    }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // The RECT forms of the clip, rectangle, ellipse and round-rectangle calls dereference r, so
    // they require a non-null pointer.
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(const RECT* r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(const RECT* r) const { return ::RectVisible(m_hDC, r); }

    // Shapes.
    void FillSolidRect(const RECT* rect, COLORREF color);
    // cx and cy may be negative, because the rectangle is normalised before filling; the
    // background colour is left set to color.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // A null brush is passed on as a null HBRUSH, here and in FrameRect.
    void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
    void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
    void InvertRect(const RECT* rect) { ::InvertRect(m_hDC, rect); }
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    void DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(const RECT* r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    // Returns the previous current position.
    CPoint MoveTo(int x, int y) { POINT p{}; ::MoveToEx(m_hDC, x, y, &p); return p; }
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { POINT p{}; ::GetCurrentPositionEx(m_hDC, &p); return p; }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

    // Bitmaps.
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }
    // A null src is passed on as a null source HDC.
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, scx, scy, rop);
    }
    // transparent is the colour left out of the copy.
    BOOL TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, UINT transparent) {
        return ::TransparentBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, scx, scy, transparent);
    }
    // mesh points at meshCount GRADIENT_RECT or GRADIENT_TRIANGLE entries, according to mode.
    BOOL GradientFill(TRIVERTEX* vertices, ULONG count, void* mesh, ULONG meshCount, DWORD mode) {
        return ::GradientFill(m_hDC, vertices, count, mesh, meshCount, mode);
    }

    // Text.
    virtual int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, count, rect, format); }
    // The CString overloads forward to the virtual pointer-and-count forms, so a derived DC that
    // overrides those also sees CString calls.
    int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text.GetString(), text.GetLength(), rect, format); }
    virtual BOOL TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx) {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx) {
        // The length is cast to UINT because ExtTextOut takes an unsigned count.
        return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
    }
    // Gives a zero size when the measurement writes nothing.
    CSize GetTextExtent(LPCTSTR text, int count) const { SIZE s{}; ::GetTextExtentPoint32(m_hDC, text, count, &s); return s; }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    // Same as GetTextExtent here: no separate attribute DC is consulted.
    CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hDC, tm); }
    // Reads m_hDC just as GetTextMetrics does.
    BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hDC, tm); }

private:
    // Selects the object's handle into m_hDC and maps the displaced handle back to a wrapper.
    CGdiObject* SelectGdiObject(CGdiObject* object);
    // Set only by FromHandle on the wrappers it builds; the destructor then neither unregisters
    // nor deletes the handle.
    bool m_temporary = false;
    friend class CGdiTempDC;
};
