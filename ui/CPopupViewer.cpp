#include "ui/CPopupViewer.h"

#include "common/UiTexts.h"
#include "res/resource.h"
#include "ui/PopupPlacement.h"

IMPLEMENT_DYNAMIC(CPopupViewer, CSizingDialog)

BEGIN_MESSAGE_MAP(CPopupViewer, CSizingDialog)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CPopupViewer::CPopupViewer(UINT nIDTemplate, CWnd* pParent) : CSizingDialog(nIDTemplate, pParent) {}

void CPopupViewer::PostNcDestroy() { delete this; }

LRESULT CPopupViewer::OnPrivateQuery(WPARAM, LPARAM) { return 1; }

BOOL CPopupViewer::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    HICON icon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_POPUP_VIEWER));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    ApplyUiTexts(this);
    SetControlSize(ViewControl(), 100, 100);
    // The caller sets its own caption only after Create, so the size lives under the caption the
    // popup has now; reading and writing the same section lets a saved size be found again.
    m_strSizeSection = popup::SizeSection(this);
    popup::PlaceAtPointer(this, m_strSizeSection);
    return TRUE;
}

void CPopupViewer::OnClose() {
    Default();
    DestroyWindow();
}

void CPopupViewer::OnDestroy() {
    if (UpdateData(TRUE)) popup::StoreSize(this, m_strSizeSection);
    CSizingDialog::OnDestroy();
}

void CPopupViewer::OnSize(UINT nType, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    CSizingDialog::OnSize(nType, cx, cy);
    OnViewSized();
}

void CPopupViewer::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Default();
    if (nState == WA_INACTIVE && !KeepOpenWhenInactive()) PostMessage(WM_CLOSE);
}
