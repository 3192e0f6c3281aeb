// What the content pages share as windows: each is a resizable child dialog of the main window's
// content area that never ends as a dialog (Esc and Enter are swallowed), closes by destroying
// itself, and lays its registered controls out again on every resize with both sizes above 0.
// A page adds its controls, what it moves itself after a resize, and its own messages.
#pragma once

#include "platform/Afx.h"
#include "ui/CSizingDialog.h"

// A resize of this type lays nothing out. 6 is the value of SW_MINIMIZE, a show command rather
// than a size type: the window manager sends no WM_SIZE with it (a minimised window's type is
// SIZE_MINIMIZED), so in practice every resize passes.
constexpr UINT kSizeTypeShowMinimize = 6;

class CContentPage : public CSizingDialog {
    DECLARE_DYNAMIC(CContentPage)

public:
    CContentPage(UINT nIDTemplate, CWnd* pParent);

    // A key-down of Esc or Enter, which the pages swallow.
    static bool IsSwallowedKey(const MSG* pMsg);

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // After the relayout of a resize: what the page moves or repaints itself.
    virtual void OnPageResized(int cx, int cy) {}

    // The private query, answered with 1 by the pages whose message map names it.
    afx_msg LRESULT OnPrivateQuery(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

protected:
    // Whether a resize of type kSizeTypeShowMinimize is passed over; the thumbnail, QR-code and
    // drawing-library pages lay it out as any other.
    bool m_bPassOverShowMinimize = true;
};
