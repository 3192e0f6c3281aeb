/*
 * Produces an exception's error text: the message given at construction, or "Internet error N"
 * built from the code.
 */
#include "platform/net/CInternetException.h"

#include <algorithm>
#include <cstring>

BOOL CInternetException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    if (!buffer || maxLength == 0) return FALSE;
    const CString text = GetErrorMessage();
    // Leaves room for the terminator; for example, maxLength 8 with a 20-character text copies 7
    // characters and then '\0'.
    const UINT n = std::min<UINT>(static_cast<UINT>(text.GetLength()), maxLength - 1);
    // The copy is sized in 16-bit units, matching CString's characters.
    std::memcpy(buffer, text.GetString(), n * sizeof(char16_t));
    buffer[n] = u'\0';
    return TRUE;
}

CString CInternetException::GetErrorMessage() const {
    if (!m_message.IsEmpty()) return m_message;
    CString text;
    text.Format(u"Internet error %u", static_cast<unsigned>(m_dwError));
    return text;
}
