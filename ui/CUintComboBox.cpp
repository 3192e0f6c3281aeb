/*
 * Keeps the combo's edit text to decimal digits: each edit update strips every other character,
 * and losing the focus turns an empty text into "0".
 */
#include "ui/CUintComboBox.h"

BEGIN_MESSAGE_MAP(CUintComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocus)
    ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
END_MESSAGE_MAP()

CString CUintComboBox::FilterText(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= u'0' && text[i] <= u'9') out += text[i];
    return out;
}

void CUintComboBox::OnEditUpdate() {
    CString text;
    GetWindowText(text);
    CString filtered = FilterText(text);
    SetWindowText(filtered);
    // The caret goes after the last digit: typing "1a2" leaves "12" with the caret at 2.
    SetEditSel(filtered.GetLength(), filtered.GetLength());
}

void CUintComboBox::OnKillFocus() {
    CString text;
    GetWindowText(text);
    CString filtered = FilterText(text);
    if (filtered.IsEmpty()) filtered = u"0";
    SetWindowText(filtered);
}
