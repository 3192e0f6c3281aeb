// CGdipButtonEx: the picture button of ordinary dialogs; clicks reach the parent as BN_CLICKED.
#pragma once

#include "ui/CGdipButtonBase.h"

class CGdipButtonEx : public CGdipButtonBase {
    DECLARE_DYNAMIC(CGdipButtonEx)

public:
    CGdipButtonEx() = default;

    // FALSE: every later paint shows the grey look, whatever the state; TRUE: the usual looks.
    void SetFixedLook(BOOL bNormal);
};
