/*
 * Registers the "ipc_BBRMsg" message once, through a function-local static, and turns each
 * reflected click into that message, sent to the parent with the button itself as lParam.
 */
#include "ui/CGdipButton.h"

UINT GetBBRMsg() {
    static const UINT id = ::RegisterWindowMessage(u"ipc_BBRMsg");
    return id;
}

IMPLEMENT_DYNAMIC(CGdipButton, CGdipButtonBase)

BEGIN_MESSAGE_MAP(CGdipButton, CGdipButtonBase)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CGdipButton::OnClicked() {
    CWnd* parent = GetParent();
    if (!parent) return;
    parent->SendMessage(GetBBRMsg(), 1, reinterpret_cast<LPARAM>(this));
}
