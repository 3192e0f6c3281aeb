// The exception a failed automation call throws (by pointer, freed with Delete): an embedded
// control reporting a failure, or an Office document operation that cannot be done.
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
