// CDoubleEdit: an edit field for a decimal number. Keys are judged against the whole text, not
// the caret: a sign only into an empty field, one point, digits always.
#pragma once

#include "platform/Afx.h"

class CDoubleEdit : public CEdit {
public:
    CDoubleEdit() = default;

    // Whether a typed character is taken, given the field's present text.
    static BOOL AcceptsChar(const CString& text, UINT ch);

protected:
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKillFocus();
    DECLARE_MESSAGE_MAP()
};
