/*
 * Handles the window behaviour shared by all content pages. Key messages are filtered, closing
 * destroys the window, and resizes run the sizing dialog's relayout and then the page's own
 * OnPageResized hook.
 */
#include "browser/pages/CContentPage.h"

IMPLEMENT_DYNAMIC(CContentPage, CSizingDialog)

BEGIN_MESSAGE_MAP(CContentPage, CSizingDialog)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CContentPage::CContentPage(UINT nIDTemplate, CWnd* pParent) : CSizingDialog(nIDTemplate, pParent) {}

bool CContentPage::IsSwallowedKey(const MSG* pMsg) {
    // Only key-down counts, so the key-up and char messages of these keys still pass.
    return pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN);
}

BOOL CContentPage::PreTranslateMessage(MSG* pMsg) {
    // Returning TRUE keeps the message from dialog processing, which would otherwise end the page
    // through IDOK or IDCANCEL.
    if (IsSwallowedKey(pMsg)) return TRUE;
    return CSizingDialog::PreTranslateMessage(pMsg);
}

LRESULT CContentPage::OnPrivateQuery(WPARAM, LPARAM) { return 1; }

void CContentPage::OnClose() {
    // The page is modeless, so it is destroyed instead of ending a modal loop.
    Default();
    DestroyWindow();
}

void CContentPage::OnSize(UINT nType, int cx, int cy) {
    // Sizes of 0 arrive, for example, while the window is being created, and a layout then would
    // shrink the controls to nothing.
    if (cx <= 0 || cy <= 0 || (nType == kSizeTypeShowMinimize && m_bPassOverShowMinimize)) return;
    CSizingDialog::OnSize(nType, cx, cy);
    OnPageResized(cx, cy);
}
