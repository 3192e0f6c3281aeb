// The Windows handles, messages and styles live with the base types, below the drawing and window
// layers that both speak them; this name stays for the program's code.
#pragma once

#include "platform/base/WinDefs.h"
