// Small helpers shared by the engine's source files.
#pragma once

#include "configurator/engine/CParamValueItem.h"
#include "configurator/engine/IValueList.h"
#include "platform/base/Collections.h"

namespace configurator {

// A decimal number at the start of a cell (blanks and a sign allowed); 0 for text that is none.
inline int ToInt(const CString& text) {
    const char16_t* p = text.GetString();
    while (*p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n') ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    unsigned value = 0;  // wraps on overflow instead of being undefined
    for (; *p >= u'0' && *p <= u'9'; ++p) value = value * 10u + static_cast<unsigned>(*p - u'0');
    return static_cast<int>(negative ? 0u - value : value);
}

inline bool ContainsId(const CArray<int>& ids, int id) {
    for (int i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == id) return true;
    return false;
}

// The value ids of the rows with a check mark.
inline void RememberChecks(IValueList* list, CArray<int>& out) {
    for (int row = 0; row < list->GetRowCount(); ++row) {
        const CParamValueItem* value = list->GetRowValue(row);
        if (value && list->GetCheck(row)) out.Add(value->m_nValueId);
    }
}

// The value record of the list's first selected row, NULL when none.
inline CParamValueItem* SelectedValue(IValueList* list) {
    const int row = list->GetFirstSelectedRow();
    return row < 0 ? nullptr : list->GetRowValue(row);
}

}  // namespace configurator
