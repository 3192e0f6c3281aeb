// CHeaderCtrl: the MFC view of a header control (the column header of a report list).
#pragma once

#include "platform/controls/CommCtrl.h"
#include "platform/win/CWnd.h"

// Adds no state to CWnd: each member sends one header-control message to the attached window and
// casts the reply, so every call needs a live window handle.
class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The control fills only the HDITEM fields named by the mask the caller sets in it beforehand.
    BOOL GetItem(int index, HDITEM* item) const { return static_cast<BOOL>(SendMessage(HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, HDITEM* item) { return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int index, HDITEM* item) { return static_cast<int>(SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index))); }
    // Gives the column's bounds in the header's client coordinates.
    BOOL GetItemRect(int index, LPRECT rect) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect))); }
};
