/*
 * Out-of-line members of CTabCtrl: the short InsertItem forms build a TCITEM from their arguments
 * and end in the TCITEM overload, and the image-list members pass CImageList objects across as raw
 * handles, wrapping what comes back with FromHandle.
 */
#include "platform/controls/CTabCtrl.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int item, LPCTSTR text) { return InsertItem(TCIF_TEXT, item, text, 0, 0); }

LONG CTabCtrl::InsertItem(int item, LPCTSTR text, int image) { return InsertItem(TCIF_TEXT | TCIF_IMAGE, item, text, image, 0); }

// Only the fields named in mask are read by the control, so image and param may hold anything when
// their flag is absent.
LONG CTabCtrl::InsertItem(UINT mask, int item, LPCTSTR text, int image, LPARAM param) {
    TCITEM tab;
    tab.mask = mask;
    tab.pszText = const_cast<LPTSTR>(text);
    tab.iImage = image;
    tab.lParam = param;
    return InsertItem(item, &tab);
}

CSize CTabCtrl::SetItemSize(CSize size) {
    auto r = static_cast<DWORD>(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    // The old item size comes back packed: width in the low word, height in the high word.
    return CSize(LOWORD(r), HIWORD(r));
}

CImageList* CTabCtrl::SetImageList(CImageList* list) {
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CTabCtrl::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}
