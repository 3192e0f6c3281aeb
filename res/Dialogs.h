// The dialog templates of the program, found by dialog id.
#pragma once

#include "platform/win/DialogTemplate.h"

const qv::DialogTemplate* FindDialogResource(UINT id);
