// Base64 of texts in the ANSI code page (GBK): stored passwords and characteristic names.
#pragma once

#include "platform/base/CString.h"

// Characters outside the alphabet are skipped; input without its "=" fill loses its last
// incomplete group; the bytes up to the first zero byte are the GBK text of the result.
CString Base64Decode(const char16_t* text);
// Standard alphabet with "=" fill and a CR LF after every full line of 76 characters.
CString Base64Encode(CString text);
