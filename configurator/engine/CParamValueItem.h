// One value of a characteristic as a configurator page shows it: its id, the name a list shows
// and the code that goes into annotation texts.
#pragma once

#include "platform/base/CString.h"

class CParamValueItem {
public:
    CParamValueItem() = default;
    ~CParamValueItem() = default;

    // -1 never matches a database id: pages use it to mean "no value".
    int m_nValueId = -1;
    CString m_strValueName;
    CString m_strValueCode;
};
