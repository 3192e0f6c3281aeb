// The registry kit the program asks whether a component is registered. This platform keeps no
// registry: the keys it answers for are the components it provides itself. The PDF browser
// control's key ("SOFTWARE\Classes\AppID\AcroPDF.DLL" under the local machine) is present, because
// the web browser control renders PDF documents itself (poppler is always linked in).
// Every key is read-only; nothing is ever written.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CBCGRegistry {
public:
    // Admin: the local machine's keys (else the current user's). Read-only: nothing written.
    CBCGRegistry(BOOL admin, BOOL readOnly);
    virtual ~CBCGRegistry() = default;

    // TRUE when the key exists; it then stays open for Read.
    virtual BOOL Open(LPCTSTR key);
    virtual void Close();
    // TRUE when the key exists; the open key does not change.
    virtual BOOL VerifyKey(LPCTSTR key);
    // A value of the open key; FALSE when the key or the value does not exist (these keys hold none).
    virtual BOOL Read(LPCTSTR valueName, CString& value);
    virtual BOOL Read(LPCTSTR valueName, int& value);
    BOOL ReadOnly() const { return m_readOnly; }

private:
    BOOL m_admin;
    BOOL m_readOnly;
    CString m_openKey;
};
