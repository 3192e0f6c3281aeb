/*
 * Filters the edit text of the combo box down to a decimal number on every edit, and writes "0"
 * into a field that is empty when the focus leaves.
 */
#include "ui/CDoubleComboBox.h"

BEGIN_MESSAGE_MAP(CDoubleComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocus)
    ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
END_MESSAGE_MAP()

CString CDoubleComboBox::FilterText(const CString& text) {
    CString out;
    bool point = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        const bool digit = ch >= u'0' && ch <= u'9';
        bool keep = digit;
        if (i == 0 && (ch == u'+' || ch == u'-')) keep = true;
        // Only the first point is kept, so "-1.2.3a" becomes "-1.23". A sign counts only at index
        // 0 of the input, so "a-1" becomes "1".
        if (ch == u'.' && !point) keep = point = true;
        if (keep) out += ch;
    }
    return out;
}

void CDoubleComboBox::OnEditUpdate() {
    CString text;
    GetWindowText(text);
    CString filtered = FilterText(text);
    SetWindowText(filtered);
    // Rewriting the text moves the caret to the end after every edit.
    SetEditSel(filtered.GetLength(), filtered.GetLength());
}

void CDoubleComboBox::OnKillFocus() {
    CString text;
    GetWindowText(text);
    CString filtered = FilterText(text);
    // A lone sign such as "-" is not empty and stays as it is.
    if (filtered.IsEmpty()) filtered = u"0";
    SetWindowText(filtered);
}
