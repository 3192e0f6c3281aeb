// The window handle type in the shape Windows declares it (a pointer to an opaque struct), for
// the shell functions that take an owner window. The window manager gives it its meaning.
#pragma once

struct HWND__;
using HWND = HWND__*;
