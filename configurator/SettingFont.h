// The fonts of the configurator pages, described in section Font of the per-user settings file as
// "face,height,bold" (for example "宋体,12,1").
#pragma once

#include "platform/base/CString.h"

class CFont;

// A new font from the value of key (default when missing); NULL when the value is empty or not of
// exactly three comma-separated parts, and the control keeps its dialog font. The caller owns it.
CFont* CreateSettingFont(const CString& key, const CString& defaultValue);
