/*
 * Runs dialogs built from templates either modeless, through Create, or modal, through DoModal.
 * DoModal disables the owner, runs a nested message loop and returns the result EndDialog stored.
 * The member EndDialog and the free EndDialog both stop the modal loop by way of the WF_ flags;
 * the free one also records the result on the window and hides a modeless dialog. WM_INITDIALOG is
 * routed to OnInitDialog, which loads the controls from the members, and IDOK goes to OnOK, which
 * reads them back and validates them before ending.
 */
#include "platform/win/CDialog.h"

#include "platform/win/CWinApp.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WindowManager.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    if (!m_nIDHelp) m_nIDHelp = templateId;
    m_pParentWnd = parent;
    const qv::DialogTemplate* t = qv::FindDialogTemplate(templateId);
    // Nothing is created when the template id is unknown or this object already has a window.
    if (!t || m_hWnd) return FALSE;
    HWND parentHandle = parent ? parent->m_hWnd : nullptr;
    // A top-level dialog without a parent is owned by the main window, if there is one; a child
    // template keeps a null parent.
    if (!parentHandle && !(t->style & WS_CHILD))
        if (CWnd* main = AfxGetMainWnd()) parentHandle = main->m_hWnd;
    HWND h = qv::CreateDialogFromTemplate(*t, parentHandle, this, 0);
    if (!h) {
        m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    const qv::DialogTemplate* t = qv::FindDialogTemplate(m_nIDTemplate);
    if (!t || m_hWnd) return -1;
    // The owner is the top-level window of the parent (or of the main window); it is disabled
    // while the dialog runs, as Windows does for a modal dialog.
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = parent ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr;
    // An owner that is not visible is dropped, so the dialog runs without an owner and no window
    // is disabled.
    if (owner && !::IsWindowVisible(owner)) owner = nullptr;
    bool reenable = false;
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        reenable = true;
    }
    qv::DialogTemplate modal = *t;
    // The copy is made a hidden popup, so a template meant for a child page can still run modal,
    // and it is shown only once creation has returned and the loop is still wanted.
    modal.style = (modal.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    m_nModalResult = -1;
    // Set before the dialog exists, so that an EndDialog from OnInitDialog keeps the loop from starting.
    m_nFlags |= WF_CONTINUEMODAL;
    HWND h = qv::CreateDialogFromTemplate(modal, owner, this, 0);
    if (h && ::IsWindow(h)) {
        if (ContinueModal()) {
            ::ShowWindow(h, SW_SHOW);
            HWND focus = ::GetFocus();
            // Focus is moved only when nothing inside the dialog has it yet. It goes to the first
            // tab stop, or to the dialog itself when there is none.
            if (!focus || (focus != h && !::IsChild(h, focus))) {
                HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
                ::SetFocus(first ? first : h);
            }
            RunModalLoop(0);
        }
        if (::IsWindow(h))
            ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner is enabled again only if this call disabled it, and this happens before the dialog
    // is destroyed.
    if (reenable && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (m_hWnd) DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    // Either flag means a modal run is under way or about to start; the free EndDialog is still
    // called in both cases.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd) return ::IsDialogMessage(m_hWnd, msg);
    return FALSE;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    qv::Window* w = qv::WindowManager::Get().FindLive(dialog);
    if (!w) return FALSE;
    w->dlgResult = result;
    CWnd* wnd = CWnd::FromHandlePermanent(dialog);
    // The modal flags are read before EndModalLoop runs, and this answer decides whether the
    // dialog is hidden here.
    bool modal = wnd && (wnd->m_nFlags & (CWnd::WF_MODALLOOP | CWnd::WF_CONTINUEMODAL));
    if (wnd && wnd->ContinueModal()) wnd->EndModalLoop(static_cast<int>(result));
    // A modal dialog is hidden by DoModal once its loop has ended; a modeless one is hidden now.
    if (!modal) ::ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
