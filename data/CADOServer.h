// The database access object: opens a database through the ADO layer, runs statements and turns
// query results into value tables of text. Errors never leave it: the last one is kept as text in
// LastError and the operation returns 0 or -1. One instance serves one thread at a time.
#pragma once

#include "data/CColumnInfo.h"
#include "data/CUIIValueTable.h"
#include "data/FillControls.h"
#include "platform/base/Collections.h"
#include "platform/db/AdoCommand.h"
#include "platform/db/AdoConnection.h"
#include "platform/db/AdoRecordset.h"
#include "platform/db/ComError.h"
#include "platform/db/ComVariant.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The text of a field value: empty for NULL, currency, bytes and the other types without a text.
CString VariantToText(const _variant_t& value);

class CADOServer {
public:
    CADOServer();
    virtual ~CADOServer();
    CADOServer(const CADOServer&) = delete;
    CADOServer& operator=(const CADOServer&) = delete;

    int Open(CString connectionString);
    int OpenAccessDb(CString path, CString password);
    int Close();
    int AttachConnection(_ConnectionPtr connection);
    _ConnectionPtr GetConnection() { return DbConnection; }
    _RecordsetPtr GetRecordset() { return LastRecordset; }

    int Execute(CString statement);
    int ExecuteBatch(CStringArray& statements);
    int ExecuteProcedure(CString procedure, _variant_t parameters);

    // The queries between these share one read transaction of the connection open at the outermost
    // BeginReadBatch (one user action's reads); pairs nest. Nothing for the remote backend.
    void BeginReadBatch();
    void EndReadBatch();

    int Query(CString statement, CUIIValueTable& table);
    // The same rows as Query, handed over one at a time as they are read instead of kept in a
    // table: fields receives the field names before the first row; each row holds the texts Query
    // would store and may be moved from (its storage serves the next row). A result of a hundred
    // thousand rows then never lives in memory at once. Returns what Query returns.
    int QueryEachRow(CString statement, CStringArray& fields, const std::function<void(CStringArray& row)>& onRow);
    int QueryValues(CString statement, CStringArray* out);
    int QueryValue(CString statement, CString* out);
    int QueryFirstRow(CString statement, std::vector<std::pair<std::string, std::string>>& out);
    int QueryMap(CString statement, CMapStringToString* map);
    int QueryFirstRowMap(CString statement, CMapStringToString* map);
    template <class ListBox>
    int FillListBox(CString statement, ListBox* box);
    template <class ComboBox>
    int FillComboBox(CString statement, ComboBox* box);
    template <class ListCtrl>
    int FillListCtrl(CString statement, ListCtrl* list);

    int ListTables(CStringArray* out);
    int TableExists(CString name, CString type);
    int CopyTable(CString newTable, CString sourceTable);
    int CreateTable(CString table, CArray<CColumnInfo>* columns);
    int DropTable(CString table);
    int DropTables(CStringArray& tables);
    int DropTables(CString unused, CStringArray& tables);
    int DropColumn(CString table, CString column);
    int AddColumn(CString table, CColumnInfo column);
    int AddColumns(CString table, CArray<CColumnInfo>* columns);
    int GetColumns(CString table, CArray<CColumnInfo>* columns);
    int GetColumnNames(CStringArray& out, CString table);
    int RenameTable(CString oldName, CString newName);
    int RenameColumn(CString table, CString oldColumn, CString newColumn);
    int CopySqlServerTable(CString database, CString source, CString target, BOOL emptyCopy, const char16_t* condition);

    static CString GetErrorText(const _com_error& error, CString statement);

    CString LastError;
    int Mode;
    CString WebIniPath;
    int Connected;
    _ConnectionPtr DbConnection;
    _RecordsetPtr LastRecordset;

private:
    int m_readBatchDepth = 0;
    _ConnectionPtr m_readBatchConnection;  // the connection whose read transaction the batch holds
};

extern CADOServer g_adoServer;

template <class ListBox>
int CADOServer::FillListBox(CString statement, ListBox* box) {
    if (!box) return -1;
    CUIIValueTable table;
    const int result = Query(statement, table);
    AddCellsAsStrings(table, box);
    return result;
}

template <class ComboBox>
int CADOServer::FillComboBox(CString statement, ComboBox* box) {
    return FillListBox(statement, box);
}

template <class ListCtrl>
int CADOServer::FillListCtrl(CString statement, ListCtrl* list) {
    if (!list) return -1;
    CUIIValueTable table;
    const int result = Query(statement, table);
    AddFieldColumns(table, list);
    AppendRows(table, list);
    return result;
}
