/*
 * Opens the engine's popup viewers and its rule editor for a page. Each viewer is a modeless
 * dialog made on the heap: its path is set first, and its caption, when given, is set once the
 * window exists. The rule editor is modal and works on its own copy of the request.
 */
#include "configurator/PageViewers.h"

#include "configurator/CDlgDimSetting.h"
#include "res/resource.h"
#include "ui/CDlgPdf.h"
#include "ui/CDlgPic.h"

namespace configurator {

// A Create that fails half-way has destroyed the window and so the viewer already.
void OpenHtmlViewer(CWnd* owner, const CString& path, const CString& caption) {
    auto* viewer = new CDlgPdf(nullptr);
    viewer->m_strPath = path;
    if (!viewer->Create(IDD_DLG_PDF, owner)) return;
    if (!caption.IsEmpty()) viewer->SetWindowText(caption);
    viewer->ShowWindow(SW_SHOW);
    viewer->UpdateWindow();
}

void OpenPictureViewer(CWnd* owner, const CString& path, const CString& caption) {
    auto* viewer = new CDlgPic(nullptr);
    viewer->m_strPath = path;
    if (!viewer->Create(IDD_DLG_PIC, owner)) return;
    if (!caption.IsEmpty()) viewer->SetWindowText(caption);
    viewer->ShowWindow(SW_SHOW);
}

BOOL RunDimSettingEditor(CDimSettingRequest& request) {
    CDlgDimSetting editor(nullptr);
    editor.m_nOfferItemId = request.offerItemId;
    editor.m_arrNames.Copy(request.names);
    editor.m_strRule = request.rule;
    editor.m_nAlignment = request.alignment;
    // Any result but IDOK, a failed DoModal included, returns FALSE and leaves the request
    // untouched; only the rule and the alignment are copied back.
    if (editor.DoModal() != IDOK) return FALSE;
    request.rule = editor.m_strRule;
    request.alignment = editor.m_nAlignment;
    return TRUE;
}

}  // namespace configurator
