/*
 * Maps an HRESULT to the system-style message that _com_error reports: a fixed text for a few
 * common codes, and a numbered text for any other code.
 */
#include "platform/db/ComError.h"

CString _com_error::ErrorMessage() const {
    switch (static_cast<std::uint32_t>(m_hr)) {
    case 0x00000000u: return u"The operation completed successfully.";
    case 0x80004005u: return u"Unspecified error";
    case 0x80004003u: return u"Invalid pointer";
    case 0x80004001u: return u"Not implemented";
    case 0x80070057u: return u"The parameter is incorrect.";
    case 0x8007000Eu: return u"Not enough memory resources are available to complete this operation.";
    case 0x80040154u: return u"Class not registered";
    default: break;
    }
    // For example, 0x80040205 gives "IDispatch error #5", while 0x800A0E78 is outside that range
    // and gives "Unknown error 0x800A0E78".
    CString text;
    // Interface-specific codes have no system text; the system names them by their number.
    if ((static_cast<std::uint32_t>(m_hr) & 0xFFFF0000u) == 0x80040000u &&
        (static_cast<std::uint32_t>(m_hr) & 0xFFFFu) >= 0x200u)
        text.Format(u"IDispatch error #%d", static_cast<int>(static_cast<std::uint32_t>(m_hr) & 0xFFFFu) - 0x200 + 0);
    else
        text.Format(u"Unknown error 0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(m_hr)));
    return text;
}
