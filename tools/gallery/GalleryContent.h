// What the gallery dialog shows in its pictures, the headless one and the live one alike:
// the combo boxes, the two progress bars and the picture filled in.
#pragma once

#include "platform/Afx.h"

// Fills the dialog's combo boxes, progress bars and picture; returns the picture, which the
// caller deletes after the dialog is gone.
HBITMAP FillGalleryControls(CWnd& dialog);
