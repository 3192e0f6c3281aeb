#include "ui/PopupPlacement.h"

#include "common/CIniFile.h"
#include "common/Globals.h"

#include <algorithm>

namespace popup {

CString SizeSection(CWnd* pDlg) {
    CString caption;
    pDlg->GetWindowText(caption);
    return caption;
}

void PlaceAtPointer(CWnd* pDlg, const CString& section) {
    int cx = CIniFile::GetInt(section, u"CX", 0, g_strUserIni);
    int cy = CIniFile::GetInt(section, u"CY", 0, g_strUserIni);
    CRect rc;
    pDlg->GetWindowRect(&rc);
    if (cx < 1 && cy < 1) {
        cx = rc.Width();
        cy = rc.Height();
    }
    DWORD pos = ::GetMessagePos();
    int x = GET_X_LPARAM(pos) - cx;
    int y = GET_Y_LPARAM(pos);
    // The place at the pointer, moved just enough to lie on the work area (as far as it fits):
    // a viewer opened near the screen's edge would otherwise show only in part.
    CRect work;
    if (::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) && !work.IsRectEmpty()) {
        x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - cx));
        y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - cy));
    }
    pDlg->MoveWindow(x, y, cx, cy);
}

void StoreSize(CWnd* pDlg, const CString& section) {
    CRect rc;
    pDlg->GetWindowRect(&rc);
    CIniFile::WriteInt(section, u"CX", rc.Width(), g_strUserIni);
    CIniFile::WriteInt(section, u"CY", rc.Height(), g_strUserIni);
}

}  // namespace popup
