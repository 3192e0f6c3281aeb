/*
 * Keeps only a window valid at construction, so the destructor shows only a window it hid.
 */
#include "common/CHideDlg.h"

#include "platform/win/CWnd.h"

CHideDlg::CHideDlg(CWnd* pWnd) {
    if (pWnd && ::IsWindow(pWnd->GetSafeHwnd())) {
        m_pWnd = pWnd;
        m_pWnd->ShowWindow(SW_HIDE);
    }
}

CHideDlg::~CHideDlg() {
    if (m_pWnd && ::IsWindow(m_pWnd->GetSafeHwnd())) m_pWnd->ShowWindow(SW_SHOW);
}
