// CGdipButton: the picture button of the racks. A click reaches the parent as the registered
// message "ipc_BBRMsg" (wParam 1, lParam the button), never as BN_CLICKED.
#pragma once

#include "ui/CGdipButtonBase.h"

// The number of "ipc_BBRMsg", registered when the program starts (or at first use).
UINT GetBBRMsg();

class CGdipButton : public CGdipButtonBase {
    DECLARE_DYNAMIC(CGdipButton)

public:
    CGdipButton() = default;

protected:
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};
