// The JPEG copy of a picture that the picture viewers and the picture page offer as "SaveAs".
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace Gdiplus {
class Image;
}

// The picture as a JPEG file of quality 100 under path, whose trailing ".jpg" repeats (compared
// case-sensitively) are replaced by one ".jpg". Returns the path written to; FALSE in *saved when
// nothing was written (no picture, no encoder, a failing write).
CString SaveImageAsJpeg(Gdiplus::Image* image, CString path, BOOL* saved = nullptr);
