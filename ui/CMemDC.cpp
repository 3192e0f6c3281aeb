/*
 * Double-buffers drawing on an area of a DC and copies it back in one blit when destroyed.
 */
#include "ui/CMemDC.h"

CMemDC::CMemDC(CDC* pDC, CRect area, BOOL copyContent) : m_pDC(pDC) {
    // With no target or no handle nothing is made, and the destructor copies nothing.
    if (!pDC || !pDC->GetSafeHdc()) return;
    m_bMemDC = TRUE;
    CreateCompatibleDC(pDC);
    if (area.IsRectEmpty()) pDC->GetClipBox(&m_rect);
    else m_rect = area;
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    // The origin shift lets callers draw in target coordinates: the area's corner maps to bitmap
    // pixel 0,0.
    SetWindowOrg(m_rect.left, m_rect.top);
    if (copyContent)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_pDC, m_rect.left, m_rect.top, SRCCOPY);
}

CMemDC::~CMemDC() {
    if (!m_bMemDC) return;
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    if (m_oldBitmap) SelectObject(m_oldBitmap);
}
