/*
 * Moves and stretches a dialog's registered child controls as the dialog is resized. Each
 * control's base rectangle, in dialog client coordinates, and four percentages are kept in a map
 * keyed by window handle, and WM_CREATE records the outer creation rectangle. Each WM_SIZE
 * measures the growth of the outer size since creation and places every control at its base
 * shifted and grown by its percentage shares of that growth. It then repaints the area the control
 * vacated. WM_GETMINMAXINFO keeps the dialog at least at its creation size.
 */
#include "ui/CSizingDialog.h"

#include "platform/gdi/CRgn.h"

IMPLEMENT_DYNAMIC(CSizingDialog, CDialog)

BEGIN_MESSAGE_MAP(CSizingDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CSizingDialog::CSizingDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {
    // The table size is set before any control is registered, which the map needs for it to take
    // effect.
    m_ctrlMap.InitHashTable(10);
}

// The map owns every CCtrlInfo record and frees each one here; the window handles used as keys are
// not owned and are left alone.
CSizingDialog::~CSizingDialog() {
    POSITION pos = m_ctrlMap.GetStartPosition();
    while (pos) {
        void* key = nullptr;
        void* value = nullptr;
        m_ctrlMap.GetNextAssoc(pos, key, value);
        delete static_cast<CCtrlInfo*>(value);
    }
    m_ctrlMap.RemoveAll();
}

void CSizingDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

// The screen rectangle is converted to this dialog's client coordinates, so a child's rectangle is
// in the coordinates MoveWindow expects.
CRect CSizingDialog::ClientRectOf(HWND hWnd) const {
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ScreenToClient(&rect);
    return rect;
}

CCtrlInfo* CSizingDialog::Register(CWnd* pWnd) {
    if (!pWnd || !::IsWindow(pWnd->m_hWnd)) return nullptr;
    void* value = nullptr;
    // A control registered twice keeps one record, so percentages set by an earlier call stay and
    // SetControlMove followed by SetControlSize combine. The base rectangle is overwritten with
    // the control's present place.
    CCtrlInfo* info = m_ctrlMap.Lookup(pWnd->m_hWnd, value) ? static_cast<CCtrlInfo*>(value) : nullptr;
    if (!info) info = new CCtrlInfo;
    info->m_rect = ClientRectOf(pWnd->m_hWnd);
    m_ctrlMap.SetAt(pWnd->m_hWnd, info);
    return info;
}

BOOL CSizingDialog::SetControlMove(CWnd* pWnd, int nMoveXPercent, int nMoveYPercent) {
    CCtrlInfo* info = Register(pWnd);
    if (!info) return FALSE;
    info->m_nMoveXPercent = nMoveXPercent;
    info->m_nMoveYPercent = nMoveYPercent;
    return TRUE;
}

BOOL CSizingDialog::SetControlMove(UINT nID, int nMoveXPercent, int nMoveYPercent) {
    // GetDlgItem yields null when no child has this ID, which Register turns into FALSE.
    return SetControlMove(GetDlgItem(static_cast<int>(nID)), nMoveXPercent, nMoveYPercent);
}

BOOL CSizingDialog::SetControlSize(CWnd* pWnd, int nSizeXPercent, int nSizeYPercent) {
    CCtrlInfo* info = Register(pWnd);
    if (!info) return FALSE;
    info->m_nSizeXPercent = nSizeXPercent;
    info->m_nSizeYPercent = nSizeYPercent;
    return TRUE;
}

BOOL CSizingDialog::SetControlSize(UINT nID, int nSizeXPercent, int nSizeYPercent) {
    return SetControlSize(GetDlgItem(static_cast<int>(nID)), nSizeXPercent, nSizeYPercent);
}

BOOL CSizingDialog::SetControlMoveX(UINT nID, int nMoveXPercent) {
    CCtrlInfo* info = Register(GetDlgItem(static_cast<int>(nID)));
    if (!info) return FALSE;
    info->m_nMoveXPercent = nMoveXPercent;
    return TRUE;
}

BOOL CSizingDialog::SetControlMoveY(UINT nID, int nMoveYPercent) {
    CCtrlInfo* info = Register(GetDlgItem(static_cast<int>(nID)));
    if (!info) return FALSE;
    info->m_nMoveYPercent = nMoveYPercent;
    return TRUE;
}

BOOL CSizingDialog::SetControlSizeX(UINT nID, int nSizeXPercent) {
    CCtrlInfo* info = Register(GetDlgItem(static_cast<int>(nID)));
    if (!info) return FALSE;
    info->m_nSizeXPercent = nSizeXPercent;
    return TRUE;
}

BOOL CSizingDialog::SetControlSizeY(UINT nID, int nSizeYPercent) {
    CCtrlInfo* info = Register(GetDlgItem(static_cast<int>(nID)));
    if (!info) return FALSE;
    info->m_nSizeYPercent = nSizeYPercent;
    return TRUE;
}

int CSizingDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    // This is the outer rectangle, not the client one, because ResizeControls measures growth with
    // GetWindowRect too.
    GetWindowRect(&m_rcInitial);
    return 0;
}

void CSizingDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMinTrackSize.x = m_rcInitial.Width();
    lpMMI->ptMinTrackSize.y = m_rcInitial.Height();
    // A lock only caps the tracking size; the minimum stays the creation size in both directions.
    if (m_bLockHeight) lpMMI->ptMaxTrackSize.y = m_rcInitial.Height();
    if (m_bLockWidth) lpMMI->ptMaxTrackSize.x = m_rcInitial.Width();
    CDialog::OnGetMinMaxInfo(lpMMI);
}

void CSizingDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    ResizeControls();
}

namespace {

// One share of a growth in pixels, truncated toward zero on its own so that the edges of a
// control never drift by a pixel from the rule whatever the order of resizes.
int Share(int percent, int growth) { return static_cast<int>(percent * growth * 0.01); }

}  // namespace

void CSizingDialog::ResizeControls() {
    const DWORD style = GetStyle();
    // Controls are placed in scrolled coordinates: a dialog scrolled 20 pixels down puts each
    // control 20 pixels higher than its base.
    const int scrollX = (style & WS_HSCROLL) ? GetScrollPos(SB_HORZ) : 0;
    const int scrollY = (style & WS_VSCROLL) ? GetScrollPos(SB_VERT) : 0;

    // Measured from the creation size, never from the previous size: repeated resizing
    // accumulates no rounding.
    CRect window;
    GetWindowRect(&window);
    const int dx = window.Width() - m_rcInitial.Width();
    const int dy = window.Height() - m_rcInitial.Height();

    POSITION pos = m_ctrlMap.GetStartPosition();
    while (pos) {
        void* key = nullptr;
        void* value = nullptr;
        m_ctrlMap.GetNextAssoc(pos, key, value);
        HWND hWnd = static_cast<HWND>(key);
        if (!::IsWindow(hWnd) || !::IsChild(m_hWnd, hWnd)) break;
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        if (!pWnd) continue;
        const CCtrlInfo* info = static_cast<const CCtrlInfo*>(value);

        const BOOL wasVisible = (pWnd->GetStyle() & WS_VISIBLE) != 0;
        // This is read before the move, so the area the control vacates can be worked out
        // afterwards.
        const CRect oldRect = ClientRectOf(hWnd);

        // Example: a dialog created 400 wide and now 501 has dx 101, so a control with move 50 and
        // size 100 shifts 50 (50.5 truncated) and grows 101, and its right edge moves 151.
        const int moveX = Share(info->m_nMoveXPercent, dx);
        const int moveY = Share(info->m_nMoveYPercent, dy);
        CRect rect;
        rect.left = info->m_rect.left + moveX;
        rect.right = info->m_rect.right + moveX + Share(info->m_nSizeXPercent, dx);
        rect.top = info->m_rect.top + moveY;
        rect.bottom = info->m_rect.bottom + moveY + Share(info->m_nSizeYPercent, dy);
        rect.OffsetRect(-scrollX, -scrollY);

        pWnd->MoveWindow(&rect, TRUE);
        if (wasVisible) pWnd->SendMessage(WM_SETREDRAW, TRUE, 0);

        // What the control no longer covers shows the dialog's background again.
        CRgn uncovered;
        CRgn newArea;
        uncovered.CreateRectRgnIndirect(&oldRect);
        newArea.CreateRectRgnIndirect(&rect);
        // The old rectangle minus the new one is the strip left uncovered; erasing it lets the
        // dialog paint its background there, and the control itself is repainted whole.
        uncovered.CombineRgn(&uncovered, &newArea, RGN_DIFF);
        InvalidateRgn(&uncovered, TRUE);
        pWnd->Invalidate(TRUE);
    }
}
