// The image encoder the picture savers use, found by its MIME type.
#pragma once

#include "platform/base/Guid.h"
#include "platform/base/WinTypes.h"

// The index of the first encoder whose MIME type equals format (case-sensitive), its CLSID
// stored in clsid; -1 when there is none or the encoder list cannot be had.
int GetEncoderClsid(const WCHAR* format, CLSID* clsid);
