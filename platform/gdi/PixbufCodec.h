// Reading and writing picture files through gdk-pixbuf, into and out of ArgbBuffer pixels.
// Safe to use from any thread: each call works on its own decoder and buffers.
#pragma once

#include "platform/base/CString.h"
#include "platform/gdi/ArgbBuffer.h"

namespace qv {

// How reading or writing a picture went; the GDI+ layer above turns it into its Status.
enum class PictureStatus { Ok, InvalidParameter, OutOfMemory, FileNotFound, UnknownImageFormat, WriteFailed };

// Decodes a bmp, jpeg, png, gif (first frame), tiff or ico file named by a Windows-style path.
// The format is read from the content, as Windows does, not from the extension. A missing file
// gives FileNotFound, any other format or a damaged file UnknownImageFormat, a picture whose
// declared size is beyond our limits (PictureHeader.h) OutOfMemory, refused before any decoder
// allocates; the buffer is then empty. hasAlpha tells whether the file
// carries transparency.
PictureStatus LoadPictureFile(const CString& path, ArgbBuffer* pixels, bool* hasAlpha);

// Encodes with a gdk-pixbuf saver ("jpeg", "png", "bmp") into a Windows-style path. Quality
// (0..100) is used by JPEG only; JPEG and BMP drop alpha. A file that cannot be written gives
// WriteFailed.
PictureStatus SavePictureFile(const ArgbBuffer& pixels, const CString& path, const char* saver, int jpegQuality);

}  // namespace qv
