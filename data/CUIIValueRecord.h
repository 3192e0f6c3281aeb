// One row of text values of a query result, or the record of its field names.
#pragma once

#include "platform/base/Collections.h"

#include <utility>

class CUIIValueRecord : public CStringArray {
public:
    CUIIValueRecord() = default;
    CUIIValueRecord(const CStringArray& values) { Copy(values); }
    CUIIValueRecord(CStringArray&& values) noexcept : CStringArray(std::move(values)) {}
    CUIIValueRecord(const CUIIValueRecord& other) : CStringArray() { Copy(other); }
    // Moves hand over the strings' storage, so that a table grows and rows travel without copies.
    CUIIValueRecord(CUIIValueRecord&& other) noexcept : CStringArray(std::move(other)) {}
    CUIIValueRecord& operator=(const CStringArray& values) {
        if (this != &values) Copy(values);
        return *this;
    }
    CUIIValueRecord& operator=(const CUIIValueRecord& other) {
        if (this != &other) Copy(other);
        return *this;
    }
    CUIIValueRecord& operator=(CUIIValueRecord&& other) noexcept {
        if (this != &other) CStringArray::operator=(std::move(other));
        return *this;
    }
    ~CUIIValueRecord() override = default;

    // Same count and every position equal, case-sensitively.
    BOOL operator==(const CUIIValueRecord& other) const;
    BOOL operator!=(const CUIIValueRecord& other) const { return !(*this == other); }
    // Exchanges two positions; nothing when either lies outside the record.
    void Swap(int i, int j);
};
