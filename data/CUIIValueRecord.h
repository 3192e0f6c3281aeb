// One row of text values of a query result, or the record of its field names.
#pragma once

#include "platform/base/Collections.h"

class CUIIValueRecord : public CStringArray {
public:
    CUIIValueRecord() = default;
    CUIIValueRecord(const CStringArray& values) { Copy(values); }
    CUIIValueRecord(const CUIIValueRecord& other) : CStringArray() { Copy(other); }
    CUIIValueRecord& operator=(const CStringArray& values) {
        if (this != &values) Copy(values);
        return *this;
    }
    CUIIValueRecord& operator=(const CUIIValueRecord& other) {
        if (this != &other) Copy(other);
        return *this;
    }
    ~CUIIValueRecord() override = default;

    // Same count and every position equal, case-sensitively.
    BOOL operator==(const CUIIValueRecord& other) const;
    BOOL operator!=(const CUIIValueRecord& other) const { return !(*this == other); }
    // Exchanges two positions; nothing when either lies outside the record.
    void Swap(int i, int j);
};
