// The exception the WinINet classes throw (by pointer, freed with Delete, as the program expects).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CInternetException {
public:
    explicit CInternetException(DWORD error, CString message = CString()) : m_dwError(error), m_message(std::move(message)) {}
    virtual ~CInternetException() = default;

    // Copies at most maxLength - 1 characters of the error text into the buffer.
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
    CString GetErrorMessage() const;
    void Delete() { delete this; }

    DWORD m_dwError;
    DWORD_PTR m_dwContext = 1;

private:
    CString m_message;
};
