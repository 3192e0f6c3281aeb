// ADO's Command: a statement run on a connection, returning its rows (if any) as a recordset.
#pragma once

#include "platform/db/AdoConnection.h"
#include "platform/db/AdoRecordset.h"

class Command {
public:
    void PutRefActiveConnection(const _ConnectionPtr& connection) { m_connection = connection; }
    void PutActiveConnection(const _ConnectionPtr& connection) { m_connection = connection; }
    _ConnectionPtr GetActiveConnection() const { return m_connection; }
    void PutCommandText(const CString& text) { m_text = text; }
    CString GetCommandText() const { return m_text; }
    void PutCommandType(CommandTypeEnum type) { m_type = type; }
    CommandTypeEnum GetCommandType() const { return m_type; }

    // A statement that yields rows returns an open recordset; any other returns a closed one.
    // adCmdStoredProc runs the saved query (view) of that name; recordsAffected, when given,
    // receives the number of rows changed as VT_I4 or the type it already had.
    _RecordsetPtr Execute(_variant_t* recordsAffected, const _variant_t* parameters, long options);

private:
    _ConnectionPtr m_connection;
    CString m_text;
    CommandTypeEnum m_type = adCmdUnspecified;
};

using _CommandPtr = ComPtr<Command>;
