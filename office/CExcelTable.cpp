#include "office/CExcelTable.h"

IMPLEMENT_DYNAMIC(CCell, CObject)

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
        for (int c = 0; c < source->GetSize(); ++c) row->Add(source->GetAt(c) ? new CCell(*source->GetAt(c)) : nullptr);
        m_rows.Add(row);
    }
    return *this;
}

CExcelTable::~CExcelTable() { Clear(); }

void CExcelTable::Clear() {
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        for (int c = 0; c < m_rows[r]->GetSize(); ++c) delete m_rows[r]->GetAt(c);
        delete m_rows[r];
    }
    m_rows.RemoveAll();
    m_nRowCount = 0;
    m_nColumnCount = 0;
}

BOOL CExcelTable::SetRowCount(int n) {
    if (n < 0) n = 0;
    if (n == m_nRowCount) return TRUE;
    while (m_rows.GetSize() > n) {
        CCellRow* row = m_rows[m_rows.GetSize() - 1];
        for (int c = 0; c < row->GetSize(); ++c) delete row->GetAt(c);
        delete row;
        m_rows.RemoveAt(m_rows.GetSize() - 1);
    }
    while (m_rows.GetSize() < n) {
        auto* row = new CCellRow;
        for (int c = 0; c < m_nColumnCount; ++c) row->Add(new CCell);
        m_rows.Add(row);
    }
    m_nRowCount = n;
    return TRUE;
}

BOOL CExcelTable::SetColumnCount(int n) {
    if (n < 0) n = 0;
    if (n == m_nColumnCount) return TRUE;
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        CCellRow* row = m_rows[r];
        while (row->GetSize() > n) {
            delete row->GetAt(row->GetSize() - 1);
            row->RemoveAt(row->GetSize() - 1);
        }
        while (row->GetSize() < n) row->Add(new CCell);
    }
    m_nColumnCount = n;
    return TRUE;
}

CCell* CExcelTable::GetCell(int row, int column) const {
    if (row < 0 || row >= m_rows.GetSize() || column < 0 || column >= m_nColumnCount) return nullptr;
    const CCellRow* r = m_rows[row];
    return column < r->GetSize() ? r->GetAt(column) : nullptr;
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
    CCellRow* r = m_rows[row];
    for (int c = 0; c < r->GetSize(); ++c) delete r->GetAt(c);
    delete r;
    m_rows.RemoveAt(row);
    --m_nRowCount;
    return TRUE;
}
