// The CRT's path splitter: drive ("C:"), directory (with its final separator), file name
// and extension (with its point). "\" and "/" both separate.
#pragma once

#include "platform/base/WinTypes.h"

constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;

// Each part may be null with size 0. Returns 0, or EINVAL / ERANGE (all parts emptied) when
// the path is null or a part does not fit its buffer.
int _wsplitpath_s(LPCWSTR path, LPWSTR drive, size_t driveSize, LPWSTR dir, size_t dirSize, LPWSTR fname,
                  size_t fnameSize, LPWSTR ext, size_t extSize);
