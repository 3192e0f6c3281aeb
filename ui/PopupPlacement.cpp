#include "ui/PopupPlacement.h"

#include "common/CIniFile.h"
#include "common/Globals.h"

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
    int x = GET_X_LPARAM(pos);
    int y = GET_Y_LPARAM(pos);
    pDlg->MoveWindow(x - cx, y, cx, cy);
}

void StoreSize(CWnd* pDlg, const CString& section) {
    CRect rc;
    pDlg->GetWindowRect(&rc);
    CIniFile::WriteInt(section, u"CX", rc.Width(), g_strUserIni);
    CIniFile::WriteInt(section, u"CY", rc.Height(), g_strUserIni);
}

}  // namespace popup
