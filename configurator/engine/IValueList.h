// A value list as the configurator engine sees it: rows that carry value records, a selection,
// check marks and an enabled state. Each page implements it over the control that shows a
// characteristic (a list control on the list page, a combo box on the dynamic page...), so the
// engine runs the same operations on every page without knowing the control.
#pragma once

#include "platform/base/CString.h"

class CParamValueItem;
class CWnd;

class IValueList {
public:
    virtual ~IValueList() = default;

    // The control itself, for the item's control pointer; may be NULL for a control-less list.
    virtual CWnd* GetControl() = 0;

    virtual int GetRowCount() = 0;
    virtual void DeleteAllRows() = 0;
    // Appends a row showing text; its item data is value. Returns the row's index.
    virtual int AddRow(const CString& text, CParamValueItem* value) = 0;
    virtual CString GetRowText(int row) = 0;
    virtual CParamValueItem* GetRowValue(int row) = 0;

    // First selected row, -1 when none.
    virtual int GetFirstSelectedRow() = 0;
    // Selects and focuses the row and scrolls it into view.
    virtual void SelectRow(int row) = 0;
    // Takes selection and focus from the row.
    virtual void DeselectRow(int row) = 0;

    // Check marks (multiple choice).
    virtual BOOL HasCheckBoxes() = 0;
    virtual BOOL GetCheck(int row) = 0;
    virtual void SetCheck(int row, BOOL checked) = 0;

    virtual void Enable(BOOL enable) = 0;
};
