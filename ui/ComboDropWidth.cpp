/*
 * Sets a combo box's dropped-list width from its entries, measured in the combo's own font; an
 * empty list gets only the margin.
 */
#include "ui/ComboDropWidth.h"

#include "platform/Afx.h"

#include <algorithm>

void FitDroppedWidth(CComboBox* combo) {
    if (!combo || !::IsWindow(combo->GetSafeHwnd())) return;
    CClientDC dc(combo);
    CFont* old = dc.SelectObject(combo->GetFont());
    int widest = 0;
    const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx) + scrollBar);
    }
    // A margin of one "0" beyond the widest text plus scroll bar.
    widest += dc.GetTextExtent(CString(u"0")).cx;
    dc.SelectObject(old);
    combo->SetDroppedWidth(static_cast<UINT>(widest));
}
