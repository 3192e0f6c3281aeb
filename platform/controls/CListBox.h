// CListBox: the program's view of a "ListBox" control.
#pragma once

#include "platform/controls/ControlDefs.h"
#include "platform/win/CWnd.h"

// Each member sends one LB_ message to the window and casts the reply; the class keeps no state of
// its own beyond CWnd.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    CListBox() = default;
    // Creates a window of the list box class with no window text.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
    }

    // The reply is the new item's index, or a negative error code when the control could not add
    // it.
    int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCTSTR text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    int GetText(int index, LPTSTR buffer) const {
        return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    // Asks for the length first and then reads into a buffer one longer, zero-filled, so the text
    // and its terminating null fit. For example, a 5-character item gets a 6-character buffer. A
    // negative length, as for a bad index, empties the string instead of reading.
    void GetText(int index, CString& text) const {
        int n = GetTextLen(index);
        if (n < 0) {
            text.Empty();
            return;
        }
        std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
        GetText(index, buffer.data());
        // Copying from c_str stops at the first null, so the buffer's spare zero never becomes
        // part of the text.
        text = buffer.c_str();
    }
    // The search begins after startAfter and wraps around; -1 searches the whole list from the
    // top.
    int FindString(int startAfter, LPCTSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, LPCTSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int startAfter, LPCTSTR text) {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // Reads back the same value SetItemData stores, only reinterpreted as a pointer, so the two
    // pairs can be mixed on one item.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
    int GetItemHeight(int index = 0) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    // MAKELPARAM keeps only the low 16 bits of the height.
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0))); }
    int GetItemRect(int index, LPRECT rect) const {
        return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // The point is packed into the LPARAM; the reply carries the nearest item in its low word and
    // a nonzero high word when the point lies outside the client area. Only the low word is
    // returned, so the index is limited to 16 bits.
    UINT ItemFromPoint(CPoint p, BOOL& outside) const {
        DWORD r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y)));
        outside = HIWORD(r) != 0;
        return LOWORD(r);
    }
};
