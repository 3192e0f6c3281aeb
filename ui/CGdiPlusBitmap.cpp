#include "ui/CGdiPlusBitmap.h"

BOOL CGdiPlusBitmap::Load(const WCHAR* path) {
    Empty();
    m_pBitmap = Gdiplus::Bitmap::FromFile(path, FALSE);
    if (!m_pBitmap) return FALSE;
    if (m_pBitmap->GetLastStatus() == Gdiplus::Ok) return TRUE;
    // A bitmap that failed to load draws nothing; keeping none makes the button show its background.
    Empty();
    return FALSE;
}

void CGdiPlusBitmap::Empty() {
    delete m_pBitmap;
    m_pBitmap = nullptr;
}
