/*
 * Runs SQL statements on a database behind a web server and turns the replies into value tables.
 * On first use, Query builds BaseUrl from the settings file, URL-encodes the statement onto it and
 * posts it through Post. ParseReply then accepts only replies that begin with "<ROOT>" and passes
 * them to ParseTaggedRows. Execute, QueryValues, QueryValue and the list-filling templates all go
 * through Query. GetTableFields builds its own URL, and GetTableNames is two fixed queries.
 * Failures land in ErrorText, which is either the server's own reply text or kNoAnswer when
 * nothing came back.
 */
#include "data/CWebADO.h"

#include "data/TaggedReply.h"

#include "common/CIniFile.h"
#include "common/HttpTransport.h"
#include "common/StringHelpers.h"
#include "common/UrlHelpers.h"
#include "platform/sys/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Said in place of the empty reply of a request that never got an answer, so that the failure
// is not mistaken for success and the caller's error text says what happened.
const char16_t kNoAnswer[] = u"Error:\n\tThe remote query server did not answer.\n";

// A decimal integer as the server sends it; anything unreadable is 0, and out-of-range values saturate.
int Decimal(const CString& text) {
    // strtoll stops at the first character that is not a digit, so "12abc" reads as 12 and ""
    // reads as 0. The clamp turns "5000000000" into INT_MAX instead of wrapping it.
    const long long value = std::strtoll(text.ToUtf8().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CWebADO::CWebADO(CString iniPath) : IniPath(std::move(iniPath)) {}

CWebADO::~CWebADO() = default;

BOOL CWebADO::BuildBaseUrl() {
    if (!PathFileExists(IniPath)) return FALSE;
    const CString ip = CIniFile::GetString(u"Web", u"IP", u"", IniPath);
    const CString port = CIniFile::GetString(u"Web", u"Port", u"80", IniPath);
    const CString folder = CIniFile::GetString(u"Web", u"IISFolder", u"", IniPath);
    BaseUrl = u"Http://" + ip + u":" + port + u"/" + folder + u"/GetSelData.aspx?strSQL=";
    return TRUE;
}

CString CWebADO::Post(CString url, BOOL* succeeded) {
    BOOL ok = FALSE;
    CString reply = PostHttpForm(url, CString(), &ok);
    *succeeded = ok || !reply.IsEmpty();
    return reply;
}

// Returns -1 when no base URL can be built, and otherwise whatever ParseReply returns.
int CWebADO::Query(CString statement, CUIIValueTable* table) {
    if (BaseUrl.IsEmpty() && !BuildBaseUrl()) return -1;
    BOOL answered = FALSE;
    const CString reply = Post(BaseUrl + UrlEncode(statement), &answered);
    const int result = ParseReply(reply, table);
    // This runs after ParseReply because an empty reply fails the "<ROOT>" test and leaves
    // ErrorText empty; kNoAnswer then replaces that empty text.
    if (!answered) ErrorText = kNoAnswer;
    return result;
}

int CWebADO::Execute(CString statement) {
    if (BaseUrl.IsEmpty() && !BuildBaseUrl()) return 0;
    CUIIValueTable table;
    const int result = Query(statement, &table);
    // A reply that is no result is a failure even when it carried no error text.
    return result >= 0 && ErrorText.IsEmpty() ? 1 : 0;
}

// Anything whose first six characters are not "<ROOT>" is stored whole as ErrorText and yields -1.
// With a null table, the rows are parsed into a throwaway table so that the result is still
// returned.
int CWebADO::ParseReply(CString reply, CUIIValueTable* table) {
    if (reply.Left(6) != u"<ROOT>") {
        ErrorText = reply;
        return -1;
    }
    CUIIValueTable local;
    return ParseTaggedRows(reply, table ? *table : local);
}

// Flattens the table row by row into out without clearing it first. Each row adds only the values
// it holds, so a short row adds fewer values than there are fields.
int CWebADO::QueryValues(CString statement, CStringArray* out) {
    CUIIValueTable table;
    const int result = Query(statement, &table);
    if (out)
        for (int r = 0; r < table.GetRowCount(); ++r)
            for (int c = 0; c < table.GetRowRecord(r).GetSize(); ++c) out->Add(table.GetValueAt(r, c));
    return result;
}

int CWebADO::QueryValue(CString statement, CString* out) {
    CUIIValueTable table;
    const int result = Query(statement, &table);
    // out is left untouched when there is no row or the first row holds no value.
    if (out && table.GetRowCount() > 0 && table.GetRowRecord(0).GetSize() > 0) *out = table.GetValueAt(0, 0);
    return result;
}

// Uses the settings file directly and never touches BaseUrl. IISFolder falls back to ProjectName
// here. Returns 0 when no rows came back, including when the reply failed, and 1 otherwise. A
// missing length or nullable cell reads as empty and so becomes 0.
int CWebADO::GetTableFields(CString tableName, CArray<CColumnInfo>* columns) {
    const CString ip = CIniFile::GetString(u"Web", u"IP", u"", IniPath);
    const CString port = CIniFile::GetString(u"Web", u"Port", u"80", IniPath);
    const CString project = CIniFile::GetString(u"Web", u"ProjectName", u"", IniPath);
    const CString folder = CIniFile::GetString(u"Web", u"IISFolder", project, IniPath);
    // The name is encoded like a statement, so that no character of it can add to the request.
    const CString url = u"http://" + ip + u":" + port + u"/" + folder + u"/GetTableField.aspx?i_sTableName=" + UrlEncode(tableName);
    BOOL answered = FALSE;
    const CString reply = Post(url, &answered);
    CUIIValueTable table;
    ParseReply(reply, &table);
    if (!answered) ErrorText = kNoAnswer;
    if (table.GetRowCount() < 1) return 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        CColumnInfo info;
        info.m_strName = table.GetValue(u"COLUMN_NAME", r);
        info.m_strType = table.GetValue(u"DATA_TYPE", r);
        info.m_nLength = Decimal(table.GetValue(u"DATA_LENGTH", r));
        info.m_bNullable = Decimal(table.GetValue(u"NULLABLE", r));
        info.m_bPrimaryKey = 0;
        if (columns) columns->Add(info);
    }
    return 1;
}

// First tries the Oracle dictionary view, then the Access system table. Only names added by this
// call count as success, because out may already hold entries. The return is out's whole size,
// earlier entries included, or -1 when neither query added a name.
int CWebADO::GetTableNames(CStringArray* out) {
    CStringArray local;
    CStringArray& names = out ? *out : local;
    const INT_PTR before = names.GetSize();
    QueryValues(u"select TABLE_NAME from USER_TAB_COLS", &names);
    if (names.GetSize() - before < 1) {
        QueryValues(u"SELECT MSysObjects.Name FROM MsysObjects WHERE (Left([Name],1)<>\"~\") AND (Left$([Name],4) <> \"Msys\") AND "
                    u"(MSysObjects.Type)=1 ORDER BY MSysObjects.Name",
                    &names);
        if (names.GetSize() - before < 1) return -1;
    }
    return static_cast<int>(names.GetSize());
}
