#include "office/CExcelTable.h"

IMPLEMENT_DYNAMIC(CCell, CObject)

void CExcelTable::CCellRow::Resize(int n) {
    if (n < 0) n = 0;
    const int was = static_cast<int>(cells.size());
    cells.resize(static_cast<std::size_t>(std::min(was, n)));
    cells.reserve(static_cast<std::size_t>(n));
    // Blocks wholly past the row's end go; the cells left over in the last one are made anew
    // when the row grows again.
    int start = 0, last = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (start >= n && n > 0) {
            blocks.resize(b);
            break;
        }
        last = start;
        start += blocks[b].second;
    }
    if (n == 0) blocks.clear(), last = 0;
    if (!blocks.empty()) {
        CCell* block = blocks.back().first.get();
        const int end = last + blocks.back().second;
        for (int i = static_cast<int>(cells.size()); i < n && i < end; ++i) {
            if (i >= was) block[i - last] = CCell();
            cells.push_back(&block[i - last]);
        }
    }
    if (static_cast<int>(cells.size()) < n) {
        const int more = n - static_cast<int>(cells.size());
        blocks.emplace_back(std::make_unique<CCell[]>(static_cast<std::size_t>(more)), more);
        for (int i = 0; i < more; ++i) cells.push_back(&blocks.back().first[static_cast<std::size_t>(i)]);
    }
}

CExcelTable::CExcelTable(const CExcelTable& other) { *this = other; }

CExcelTable& CExcelTable::operator=(const CExcelTable& other) {
    if (this == &other) return *this;
    Clear();
    m_strName = other.m_strName;
    m_nRowCount = other.m_nRowCount;
    m_nColumnCount = other.m_nColumnCount;
    for (int r = 0; r < other.m_rows.GetSize(); ++r) {
        auto* row = new CCellRow;
        const CCellRow* source = other.m_rows[r];
        row->Resize(static_cast<int>(source->cells.size()));
        for (std::size_t c = 0; c < source->cells.size(); ++c) *row->cells[c] = *source->cells[c];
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
    return column < static_cast<int>(r->cells.size()) ? r->cells[static_cast<std::size_t>(column)] : nullptr;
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
    --m_nRowCount;
    return TRUE;
}
