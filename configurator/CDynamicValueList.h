// One characteristic control of the dynamic page as a value list of the engine. The control
// shows its item's choice itself: the selected row of a value list is the item's chosen value,
// whatever the kind of control (list, combo box, check box, radio button, edit box, button).
#pragma once

#include "configurator/engine/CParamItem.h"
#include "configurator/engine/IValueList.h"

#include <vector>

class CWnd;

class CDynamicValueList : public IValueList {
public:
    enum class Kind { List, Combo, Check, Radio, Edit, Button };

    CDynamicValueList(Kind kind, CWnd* control, CParamItem* item) : m_kind(kind), m_control(control), m_item(item) {}

    Kind GetKind() const { return m_kind; }
    CParamItem* GetItem() const { return m_item; }
    // The control shows the item's chosen values again (selection, entry, caption).
    void ShowChoice();
    // Makes value the one chosen value (null: none) and shows it.
    void Choose(CParamValueItem* value);

    CWnd* GetControl() override { return m_control; }
    int GetRowCount() override { return static_cast<int>(m_rows.size()); }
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
    struct Row {
        CString text;
        CParamValueItem* value;
    };
    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }

    Kind m_kind;
    CWnd* m_control;
    CParamItem* m_item;
    std::vector<Row> m_rows;
};
