// What the two popup viewers share: their size kept in the per-user settings file and their place
// at the pointer.
#pragma once

#include "platform/Afx.h"

namespace popup {

// The section that holds a popup's size: its caption once the UI-text file has been applied.
CString SizeSection(CWnd* pDlg);
// The stored size (or the present one when none is stored), with the window's top-right corner at
// the pointer position of the last message. Nothing keeps the window on screen.
void PlaceAtPointer(CWnd* pDlg, const CString& section);
// Stores the window's outer width and height.
void StoreSize(CWnd* pDlg, const CString& section);

}  // namespace popup
