/*
 * Turns a Command into SQL for its connection and runs it there. A saved query or a table name
 * becomes a SELECT over that name; any other text is passed on unchanged.
 */
#include "platform/db/AdoCommand.h"

#include "platform/db/DbSession.h"

_RecordsetPtr Command::Execute(_variant_t* recordsAffected, const _variant_t* parameters, long options) {
    if (m_connection == nullptr)
        throw _com_error(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.", u"ADODB.Command");
    CString text = m_text;
    if (m_type == adCmdStoredProc || options == adCmdStoredProc) {
        // A saved query of the database is a view here; it takes no parameters.
        if (parameters && parameters->vt != VT_EMPTY && parameters->vt != VT_NULL && parameters->vt != VT_ERROR)
            throw _com_error(E_NOTIMPL, u"Parameters of saved queries are not supported.", m_connection->Session()->source);
        CString name(m_text);
        name.Trim();
        // Removing every ] keeps the name inside the bracket quoting, so "Orders]x" becomes
        // [Ordersx]; unlike the table branch, surrounding spaces are trimmed too.
        name.Replace(u"]", u"");
        text = u"SELECT * FROM [" + name + u"]";
    } else if (m_type == adCmdTable) {
        CString name(m_text);
        name.Replace(u"]", u"");
        text = u"SELECT * FROM [" + name + u"]";
    }
    // The type is read before the call because the connection replaces the variant with a long
    // (VT_I4); a caller that passed a VT_INT variant gets VT_INT back.
    VARTYPE affectedType = recordsAffected ? recordsAffected->vt : static_cast<VARTYPE>(VT_EMPTY);
    _RecordsetPtr rs = m_connection->Execute(text, recordsAffected, options);
    if (recordsAffected && affectedType == VT_INT) recordsAffected->vt = VT_INT;
    return rs;
}
