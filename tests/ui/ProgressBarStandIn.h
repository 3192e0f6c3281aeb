// The progress bar class for the progress window's tests, when the platform has none registered.
#pragma once

#include "platform/Afx.h"

namespace qvtest {

constexpr UINT kProgressGetPos = WM_USER + 8;
void RegisterProgressBarStandIn();

}  // namespace qvtest
