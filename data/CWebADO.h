// The remote query backend: statements run on a database behind a web server. The statement
// travels URL-encoded in the query string of a POST to a server page, which answers with rows in
// a small tagged text; the answer becomes a value table. The server is named in section "Web" of
// a settings file (IP, Port, IISFolder, ProjectName). Synchronous; no state is shared between
// instances.
#pragma once

#include "data/CColumnInfo.h"
#include "data/CUIIValueTable.h"
#include "data/FillControls.h"
#include "platform/base/Collections.h"
#include "platform/base/WinTypes.h"

class CWebADO {
public:
    explicit CWebADO(CString iniPath);
    virtual ~CWebADO();
    CWebADO(const CWebADO&) = delete;
    CWebADO& operator=(const CWebADO&) = delete;

    BOOL BuildBaseUrl();
    int Query(CString statement, CUIIValueTable* table);
    int Execute(CString statement);
    int ParseReply(CString reply, CUIIValueTable* table);
    int QueryValues(CString statement, CStringArray* out);
    int QueryValue(CString statement, CString* out);
    template <class ListBox>
    int FillListBox(CString statement, ListBox* box);
    template <class ComboBox>
    int FillComboBox(CString statement, ComboBox* box);
    template <class ListCtrl>
    int FillListCtrl(CString statement, ListCtrl* list, BOOL addColumns);
    int GetTableFields(CString table, CArray<CColumnInfo>* columns);
    int GetTableNames(CStringArray* out);

    CString ErrorText;
    CString BaseUrl;
    CString IniPath;

private:
    // The reply of one request; BOOL* receives whether the request itself went through.
    CString Post(CString url, BOOL* succeeded);
};

template <class ListBox>
int CWebADO::FillListBox(CString statement, ListBox* box) {
    if (!box) return -1;
    CUIIValueTable table;
    const int result = Query(statement, &table);
    AddCellsAsStrings(table, box);
    return result;
}

template <class ComboBox>
int CWebADO::FillComboBox(CString statement, ComboBox* box) {
    return FillListBox(statement, box);
}

// Rows are inserted: an item count alone makes no rows in a list that is not virtual.
template <class ListCtrl>
int CWebADO::FillListCtrl(CString statement, ListCtrl* list, BOOL addColumns) {
    if (!list) return -1;
    CUIIValueTable table;
    const int result = Query(statement, &table);
    if (addColumns) AddFieldColumns(table, list);
    AppendRows(table, list);
    return result;
}
