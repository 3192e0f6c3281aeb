// How the common controls tell their parent: WM_NOTIFY with the control's handle and id filled in,
// and the little font and text helpers they share. Internal to platform/controls.
#pragma once

#include "platform/base/CString.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace qv {

template <class T>
LRESULT SendNotify(HWND from, UINT code, T& info) {
    NMHDR& hdr = reinterpret_cast<NMHDR&>(info);
    hdr.hwndFrom = from;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(from));
    hdr.code = code;
    HWND parent = GetParent(from);
    if (!parent) return 0;
    return SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

inline LRESULT SendSimpleNotify(HWND from, UINT code) {
    NMHDR hdr;
    return SendNotify(from, code, hdr);
}

inline HFONT FontOr(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Copies a text into a caller's buffer the Windows way: at most size - 1 units and a terminator.
inline int CopyText(const CString& text, LPTSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int n = std::min(text.GetLength(), size - 1);
    for (int i = 0; i < n; ++i) buffer[i] = text[i];
    buffer[n] = 0;
    return n;
}

inline CString TextOf(LPCTSTR text) {
    if (!text || text == reinterpret_cast<LPCTSTR>(static_cast<LONG_PTR>(-1))) return CString();
    return CString(text);
}

}  // namespace qv
