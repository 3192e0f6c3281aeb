/*
 * Casts the sort's LPARAMs back to grid cells and lets CompareNatural order their texts; a null
 * cell ends in a tie.
 */
#include "ui/GridTextSort.h"

#include "common/StringHelpers.h"
#include "platform/controls/CGridCell.h"

int CompareCellTextNatural(LPARAM cell1, LPARAM cell2, LPARAM) {
    const auto* a = reinterpret_cast<const CGridCell*>(cell1);
    const auto* b = reinterpret_cast<const CGridCell*>(cell2);
    if (!a || !b) return 0;
    return CompareNatural(a->Text(), b->Text(), FALSE);
}
