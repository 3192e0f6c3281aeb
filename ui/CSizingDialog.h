// The base of every dialog of the program that the user or its parent may resize: registered
// controls move and stretch by fixed percentages of the growth of the dialog since it was
// created, and the dialog is never made smaller than that creation size.
//
// Derived dialogs register their controls in OnInitDialog, while the dialog still has its
// template size; a control registered after a resize would be moved again by the full growth.
#pragma once

#include "platform/Afx.h"
#include "ui/CCtrlInfo.h"

class CSizingDialog : public CDialog {
    DECLARE_DYNAMIC(CSizingDialog)

public:
    CSizingDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CSizingDialog() override;

    // Each records the control's current rectangle as its base and sets only the percentages it
    // names; FALSE, with nothing registered, when the control has no window.
    BOOL SetControlMove(UINT nID, int nMoveXPercent, int nMoveYPercent);
    BOOL SetControlMove(CWnd* pWnd, int nMoveXPercent, int nMoveYPercent);
    BOOL SetControlSize(UINT nID, int nSizeXPercent, int nSizeYPercent);
    BOOL SetControlSize(CWnd* pWnd, int nSizeXPercent, int nSizeYPercent);
    BOOL SetControlMoveX(UINT nID, int nMoveXPercent);
    BOOL SetControlMoveY(UINT nID, int nMoveYPercent);
    BOOL SetControlSizeX(UINT nID, int nSizeXPercent);
    BOOL SetControlSizeY(UINT nID, int nSizeYPercent);

    // The outer size the dialog was created at, which it is laid out for.
    CSize GetCreationSize() const { return m_rcInitial.Size(); }

    // The dialog can then not be made taller (wider) than its creation size either.
    void LockHeight() { m_bLockHeight = TRUE; }
    void LockWidth() { m_bLockWidth = TRUE; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Places every registered control for the dialog's present size.
    void ResizeControls();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()

private:
    // The record of a control that has a window, made when it has none yet, with its base
    // rectangle read again; null when the control has no window.
    CCtrlInfo* Register(CWnd* pWnd);
    CRect ClientRectOf(HWND hWnd) const;

    CRect m_rcInitial;       // outer window rectangle at creation; only its size is used
    CMapPtrToPtr m_ctrlMap;  // control window handle -> CCtrlInfo*, owned
    BOOL m_bLockHeight = FALSE;
    BOOL m_bLockWidth = FALSE;
};
