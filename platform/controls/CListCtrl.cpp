/*
 * Implements the list view wrapper's out-of-line members: each one builds an LVITEM, LVCOLUMN,
 * RECT or hit-test record on the stack, fills just the fields its message reads, and sends it to
 * the list's window. The convenience overloads route into the struct-taking forms declared inline
 * in the class, so those are the points where the messages go out. A selection walk encodes an
 * item index as a POSITION, the header wrapper is cached in m_header and re-attached when the list
 * reports a different header window, and a WM_DRAWITEM reflected from the parent is routed to the
 * virtual DrawItem.
 */
#include "platform/controls/CListCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

BOOL CListCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::CreateEx(exStyle, WC_LISTVIEW, nullptr, style, rect, parent, id);
}

// Passes only LVIF_TEXT, so the zero image, state and param are ignored by the control.
int CListCtrl::InsertItem(int item, LPCTSTR text) { return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int item, LPCTSTR text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

// The control reads only the fields named by mask, so the others need not be meaningful.
int CListCtrl::InsertItem(UINT mask, int item, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param) {
    LVITEM it;
    it.mask = mask;
    it.iItem = item;
    it.pszText = const_cast<LPTSTR>(text);
    it.state = state;
    it.stateMask = stateMask;
    it.iImage = image;
    it.lParam = param;
    return InsertItem(&it);
}

BOOL CListCtrl::SetItem(int item, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM param) {
    LVITEM it;
    it.mask = mask;
    it.iItem = item;
    it.iSubItem = subItem;
    it.pszText = const_cast<LPTSTR>(text);
    it.iImage = image;
    it.state = state;
    it.stateMask = stateMask;
    it.lParam = param;
    return SetItem(&it);
}

// LVM_SETITEMTEXT takes the item index in WPARAM and reads only iSubItem and pszText, so no mask
// is set.
BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = const_cast<LPTSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

// The reply is the number of characters copied, not counting the terminating null.
int CListCtrl::GetItemText(int item, int subItem, LPTSTR buffer, int size) const {
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = buffer;
    it.cchTextMax = size;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

// Tries buffers of 256, 1024, 4096 characters and so on. A count of size - 1 means the text may
// have been cut, so it tries again four times larger. For example, a 300-character text gives 255
// at 256, which is not below 255, then 300 at 1024, which is returned. The last try uses
// 16,777,216 characters, the first size past 1 << 22, and returns whatever fitted.
CString CListCtrl::GetItemText(int item, int subItem) const {
    // Grow the buffer until the text fits, so long texts come back whole.
    for (int size = 256;; size *= 4) {
        std::u16string buffer(static_cast<size_t>(size), u'\0');
        int n = GetItemText(item, subItem, buffer.data(), size);
        if (n < size - 1 || size > (1 << 22)) return CString(buffer.c_str());
    }
}

// Sub-item 0 with LVIF_PARAM alone changes only the item's lParam.
BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    return SetItem(item, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = item;
    // A failed read returns 0, which cannot be told apart from a stored 0.
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEM it;
    it.state = state;
    it.stateMask = mask;
    return SetItemState(item, &it);
}

// The index is stored plus one, so item 0 becomes a non-null POSITION of 1 and null is left to
// mean that no items remain.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int i = GetNextItem(-1, LVNI_SELECTED);
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(i + 1));
}

// Returns the index that pos stands for, then moves pos to the next selected item or to null. pos
// must come non-null from GetFirstSelectedItemPosition or an earlier call. For example, with items
// 0 and 3 selected, the first position is 1; the first call returns 0 and sets pos to 4, and the
// next call returns 3 and sets pos to null.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int i = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    int next = GetNextItem(i, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(next + 1));
    return i;
}

// A width or subItem of -1 means not given, so its mask bit is left off and the control uses its
// own value.
int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width, int subItem) {
    LVCOLUMN c;
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.pszText = const_cast<LPTSTR>(heading);
    c.fmt = format;
    if (width != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    if (subItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = subItem;
    }
    return InsertColumn(col, &c);
}

// The list keeps one header wrapper and hands out its address. The wrapper is re-attached only
// when the list reports a different header window than the one it holds, releasing the old handle
// first.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    HWND h = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!h) return nullptr;
    if (m_header.m_hWnd != h) {
        if (m_header.m_hWnd) m_header.Detach();
        m_header.Attach(h);
    }
    return &m_header;
}

// A null list sends a null handle, which removes the list. The reply is the previous list's
// handle, wrapped by FromHandle.
CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
    auto old = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                                        reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
    return CImageList::FromHandle(old);
}

CImageList* CListCtrl::GetImageList(int which) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which))));
}

// The reply packs the previous spacing, with cx in the low word and cy in the high word.
CSize CListCtrl::SetIconSpacing(int cx, int cy) {
    auto r = static_cast<DWORD>(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
    return CSize(LOWORD(r), HIWORD(r));
}

// LVM_GETITEMRECT reads which part of the item to measure from rect->left before it fills the
// rectangle, so the code is written there. A null rect returns FALSE without sending anything.
BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

// LVM_GETSUBITEMRECT reads the sub-item from top and the part code from left before it overwrites
// the rectangle with the result.
BOOL CListCtrl::GetSubItemRect(int item, int subItem, int code, CRect& rect) const {
    rect.top = subItem;
    rect.left = code;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
}

// flags is optional; when it is given it receives where the point fell relative to the returned
// item.
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    LVHITTESTINFO info;
    info.pt = point;
    int i = HitTest(&info);
    if (flags) *flags = info.flags;
    return i;
}

// Only a reflected WM_DRAWITEM is handled here; it goes to DrawItem and is reported as handled
// with a result of TRUE, while every other message goes to CWnd.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}
