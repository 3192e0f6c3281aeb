// The exception an automation call of an embedded control throws (by pointer, freed with Delete)
// when the control reports a failure, such as going back with no previous page.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class COleDispatchException {
public:
    COleDispatchException(CString description, HRESULT error) : m_strDescription(std::move(description)), m_scError(error) {}
    virtual ~COleDispatchException() = default;

    void Delete() { delete this; }
    CString GetErrorMessage() const { return m_strDescription; }

    WORD m_wCode = 0;
    CString m_strDescription;
    HRESULT m_scError;
};
