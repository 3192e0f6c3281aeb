/*
 * Serves a picture's "SaveAs": a popup menu at the pointer, a save dialog for the target file, and
 * the GDI+ write of the image as a JPEG. Each function stands alone, and the caller chains them.
 */
#include "ui/JpegCopy.h"

#include "common/EncoderClsid.h"
#include "common/Globals.h"
#include "common/StringHelpers.h"
#include "platform/controls/CFileDialog.h"
#include "platform/controls/CMenu.h"
#include "platform/gdiplus/Gdiplus.h"
#include "res/resource.h"

CString SaveImageAsJpeg(Gdiplus::Image* image, CString path, BOOL* saved) {
    // Whatever StripTrailing leaves gets exactly one ".jpg" appended, so a name without it gains
    // the suffix.
    StripTrailing(path, u".jpg", FALSE);
    path += u".jpg";
    // Cleared first so that every early return reports failure.
    if (saved) *saved = FALSE;
    CLSID clsid{};
    if (!image || GetEncoderClsid(u"image/jpeg", &clsid) < 0) return path;
    ULONG quality = 100;
    Gdiplus::EncoderParameters params{};
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    // The encoder reads the quality through this pointer during Save, so quality must outlive the
    // call.
    params.Parameter[0].Value = &quality;
    const Gdiplus::Status status = image->Save(path.GetString(), &clsid, &params);
    if (saved) *saved = status == Gdiplus::Ok;
    return path;
}

void ShowPictureMenu(CWnd* owner) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popupMenu = menu.GetSubMenu(0);
    if (!popupMenu) return;
    CPoint pt;
    ::GetCursorPos(&pt);
    popupMenu->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, owner);
}

BOOL AskJpegSavePath(CString& path) {
    CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ENABLESIZING, u"jpeg Files (*.jpg)|*.jpg||", nullptr, 0,
                    TRUE);
    dlg.m_ofn.lpstrInitialDir = g_strAppDir.GetString();
    if (dlg.DoModal() != IDOK) return FALSE;
    path = dlg.GetPathName();
    return TRUE;
}
