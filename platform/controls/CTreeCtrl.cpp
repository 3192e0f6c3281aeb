/*
 * Out-of-line members of CTreeCtrl: each item accessor fills a TVITEM with TVIF_HANDLE and the
 * mask of the fields it wants, then goes through GetItem or SetItem; the short InsertItem forms
 * end in the one that builds a TVINSERTSTRUCT. GetItemText grows its buffer until the text fits.
 */
#include "platform/controls/CTreeCtrl.h"

#include <string>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

// Only the fields named in mask are read, so state and stateMask matter only with TVIF_STATE and
// param only with TVIF_PARAM.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM param, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCT in;
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = mask;
    in.item.pszText = const_cast<LPTSTR>(text);
    in.item.iImage = image;
    in.item.iSelectedImage = selectedImage;
    in.item.state = state;
    in.item.stateMask = stateMask;
    in.item.lParam = param;
    return InsertItem(&in);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Starts at 256 characters and grows fourfold while the text fills the buffer, a sign it may
    // be cut. Example: a 300-character text fills 255 of 256, so it is read again at 1024 and
    // returned. Past 1 << 22 the text is returned as it is, so the largest buffer tried holds
    // 16777216 characters.
    for (int size = 256;; size *= 4) {
        std::u16string buffer(static_cast<size_t>(size), u'\0');
        TVITEM it;
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = item;
        it.pszText = buffer.data();
        it.cchTextMax = size;
        // A failed read, such as one for an invalid handle, gives an empty string.
        if (!GetItem(&it)) return CString();
        CString text(buffer.c_str());
        if (text.GetLength() < size - 1 || size > (1 << 22)) return text;
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
    TVITEM it;
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = item;
    it.pszText = const_cast<LPTSTR>(text);
    return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEM it;
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    // A failed read also gives 0, so 0 cannot tell a missing item from stored data of 0.
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEM it;
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEM it;
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    it.hItem = item;
    if (!GetItem(&it)) return FALSE;
    image = it.iImage;
    selectedImage = it.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEM it;
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    it.hItem = item;
    it.iImage = image;
    it.iSelectedImage = selectedImage;
    return SetItem(&it);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEM it;
    it.mask = TVIF_STATE | TVIF_HANDLE;
    it.hItem = item;
    it.state = state;
    it.stateMask = mask;
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    if (!rect) return FALSE;
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // textOnly TRUE asks for the rectangle around the label alone, not the whole row.
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int which) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CTreeCtrl::GetImageList(int which) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(which))));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    TVHITTESTINFO info;
    info.pt = point;
    HTREEITEM item = HitTest(&info);
    if (flags) *flags = info.flags;
    return item;
}
