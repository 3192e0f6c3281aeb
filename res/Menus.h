// The menu templates of the program, found by menu id.
#pragma once

#include "platform/controls/Menu.h"

const qv::MenuTemplate* FindMenuResource(UINT id);
