// One characteristic of an offer item on a configurator page: its id and name, how it is shown,
// every value it has for the product and the values chosen. The item owns its value records; the
// chosen array only points into the value array.
#pragma once

#include "configurator/engine/CParamValueItem.h"
#include "platform/base/Collections.h"

class CWnd;

class CParamItem {
public:
    CParamItem();
    ~CParamItem();
    CParamItem(const CParamItem&) = delete;
    CParamItem& operator=(const CParamItem&) = delete;

    // Deletes every value record and empties both arrays (the chosen ones point into the values).
    void DeleteAllValues();

    CString m_strClassName;
    int m_nCharacteristicId = -1;
    // Match-table page: offer item id; tabbed page: tab index; PLC page: rack node; else 0.
    INT_PTR m_nOwner = 0;
    BOOL m_bReadOnly = 0;
    CString m_strCharacteristicName;
    BOOL m_bMultiValued = 0;
    CWnd* m_pControl = nullptr;
    CArray<CParamValueItem*> m_arrValues;
    CArray<CParamValueItem*> m_arrChosenValues;
};
