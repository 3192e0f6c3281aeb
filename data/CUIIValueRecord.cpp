/*
 * Compares records position by position, case-sensitively, and exchanges two strings in place
 * through ElementAt, ignoring out-of-range indexes.
 */
#include "data/CUIIValueRecord.h"

#include <utility>

BOOL CUIIValueRecord::operator==(const CUIIValueRecord& other) const {
    if (GetSize() != other.GetSize()) return FALSE;
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) != other.GetAt(i)) return FALSE;
    return TRUE;
}

void CUIIValueRecord::Swap(int i, int j) {
    if (i < 0 || j < 0 || i >= GetSize() || j >= GetSize()) return;
    std::swap(ElementAt(i), ElementAt(j));
}
