// The QR picture writer of the thumbnail page and the QR-code dialog: a 24-bit BMP file in the
// temporary folder with the QR code of a text, blue modules on white, 8 x 8 pixels a module.
#pragma once

#include "platform/base/CString.h"

// Path of a new BMP file with the QR code of text; empty for an empty text, and for a text the
// symbol cannot hold or a file that cannot be written.
CString MakeQrBitmap(CString text);
// Removes a file MakeQrBitmap made, with the empty ".tmp" file its name was taken from.
void RemoveQrBitmap(const CString& path);
