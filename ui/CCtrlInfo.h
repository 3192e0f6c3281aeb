// What a resizable dialog remembers of one registered control: where it sat when it was
// registered, and by which percentages of the dialog's growth it moves and stretches.
#pragma once

#include "platform/base/CRect.h"

class CCtrlInfo {
public:
    CCtrlInfo() = default;
    virtual ~CCtrlInfo() = default;

    CRect m_rect;            // window rectangle in the dialog's client coordinates at registration
    int m_nMoveXPercent = 0;  // both horizontal edges move by this share of the width growth
    int m_nMoveYPercent = 0;  // both vertical edges move by this share of the height growth
    int m_nSizeXPercent = 0;  // the right edge moves by this further share of the width growth
    int m_nSizeYPercent = 0;  // the bottom edge moves by this further share of the height growth
};
