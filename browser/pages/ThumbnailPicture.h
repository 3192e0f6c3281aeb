// The pictures of the thumbnail pages: a picture file made into a thumbnail, the new mark laid
// over it, and the result put into a slot of the page's image list.
#pragma once

#include "platform/Afx.h"

namespace Gdiplus {
class Bitmap;
}

// The file's picture as a thumbnail for a thumbWidth x thumbHeight box: copied when it has exactly
// that size, otherwise stretched (aspect ratio not kept). Null when the file cannot be decoded.
Gdiplus::Bitmap* MakeThumbnailPicture(const CString& path, int thumbWidth, int thumbHeight);
// Every pixel of the mark picture that is not exactly white, copied onto the thumbnail at the same
// place. Nothing when the mark cannot be decoded.
void OverlayNewMark(Gdiplus::Bitmap* thumbnail, const CString& markPath);
// The thumbnail over white into slot index of the image list.
BOOL PutThumbnail(CImageList& list, int index, Gdiplus::Bitmap* thumbnail);
