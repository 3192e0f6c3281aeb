// A list control as a value list of the engine: rows carry their value records as item data, the
// selection and the check marks are the control's own. The list pages wrap each value list in one.
#pragma once

#include "configurator/engine/IValueList.h"

class CListCtrl;

class CListCtrlValueList : public IValueList {
public:
    explicit CListCtrlValueList(CListCtrl* list) : m_list(list) {}

    CListCtrl* GetListCtrl() const { return m_list; }

    CWnd* GetControl() override;
    int GetRowCount() override;
    void DeleteAllRows() override;
    int AddRow(const CString& text, CParamValueItem* value) override;
    CString GetRowText(int row) override;
    CParamValueItem* GetRowValue(int row) override;
    int GetFirstSelectedRow() override;
    void SelectRow(int row) override;
    void DeselectRow(int row) override;
    BOOL HasCheckBoxes() override;
    BOOL GetCheck(int row) override;
    void SetCheck(int row, BOOL checked) override;
    void Enable(BOOL enable) override;

private:
    CListCtrl* m_list;
};
