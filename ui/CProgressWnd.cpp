/*
 * Shows a top-most popup with a text line, a progress bar and a cancel button, built in code
 * without a dialog template. Create makes the window and its three controls, and ResetLayout sizes
 * them from the font. SetRange then SetPos, OffsetPos or StepIt move the bar and write the
 * percentage into the caption. A long task calls PumpMessages between steps so the window stays
 * responsive; Escape or the button sets m_bCancelled. BeginModal makes the window hold the focus
 * and close itself on cancel. The helpers at the end keep a global list of heap windows that
 * DestroyWindowList destroys and deletes.
 */
#include "ui/CProgressWnd.h"

namespace {

// Child IDs; IDC_CANCEL routes the button's BN_CLICKED to OnCancel.
constexpr UINT IDC_CANCEL = 10;
constexpr UINT IDC_TEXT = 11;
constexpr UINT IDC_PROGRESS = 12;

constexpr int kMargin = 10;
// Width of the text line; ResetLayout derives the window's width from it.
constexpr int kWidth = 390;

}  // namespace

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDC_CANCEL, OnCancel)
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd() = default;

CProgressWnd::CProgressWnd(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth) {
    Create(pParent, pszTitle, bSmooth);
    // Stored so BeginModal can build the window again after it was destroyed; Create itself does
    // not read it.
    m_wndParent = pParent;
}

// Through the override below, this also re-enables the main window after a modal run.
CProgressWnd::~CProgressWnd() { DestroyWindow(); }

BOOL CProgressWnd::Create(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth) {
    m_strTitle = pszTitle;
    // The class gives the busy-pointer cursor and the button-face background brush.
    LPCTSTR className = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_APPSTARTING),
                                            reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)), nullptr);

    NONCLIENTMETRICS ncm;
    ncm.cbSize = 500;  // the record without the padded border, as the older systems size it
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    // Deleting the old font first lets Create run again on the same object.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&ncm.lfMessageFont);

    CWnd* owner = pParent ? pParent : AfxGetMainWnd();
    // The size here is temporary; ResetLayout replaces it once the controls exist.
    if (!CreateEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, className, m_strTitle, WS_POPUP | WS_CAPTION, 0, 0, kWidth, 130,
                  owner ? owner->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;

    // A window without its controls would take the position calls; the caller works without
    // progress display instead.
    const CRect start(0, 0, 10, 10);
    if (!m_Text.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, start, this, IDC_TEXT) ||
        !m_wndProgress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? PBS_SMOOTH : 0), start, this, IDC_PROGRESS) ||
        !m_CancelButton.Create(m_strCancelLabel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, start, this,
                               IDC_CANCEL)) {
        CWnd::DestroyWindow();
        return FALSE;
    }

    m_CancelButton.SetFont(&m_font, TRUE);
    m_Text.SetFont(&m_font, TRUE);
    ResetLayout();
    CenterWindow();
    Show();
    return TRUE;
}

void CProgressWnd::ResetLayout() {
    const int edgeX = ::GetSystemMetrics(SM_CXEDGE);
    const int edgeY = ::GetSystemMetrics(SM_CYEDGE);

    // The text line is as tall as the number of lines it is meant for, in the window's font.
    CRect rcText(kMargin, kMargin, kWidth - 2 * kMargin, 2 * kMargin + 100);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_font);
    CString probe = u"M";
    // DT_CALCRECT only measures: rcText gets the height of m_nNumTextLines lines of "M", so three
    // lines give three line heights. Its width is then set back to kWidth.
    for (int i = 1; i < m_nNumTextLines; ++i) probe += u"\r\nM";
    dc.DrawText(probe, &rcText, DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP);
    rcText.right = rcText.left + kWidth;

    // Two spaces pad the label so the button is wider than its text.
    CSize button = dc.GetTextExtent(m_strCancelLabel + u"  ");
    dc.SelectObject(oldFont);
    button.cx += 4 * edgeX;
    button.cy += 3 * edgeY;
    // The button sits under the text, aligned to its right edge. The bar fills the row to the
    // button's left, a margin apart and one edge thinner at top and bottom.
    const CRect rcButton(rcText.right - button.cx, rcText.bottom + kMargin, rcText.right,
                         rcText.bottom + kMargin + button.cy);
    const CRect rcProgress(rcText.left, rcButton.top + edgeY, rcButton.left - kMargin, rcButton.bottom - edgeY);

    // Client height is margin, text, margin, button and margin. AdjustWindowRectEx turns that
    // client size into the window size with caption and frame.
    CRect rcWindow(0, 0, rcText.Width() + 2 * kMargin, rcText.Height() + kMargin + rcButton.Height() + 2 * kMargin);
    ::AdjustWindowRectEx(&rcWindow, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_wndProgress.MoveWindow(&rcProgress);
    m_CancelButton.MoveWindow(&rcButton);
    m_Text.MoveWindow(&rcText);
}

BOOL CProgressWnd::BeginModal(LPCTSTR pszTitle, BOOL bSmooth) {
    if (!::IsWindow(m_hWnd) && !Create(m_wndParent, pszTitle, bSmooth)) return FALSE;
    // m_bModal makes PumpMessages keep the focus and watch the button, makes OnCancel close the
    // window, and makes DestroyWindow enable the main window again.
    EnableWindow(TRUE);
    m_bModal = TRUE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void CProgressWnd::SetRange(int nLower, int nUpper, int nStep) {
    if (!::IsWindow(m_hWnd)) return;
    m_wndProgress.SetRange32(nLower, nUpper);
    m_wndProgress.SetStep(nStep);
    // The bounds are kept for the percentage in SetPos.
    m_nMinValue = nLower;
    m_nMaxValue = nUpper;
    m_nStep = nStep;
}

int CProgressWnd::SetPos(int nPos) {
    if (!::IsWindow(m_hWnd)) return m_nPrevPos;
    // Any position update shows the window again, even after a cancel hid it.
    Show();
    m_nPrevPos = nPos;
    // The product is computed in 64 bits so large ranges do not overflow. Range 0 to 200 at
    // position 50 gives 25 and the caption "Title [25%]"; an empty or reversed range gives 0.
    const int percent =
        m_nMinValue < m_nMaxValue ? static_cast<int>(static_cast<long long>(nPos - m_nMinValue) * 100 / (m_nMaxValue - m_nMinValue)) : 0;
    // The caption is rewritten only when the whole percent changes.
    if (percent != m_nPrevPercent) {
        m_nPrevPercent = percent;
        CString caption;
        caption.Format(u"%s [%d%%]", m_strTitle.GetString(), percent);
        SetWindowText(caption);
    }
    // Returns the bar's previous position.
    return m_wndProgress.SetPos(nPos);
}

int CProgressWnd::OffsetPos(int nPos) {
    if (!::IsWindow(m_hWnd)) return m_nPrevPos;
    // Offsets from the last position asked for, not from the bar's clamped one.
    return SetPos(m_nPrevPos + nPos);
}

int CProgressWnd::StepIt() {
    if (!::IsWindow(m_hWnd)) return m_nPrevPos;
    return SetPos(m_nPrevPos + m_nStep);
}

int CProgressWnd::SetStep(int nStep) {
    const int previous = m_nStep;
    m_nStep = nStep;
    // The step is kept even without a window, and reaches the bar when there is one.
    if (::IsWindow(m_hWnd)) m_wndProgress.SetStep(nStep);
    return previous;
}

void CProgressWnd::SetTextLine(const CString& text) { m_Text.SetWindowText(text); }

void CProgressWnd::Clear() {
    if (!::IsWindow(m_hWnd)) return;
    SetText(u"");
    SetPos(0);
    // Clearing the flag lets the same window be cancelled again in the next run.
    m_bCancelled = FALSE;
    UpdateWindow();
}

void CProgressWnd::Show() {
    if (!::IsWindow(m_hWnd) || IsWindowVisible()) return;
    // SW_SHOWNA shows the window without activating it, and RDW_UPDATENOW paints it at once,
    // before the caller next pumps messages.
    ShowWindow(SW_SHOWNA);
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CProgressWnd::Hide() {
    if (!::IsWindow(m_hWnd) || !IsWindowVisible()) return;
    ShowWindow(SW_HIDE);
}

void CProgressWnd::PumpMessages(BOOL bCancelOnESCkey) {
    if (m_bModal && ::GetFocus() != m_hWnd) SetFocus();
    MSG msg;
    // PM_NOREMOVE only looks. AfxPumpMessage below then removes and dispatches the same message,
    // so each one is checked before it is handled.
    while (!m_bCancelled && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (bCancelOnESCkey && msg.message == WM_CHAR && msg.wParam == VK_ESCAPE) OnCancel();
        if (m_bModal && msg.message == WM_LBUTTONUP && ::IsWindow(m_CancelButton.m_hWnd)) {
            CRect rect;
            // The button's window rectangle and msg.pt are both in screen coordinates.
            m_CancelButton.GetWindowRect(&rect);
            if (rect.PtInRect(msg.pt)) OnCancel();
        }
        // A modal window is gone with the cancel, and the peeked message with it: waiting for the
        // next message here would wait for ever when the program has no other window.
        if (m_bCancelled) return;
        if (!AfxPumpMessage()) {
            // The application's own loop must still see the quit request.
            ::PostQuitMessage(0);
            return;
        }
    }
}

void CProgressWnd::OnCancel() {
    m_bCancelled = TRUE;
    Hide();
    if (m_bModal) SendMessage(WM_CLOSE);
    CWnd* main = AfxGetMainWnd();
    // The main window is brought to the foreground once the progress window is hidden.
    if (main && ::IsWindow(main->m_hWnd)) main->SetForegroundWindow();
}

BOOL CProgressWnd::DestroyWindow() {
    if (m_bModal) {
        // Cleared first so later calls, such as the one from the destructor, skip this.
        m_bModal = FALSE;
        CWnd* main = AfxGetMainWnd();
        if (main && ::IsWindow(main->m_hWnd)) main->EnableWindow(TRUE);
    }
    return CWnd::DestroyWindow();
}

BOOL CProgressWnd::OnEraseBkgnd(CDC* pDC) {
    // Returning TRUE tells the system the background is already erased.
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    CRect clip;
    pDC->GetClipBox(&clip);
    pDC->FillRect(&clip, &face);
    return TRUE;
}

// Every window added must come from new, since DestroyWindowList deletes it.
CList<CWnd*, CWnd*> g_windowList;

void AddToWindowList(CWnd* pWnd) { g_windowList.AddTail(pWnd); }

void RemoveFromWindowList(CWnd* pWnd) {
    // Only the first matching entry is removed. The window is neither destroyed nor deleted, so
    // the caller owns it again.
    if (POSITION pos = g_windowList.Find(pWnd)) g_windowList.RemoveAt(pos);
}

void DestroyWindowList() {
    POSITION pos = g_windowList.GetHeadPosition();
    while (pos) {
        CWnd* pWnd = g_windowList.GetNext(pos);
        // Windows without a handle are only deleted.
        if (pWnd->GetSafeHwnd()) pWnd->DestroyWindow();
        delete pWnd;
    }
    g_windowList.RemoveAll();
}
