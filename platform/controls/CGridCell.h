// A cell of the grid control (CGridCtrl) with its text, drawing format and font, and the positions
// the grid speaks in: one cell (CCellID) and a block of cells (CCellRange).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <cstdint>

#ifndef QV_PFNLVCOMPARE_DEFINED
#define QV_PFNLVCOMPARE_DEFINED
// A sort compare: the two items (for the grid, CGridCell pointers) and the caller's data; below,
// at or above zero as the first sorts before, with or after the second.
typedef int (*PFNLVCOMPARE)(LPARAM item1, LPARAM item2, LPARAM data);
#endif

// One cell: row and column from 0; -1 for none.
struct CCellID {
    int row = -1;
    int col = -1;
    CCellID() = default;
    CCellID(int r, int c) : row(r), col(c) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }
};

// The cells from (min row, min column) to (max row, max column), both corners included.
class CCellRange {
public:
    CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
        : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol) {}
    bool IsValid() const { return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMinRow <= m_nMaxRow && m_nMinCol <= m_nMaxCol; }
    bool InRange(int row, int col) const { return IsValid() && row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol; }
    bool Intersects(const CCellRange& o) const {
        return IsValid() && o.IsValid() && m_nMinRow <= o.m_nMaxRow && o.m_nMinRow <= m_nMaxRow && m_nMinCol <= o.m_nMaxCol &&
               o.m_nMinCol <= m_nMaxCol;
    }
    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
    int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    bool operator==(const CCellRange& o) const {
        return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow && m_nMaxCol == o.m_nMaxCol;
    }

private:
    friend class CGridCtrl;
    int m_nMinRow, m_nMinCol, m_nMaxRow, m_nMaxCol;
};

class CGridCell {
public:
    LPCTSTR GetText() const { return m_strText.GetString(); }
    const CString& Text() const { return m_strText; }
    // DT_ flags of the text (alignment, single line or word break).
    UINT GetFormat() const { return m_nFormat; }

private:
    friend class CGridCtrl;
    CString m_strText;
    // The DT_ flags all fit the low 16 bits; kept small because a sheet may hold millions of cells.
    std::uint16_t m_nFormat = 0;
    std::int16_t m_nFont = -1;   // index into the grid's cell fonts; -1 the grid's font
    std::int32_t m_nMerge = -1;  // index into the grid's merged ranges; -1 not merged
};
