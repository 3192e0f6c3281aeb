/*
 * Passes every engine read, and the start and end of a read batch, on to the CADOServer chosen
 * once in the constructor.
 */
#include "configurator/CProductDbData.h"

#include "data/CADOServer.h"

// A null db falls back to the global server.
CProductDbData::CProductDbData(CADOServer* db) : m_db(db ? db : &g_adoServer) {}

int CProductDbData::Query(const CString& sql, CUIIValueTable& table) { return m_db->Query(sql, table); }

int CProductDbData::QueryValues(const CString& sql, CStringArray* out) { return m_db->QueryValues(sql, out); }

int CProductDbData::QueryValue(const CString& sql, CString* out) { return m_db->QueryValue(sql, out); }

void CProductDbData::BeginReadBatch() { m_db->BeginReadBatch(); }

void CProductDbData::EndReadBatch() { m_db->EndReadBatch(); }
