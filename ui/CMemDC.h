// CMemDC: an off-screen surface over an area of a target DC. Drawing goes into a compatible bitmap
// in the target's own coordinates; the destructor copies the area back to the target in one blit,
// so the target never shows a half-drawn state.
#pragma once

#include "platform/Afx.h"

class CMemDC : public CDC {
public:
    // An empty area stands for the target's clip box. With copyContent the target's pixels of the
    // area are copied in first, so drawing can start from what the target shows.
    CMemDC(CDC* pDC, CRect area = CRect(0, 0, 0, 0), BOOL copyContent = FALSE);
    ~CMemDC() override;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

    const CRect& GetArea() const { return m_rect; }

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    // Always TRUE here: printer DCs, which would be drawn on directly, do not exist on this platform.
    BOOL m_bMemDC = FALSE;
};
