// CListCtrl: the MFC view of a list view ("SysListView32"), with the members the program uses. An
// owner-drawn list gets its WM_DRAWITEM back from the parent and draws in DrawItem.
#pragma once

#include "platform/base/Collections.h"
#include "platform/controls/CHeaderCtrl.h"
#include "platform/controls/CommCtrl.h"
#include "platform/gdi/CImageList.h"
#include "platform/win/CWnd.h"

namespace qv {

// What every list view of the process has done, for tests that check that a list's cost does not
// grow with its length: layouts, item labels measured, items painted (by the list or by a list
// that paints its own items).
struct ListViewWork {
    // The counters start at zero and are plain longs with no locking.
    long layouts = 0;
    long itemsMeasured = 0;
    long itemsPainted = 0;
};
// Returns a reference, so a test can read the counts or set them back to zero in place.
ListViewWork& ListViewWorkDone();

}  // namespace qv

// Besides the cached header wrapper, the class holds no state of its own. Most members send one
// LVM_ message and cast the reply.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    CListCtrl() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Items.
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Inserts at item->iItem and returns the index the item actually got, or -1 on failure.
    int InsertItem(const LVITEM* item) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int item, LPCTSTR text);
    int InsertItem(int item, LPCTSTR text, int image);
    int InsertItem(UINT mask, int item, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param);
    // Removes one item, and the items after it move up by one index.
    BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The control fills only the fields named by item->mask, for the item and sub-item the caller
    // sets.
    BOOL GetItem(LVITEM* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int item, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM param);
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    int GetItemText(int item, int subItem, LPTSTR buffer, int size) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    // An item index of -1 applies the change to every item in the list.
    BOOL SetItemState(int item, LVITEM* item2) { return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(item2))); }
    // Only the state bits named in mask are returned.
    UINT GetItemState(int item, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask)); }
    // The state image index sits in bits 12 to 15, and index 2 means checked. For example, a state
    // of 0x2000 shifts down to 2 and gives TRUE, while 0x1000 gives 1, meaning unchecked.
    BOOL GetCheck(int item) const { return (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) == 2; }
    // Index 2 marks the item checked and index 1 unchecked. Limiting the mask to
    // LVIS_STATEIMAGEMASK leaves the selection and focus bits as they were.
    BOOL SetCheck(int item, BOOL check = TRUE) { return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    // Starting from -1 searches from the first item; otherwise the search begins after the given
    // item.
    int GetNextItem(int item, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), flags)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    // The reply is the previous selection mark.
    int SetSelectionMark(int item) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, item)); }
    // The selected items in order: the position is the index + 1, NULL after the last.
    POSITION GetFirstSelectedItemPosition() const;
    // Use it in a loop such as: pos = GetFirstSelectedItemPosition(); while (pos) i =
    // GetNextSelectedItem(pos).
    int GetNextSelectedItem(POSITION& pos) const;

    // Columns.
    int InsertColumn(int col, const LVCOLUMN* column) { return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column))); }
    // Builds an LVCOLUMN and returns the index of the new column, or -1 on failure.
    int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int col) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col))); }
    BOOL GetColumn(int col, LVCOLUMN* column) const { return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column))); }
    BOOL SetColumn(int col, const LVCOLUMN* column) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column))); }
    int GetColumnWidth(int col) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col))); }
    // MAKELPARAM keeps only the low 16 bits of the width.
    BOOL SetColumnWidth(int col, int width) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), MAKELPARAM(width, 0))); }
    // The returned pointer belongs to this list and is reused on every call; the caller must not
    // delete it.
    CHeaderCtrl* GetHeaderCtrl() const;

    // Look.
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // With a zero mask in WPARAM, every extended style bit is replaced by the given value. The
    // reply is the previous set of styles.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;
    CSize SetIconSpacing(int cx, int cy);
    CSize SetIconSpacing(CSize size) { return SetIconSpacing(size.cx, size.cy); }
    BOOL Arrange(UINT code) { return static_cast<BOOL>(SendMessage(LVM_ARRANGE, code)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
    BOOL SetTextColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c))); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
    BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c))); }
    // Measures the text in the list's current font.
    int GetStringWidth(LPCTSTR text) const { return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text))); }
    // The wrapper comes from CWnd::FromHandle, so the caller must not delete it.
    CWnd* GetToolTips() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETTOOLTIPS))); }

    // Geometry and scrolling.
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int item, int subItem, int code, CRect& rect) const;
    BOOL GetItemPosition(int item, LPPOINT point) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(point))); }
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info) { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // When partialOk is nonzero, an item that is already partly visible is not scrolled.
    BOOL EnsureVisible(int item, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk)); }
    // The horizontal amount goes in WPARAM and the vertical amount in LPARAM.
    BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    // Only marks the items for repainting; they are drawn at the next paint.
    BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last)); }

    // Owner drawing (LVS_OWNERDRAWFIXED).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}
    // Routes a reflected WM_DRAWITEM to DrawItem. The default DrawItem does nothing, so an
    // owner-drawn list needs a subclass that overrides it.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Mutable so that the const GetHeaderCtrl can attach it to the header window.
    mutable CHeaderCtrl m_header;
};
