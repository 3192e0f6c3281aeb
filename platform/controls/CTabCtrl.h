// CTabCtrl: the MFC view of a tab control ("SysTabControl32"), with the members the program uses.
#pragma once

#include "platform/controls/CommCtrl.h"
#include "platform/gdi/CImageList.h"
#include "platform/win/CWnd.h"

// Each inline member sends one tab control message to the window and casts the answer; tabs are
// addressed by zero-based index.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    // Returns the new tab's index, or -1 when the insert fails; an index past the end appends.
    LONG InsertItem(int item, TCITEM* tab) { return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tab))); }
    LONG InsertItem(int item, LPCTSTR text);
    LONG InsertItem(int item, LPCTSTR text, int image);
    LONG InsertItem(UINT mask, int item, LPCTSTR text, int image, LPARAM param);
    // Deleting a tab moves the indexes of the tabs after it down by one.
    BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(item))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    BOOL GetItem(int item, TCITEM* tab) const { return static_cast<BOOL>(SendMessage(TCM_GETITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tab))); }
    BOOL SetItem(int item, TCITEM* tab) { return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(tab))); }
    // -1 when no tab is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the previously selected index, or -1; TCM_SETCURSEL sends neither TCN_SELCHANGING
    // nor TCN_SELCHANGE to the parent.
    int SetCurSel(int item) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(item))); }
    int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
    void SetCurFocus(int item) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(item)); }
    BOOL GetItemRect(int item, LPRECT rect) const { return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect))); }
    int HitTest(TCHITTESTINFO* info) const { return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // larger TRUE turns a display rectangle into the window rectangle that holds it; FALSE turns a
    // window rectangle into its display area, both in place.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect)); }
    CSize SetItemSize(CSize size);
    int GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
};
