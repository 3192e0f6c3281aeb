// The user's own annotation rules: table CharacteristicValue (characteristicValueId,
// DimensionRule) of "UserDb.mdb" in the program directory, opened for each use. A missing file or
// table is made on opening, so a first rule can always be stored.
#pragma once

#include "data/CADOServer.h"

class CUserRuleStore {
public:
    // path: the full path of "UserDb.mdb".
    explicit CUserRuleStore(CString path);
    ~CUserRuleStore();
    CUserRuleStore(const CUserRuleStore&) = delete;
    CUserRuleStore& operator=(const CUserRuleStore&) = delete;

    // FALSE when the file cannot be made ready or opened (LastError tells why).
    BOOL Open();
    // The user's rule of a value; empty when there is none (or the store is not open).
    CString ReadRule(int valueId);
    // Inserts or updates the value's rule; FALSE when the statement failed.
    BOOL WriteRule(int valueId, const CString& rule);

    CString LastError;

private:
    CString m_strPath;
    CADOServer m_db;
    BOOL m_bOpen = FALSE;
};

// text as a quoted SQL literal, every single quote doubled.
CString QuoteSqlText(const CString& text);
