/*
 * Keeps the user's annotation rules for each value in an Access database. Open prepares and opens
 * the file; after that, ReadRule and WriteRule query the CharacteristicValue table. Until Open
 * succeeds, ReadRule returns empty and WriteRule returns FALSE without touching the database.
 * Failures copy their reason into LastError.
 */
#include "configurator/engine/CUserRuleStore.h"

#include "data/ProductSchema.h"

CString QuoteSqlText(const CString& text) {
    CString doubled = text;
    // Doubling the quotes stops a rule from ending the literal early: it's becomes 'it''s'.
    doubled.Replace(u"'", u"''");
    return u"'" + doubled + u"'";
}

CUserRuleStore::CUserRuleStore(CString path) : m_strPath(std::move(path)) {}

CUserRuleStore::~CUserRuleStore() {
    // Closes only a connection that Open actually made.
    if (m_bOpen) m_db.Close();
}

BOOL CUserRuleStore::Open() {
    CString error;
    if (!PrepareUserDb(m_strPath, &error)) {
        LastError = error;
        return FALSE;
    }
    if (!m_db.OpenAccessDb(m_strPath, u"")) {
        LastError = m_db.LastError;
        return FALSE;
    }
    m_bOpen = TRUE;
    return TRUE;
}

CString CUserRuleStore::ReadRule(int valueId) {
    CString rule;
    if (!m_bOpen) return rule;
    CString sql;
    sql.Format(u"select DimensionRule from CharacteristicValue where characteristicValueId = %d", valueId);
    m_db.QueryValue(sql, &rule);
    return rule;
}

BOOL CUserRuleStore::WriteRule(int valueId, const CString& rule) {
    if (!m_bOpen) return FALSE;
    CString sql;
    sql.Format(u"select DimensionRule from CharacteristicValue where characteristicValueId = %d", valueId);
    CUIIValueTable existing;
    // A negative count means the query failed; zero rows means the value has no rule yet, so an
    // insert follows.
    if (m_db.Query(sql, existing) < 0) {
        LastError = m_db.LastError;
        return FALSE;
    }
    if (existing.GetRowCount() == 0)
        sql.Format(u"insert into CharacteristicValue (characteristicValueId, DimensionRule) values (%d, %s)", valueId,
                   QuoteSqlText(rule));
    else
        sql.Format(u"update CharacteristicValue set DimensionRule = %s where characteristicValueId = %d", QuoteSqlText(rule),
                   valueId);
    if (!m_db.Execute(sql)) {
        LastError = m_db.LastError;
        return FALSE;
    }
    return TRUE;
}
