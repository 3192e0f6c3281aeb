// The natural compare as its tokens describe it, run on copies of the texts: upper-cased, taken
// apart run by run with TakeNumberOrTextRun and IsNumberString, numbers read by strtod. The
// allocation-free CompareNatural must give the same answer for every pair (the unit tests and the
// natural_sort fuzz target check it).
#pragma once

#include "common/StringHelpers.h"

#include <cstdlib>
#include <string>

namespace qvtest {

inline int ReferenceNatural(CString a, CString b, BOOL exact) {
    if (!exact) {
        a.MakeUpper();
        b.MakeUpper();
    }
    if (a == b) return 0;
    if (b.IsEmpty()) return 1;
    if (a.IsEmpty()) return -1;
    for (;;) {
        const CString ta = TakeNumberOrTextRun(a);
        const CString tb = TakeNumberOrTextRun(b);
        const BOOL na = IsNumberString(ta), nb = IsNumberString(tb);
        if (na != nb) return na ? 1 : -1;
        if (na) {
            std::string x, y;
            for (char16_t c : ta.str()) x += static_cast<char>(c);
            for (char16_t c : tb.str()) y += static_cast<char>(c);
            const double dx = std::strtod(x.c_str(), nullptr), dy = std::strtod(y.c_str(), nullptr);
            if (dx - dy > 0.000001) return 1;
            if (dy - dx > 0.000001) return -1;
            if (ta.GetLength() != tb.GetLength()) return ta.GetLength() > tb.GetLength() ? 1 : -1;
        } else if (ta != tb) {
            return ta.str() < tb.str() ? -1 : 1;
        }
        if (ta.IsEmpty() || tb.IsEmpty() || (a.IsEmpty() && b.IsEmpty())) return 0;
    }
}

}  // namespace qvtest
