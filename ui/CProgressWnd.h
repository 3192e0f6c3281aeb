// A small top-most popup with a text line, a progress bar and a cancel button, shown by long
// operations of the user-interface thread. The operation drives it step by step and lets it pump
// the thread's pending messages between steps, so that the program keeps painting; the caption
// shows the title and the percentage done.
//
// Belongs to the user-interface thread. PumpMessages dispatches that thread's messages
// re-entrantly: other windows of the program may run their handlers during the operation.
#pragma once

#include "platform/Afx.h"
#include "platform/controls/CButton.h"
#include "platform/controls/CProgressCtrl.h"
#include "platform/controls/CStatic.h"

class CProgressWnd : public CWnd {
public:
    CProgressWnd();
    CProgressWnd(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth = FALSE);
    ~CProgressWnd() override;

    // Null parent: the application's main window owns it.
    BOOL Create(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth = FALSE);
    BOOL BeginModal(LPCTSTR pszTitle = u"Progress", BOOL bSmooth = FALSE);

    // Every operation below does nothing (or returns the stored position) without a window.
    void SetRange(int nLower, int nUpper, int nStep = 1);
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int StepIt();
    int SetStep(int nStep);
    // The formatted text (at most 511 characters) becomes the text line.
    template <class... Args>
    void SetText(LPCTSTR fmt, const Args&... args) {
        if (!::IsWindow(m_hWnd)) return;
        CString text;
        text.Format(fmt, args...);
        SetTextLine(text.Left(511));
    }
    void Clear();
    void Show();
    void Hide();
    // Handles the messages waiting now, never waiting for one; Esc (when asked) and, while modal,
    // a click released on the cancel button cancel.
    void PumpMessages(BOOL bCancelOnESCkey = TRUE);
    BOOL Cancelled() const { return m_bCancelled; }

    BOOL DestroyWindow() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnCancel();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void SetTextLine(const CString& text);
    void ResetLayout();

    CWnd* m_wndParent = nullptr;
    BOOL m_bCancelled = FALSE;
    BOOL m_bModal = FALSE;
    int m_nPrevPos = 0;
    int m_nPrevPercent = 0;
    int m_nStep = 1;
    int m_nMaxValue = 100;
    int m_nMinValue = 0;
    int m_nNumTextLines = 1;
    CStatic m_Text;              // id 11
    CProgressCtrl m_wndProgress;  // id 12
    CButton m_CancelButton;       // id 10
    CString m_strTitle = u"Progress";
    CString m_strCancelLabel = u" 取消 ";
    CFont m_font;
};

// Top-level windows created on demand and destroyed together at the end.
extern CList<CWnd*, CWnd*> g_windowList;
void AddToWindowList(CWnd* pWnd);
void RemoveFromWindowList(CWnd* pWnd);
// Destroys every listed window that has a window, deletes every listed object, empties the list.
void DestroyWindowList();
