// The COM error the database layer raises: an HRESULT with the error source and description that
// the provider reported. Callers catch it as `_com_error&`, as with ADO.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Provider errors: a statement the engine could not run, a provider that is not installed,
// an operation on a closed object.
constexpr HRESULT DB_E_ERRORSINCOMMAND = static_cast<HRESULT>(0x80040E14u);
constexpr HRESULT DB_E_NOTABLE = static_cast<HRESULT>(0x80040E37u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT ADO_E_OBJECTCLOSED = static_cast<HRESULT>(0x800A0E78u);
constexpr HRESULT ADO_E_BOFEOF = static_cast<HRESULT>(0x800A0BCDu);
constexpr HRESULT ADO_E_ITEMNOTFOUND = static_cast<HRESULT>(0x800A0CC1u);

class _com_error {
public:
    explicit _com_error(HRESULT hr, CString description = CString(), CString source = CString())
        : m_hr(hr), m_description(std::move(description)), m_source(std::move(source)) {}

    HRESULT Error() const { return m_hr; }
    // The system's message for the code ("Unspecified error", "Unknown error 0x800A0E78"...).
    CString ErrorMessage() const;
    CString Source() const { return m_source; }
    CString Description() const { return m_description; }

private:
    HRESULT m_hr;
    CString m_description;
    CString m_source;
};
