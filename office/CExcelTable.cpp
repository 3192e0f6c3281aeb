/*
 * Stores a worksheet copy as heap-allocated CCellRow pointers that the table owns. Each row keeps
 * its cells in block arrays, so growing a row appends a block and never moves cells already made.
 * The row and column setters keep the rows in step with m_nRowCount and m_nColumnCount, and Clear
 * frees every row for the destructor and for assignment.
 */
#include "office/CExcelTable.h"

IMPLEMENT_DYNAMIC(CCell, CObject)

CCell* CExcelTable::CCellRow::At(int i) const {
    // Walks the blocks, subtracting each block's count: with blocks of 3 and 5 cells, i = 4 skips
    // the first block and lands at index 1 of the second; an index past all blocks gives NULL.
    for (const auto& [block, count] : blocks) {
        if (i < count) return &block[static_cast<std::size_t>(i)];
        i -= count;
    }
    return nullptr;
}

void CExcelTable::CCellRow::Resize(int n) {
    if (n < 0) n = 0;
    // Blocks wholly past the row's new end go.
    int room = 0;
    std::size_t kept = 0;
    // Keeps blocks until their counts reach n: with blocks of 3 and 5 and size 8, Resize(4) keeps
    // both, and a later Resize(7) resets cells 4 to 6 in the loop below.
    for (; kept < blocks.size() && room < n; ++kept) room += blocks[kept].second;
    blocks.resize(kept);
    // The cells of the last block given up before and taken again are made anew.
    for (int i = size; i < std::min(n, room); ++i) *At(i) = CCell();
    if (room < n) blocks.emplace_back(std::make_unique<CCell[]>(static_cast<std::size_t>(n - room)), n - room);
    size = n;
}

CExcelTable::CExcelTable(const CExcelTable& other) { *this = other; }

CExcelTable& CExcelTable::operator=(const CExcelTable& other) {
    // Needed because Clear would otherwise delete the source's rows before they are copied.
    if (this == &other) return *this;
    Clear();
    m_strName = other.m_strName;
    m_nRowCount = other.m_nRowCount;
    m_nColumnCount = other.m_nColumnCount;
    for (int r = 0; r < other.m_rows.GetSize(); ++r) {
        auto* row = new CCellRow;
        const CCellRow* source = other.m_rows[r];
        // Each copied row gets a single block holding exactly the source row's cells.
        row->Resize(source->size);
        for (int c = 0; c < source->size; ++c) *row->At(c) = *source->At(c);
        m_rows.Add(row);
    }
    return *this;
}

CExcelTable::~CExcelTable() { Clear(); }

void CExcelTable::Clear() {
    for (int r = 0; r < m_rows.GetSize(); ++r) delete m_rows[r];
    m_rows.RemoveAll();
    m_nRowCount = 0;
    m_nColumnCount = 0;
}

BOOL CExcelTable::SetRowCount(int n) {
    if (n < 0) n = 0;
    if (n == m_nRowCount) return TRUE;
    while (m_rows.GetSize() > n) {
        delete m_rows[m_rows.GetSize() - 1];
        m_rows.RemoveAt(m_rows.GetSize() - 1);
    }
    while (m_rows.GetSize() < n) {
        auto* row = new CCellRow;
        row->Resize(m_nColumnCount);
        m_rows.Add(row);
    }
    m_nRowCount = n;
    return TRUE;
}

BOOL CExcelTable::SetColumnCount(int n) {
    if (n < 0) n = 0;
    if (n == m_nColumnCount) return TRUE;
    for (int r = 0; r < m_rows.GetSize(); ++r) m_rows[r]->Resize(n);
    m_nColumnCount = n;
    return TRUE;
}

CCell* CExcelTable::GetCell(int row, int column) const {
    if (row < 0 || row >= m_rows.GetSize() || column < 0 || column >= m_nColumnCount) return nullptr;
    const CCellRow* r = m_rows[row];
    return column < r->size ? r->At(column) : nullptr;
}

CString CExcelTable::GetText(int row, int column) const {
    const CCell* cell = GetCell(row, column);
    return cell ? cell->m_strText : CString();
}

BOOL CExcelTable::SetText(int row, int column, const CString& text) {
    CCell* cell = GetCell(row, column);
    if (!cell) return FALSE;
    cell->m_strText = text;
    return TRUE;
}

BOOL CExcelTable::DeleteRow(int row) {
    if (row < 0 || row >= m_rows.GetSize()) return FALSE;
    delete m_rows[row];
    m_rows.RemoveAt(row);
    // Keeps m_nRowCount equal to the size of the row array.
    --m_nRowCount;
    return TRUE;
}
