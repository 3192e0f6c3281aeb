// The JPEG copy of a picture that the picture viewers and the picture page offer as "SaveAs".
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;
namespace Gdiplus {
class Image;
}

// The picture as a JPEG file of quality 100 under path, whose trailing ".jpg" repeats (compared
// case-sensitively) are replaced by one ".jpg". Returns the path written to; FALSE in *saved when
// nothing was written (no picture, no encoder, a failing write).
CString SaveImageAsJpeg(Gdiplus::Image* image, CString path, BOOL* saved = nullptr);

// The picture's popup menu ("SaveAs") at the pointer; its command goes to owner.
void ShowPictureMenu(CWnd* owner);
// The save dialog for the JPEG copy, in the program directory; FALSE when the user cancels.
BOOL AskJpegSavePath(CString& path);
