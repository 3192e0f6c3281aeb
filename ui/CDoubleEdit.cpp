/*
 * Rejects typed characters that would break a decimal number, and writes "0" into a field that is
 * empty when the focus leaves.
 */
#include "ui/CDoubleEdit.h"

BEGIN_MESSAGE_MAP(CDoubleEdit, CEdit)
    ON_WM_CHAR()
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

BOOL CDoubleEdit::AcceptsChar(const CString& text, UINT ch) {
    const bool digit = ch >= u'0' && ch <= u'9';
    if (digit || ch == VK_BACK) return TRUE;
    // A selection is not taken into account, so typing "-" over a fully selected "5" is rejected.
    if (text.IsEmpty()) return ch == u'+' || ch == u'-' || ch == u'.';
    return ch == u'.' && text.Find(u'.') < 0;
}

void CDoubleEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    CString text;
    GetWindowText(text);
    if (AcceptsChar(text, ch)) CEdit::OnChar(ch, repeat, flags);
}

void CDoubleEdit::OnKillFocus() {
    // A lone "-" or "." is not empty, so it stays.
    if (GetWindowTextLength() == 0) SetWindowText(u"0");
}
