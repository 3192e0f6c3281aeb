// An in-memory copy of a worksheet: rows x columns of cells, each with the text and format one
// sheet cell showed. CExcelCom::ReadSheet fills it; the table page builds its grid from it;
// CExcelCom::WriteTable writes it back.
#pragma once

#include "platform/Afx.h"
#include "platform/win/CObject.h"

#include <memory>
#include <utility>
#include <vector>

class CCell : public CObject {
    DECLARE_DYNAMIC(CCell)

public:
    CCell() = default;

    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    int GetRowSpan() const { return m_nRowSpan; }
    int GetColumnSpan() const { return m_nColumnSpan; }
    void SetRow(int row) { m_nRow = row; }
    void SetColumn(int column) { m_nColumn = column; }
    void SetRowSpan(int span) { m_nRowSpan = span; }
    void SetColumnSpan(int span) { m_nColumnSpan = span; }
    // Row span x column span: above 1 for every cell of a merged area.
    int GetMergeCellCount() const { return m_nRowSpan * m_nColumnSpan; }

    // Border bits of m_nBorder.
    static constexpr int kBorderTop = 1, kBorderBottom = 2, kBorderLeft = 4, kBorderRight = 8;

    BOOL m_bCovered = FALSE;           // in a merged area, not its top-left cell
    double m_dHeight = 0;              // points
    double m_dWidth = 0;               // points
    CString m_strText;                 // the displayed text
    int m_nColor = static_cast<int>(0xFF000000u);
    int m_nFontColorIndex = 256;       // the spreadsheet's ColorIndex
    LOGFONTW m_font{};                 // only the height (font size) and the face name are filled
    int m_nReserved = 0;
    int m_nBorder = 0;                 // kBorderTop | kBorderBottom | kBorderLeft | kBorderRight
    int m_nHAlign = 1;                 // the spreadsheet's value; 1 general
    int m_nVAlign = -4107;             // the spreadsheet's value; -4107 bottom
    int m_nRow = -1;                   // sheet row from 1; for a merged cell its area's first row
    int m_nColumn = -1;                // likewise for the column
    int m_nRowSpan = 1;
    int m_nColumnSpan = 1;
};

class CExcelTable {
public:
    CExcelTable() = default;
    CExcelTable(const CExcelTable& other);
    CExcelTable& operator=(const CExcelTable& other);
    virtual ~CExcelTable();

    int GetRowCount() const { return m_nRowCount; }
    int GetColumnCount() const { return m_nColumnCount; }
    // Fewer rows delete the rows from n on with their cells; more add rows of column-count
    // new cells. TRUE.
    BOOL SetRowCount(int n);
    // Fewer columns delete every row's cells from n on; more give every row new cells. TRUE.
    BOOL SetColumnCount(int n);
    // The cell at (row, column) from 0; NULL outside the table or for a deleted cell.
    CCell* GetCell(int row, int column) const;
    CString GetText(int row, int column) const;
    BOOL SetText(int row, int column, const CString& text);
    // Deletes the row and its cells; the rows below move up. FALSE when there is no such row.
    BOOL DeleteRow(int row);

    CString m_strName;

private:
    // A row's cells, made together in blocks rather than one by one (a large sheet is a million
    // cells); a cell stays where it is until its row goes or the columns shrink past it.
    struct CCellRow {
        std::vector<std::pair<std::unique_ptr<CCell[]>, int>> blocks;  // cells, how many
        int size = 0;                                                  // the row's cells, from the first block on
        CCell* At(int i) const;
        void Resize(int n);
    };
    void Clear();

    CArray<CCellRow*, CCellRow*> m_rows;
    int m_nRowCount = 0;
    int m_nColumnCount = 0;
};
