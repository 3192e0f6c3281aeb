/*
 * Records every WM_NOTIFY the common controls send as a Notice, in order. For list-view item
 * changes and clicks it copies the item and its state fields; for tree selection and expansion it
 * copies the new item's lParam; for header clicks it copies the item. Codes then gives just the
 * codes, with focus and "changing" notices left out unless asked for.
 */
#include "CommonCtlTestSupport.h"

namespace qvtest {

// Always claims the notice and sets the result to 0.
BOOL NotifyParent::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    Notice n;
    n.code = hdr->code;
    n.id = static_cast<int>(hdr->idFrom);
    if (hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_ITEMCHANGING || hdr->code == NM_CLICK || hdr->code == NM_DBLCLK) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
        n.item = nm->iItem;
        n.oldState = nm->uOldState;
        n.newState = nm->uNewState;
        n.changed = nm->uChanged;
    }
    if (hdr->code == TVN_SELCHANGED || hdr->code == TVN_ITEMEXPANDED) n.treeParam = reinterpret_cast<NMTREEVIEW*>(lParam)->itemNew.lParam;
    if (hdr->code == HDN_ITEMCLICK) n.item = reinterpret_cast<NMHEADER*>(lParam)->iItem;
    notices.push_back(n);
    if (result) *result = 0;
    return TRUE;
}

// Leaves out NM_SETFOCUS, NM_KILLFOCUS, LVN_ITEMCHANGING and TVN_SELCHANGING unless withFocus is
// set.
std::vector<UINT> NotifyParent::Codes(bool withFocus) const {
    std::vector<UINT> codes;
    for (const auto& n : notices)
        if (withFocus || (n.code != NM_SETFOCUS && n.code != NM_KILLFOCUS && n.code != LVN_ITEMCHANGING && n.code != TVN_SELCHANGING))
            codes.push_back(n.code);
    return codes;
}

BOOL NotifyParent::Make(int cx, int cy) {
    // The class is registered with CS_DBLCLKS so the window receives double-clicks.
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"parent", WS_POPUP | WS_VISIBLE, 10, 10, cx, cy, nullptr, nullptr);
}

}  // namespace qvtest
