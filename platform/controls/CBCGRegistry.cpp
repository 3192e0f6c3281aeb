#include "platform/controls/CBCGRegistry.h"

namespace {

// Keys are compared without regard to case or the kind of slash, and without a trailing one.
CString NormalizeKey(LPCTSTR key) {
    CString k(key ? key : u"");
    k.Replace(u'/', u'\\');
    k.Trim(u'\\');
    k.MakeLower();
    return k;
}

// What the local machine has registered: the components this platform itself provides.
BOOL MachineKeyExists(const CString& key) {
    return key == u"software\\classes\\appid\\acropdf.dll" || key == u"software\\classes\\appid" ||
           key == u"software\\classes" || key == u"software";
}

}  // namespace

CBCGRegistry::CBCGRegistry(BOOL admin, BOOL readOnly) : m_admin(admin), m_readOnly(readOnly) {}

BOOL CBCGRegistry::VerifyKey(LPCTSTR key) {
    CString k = NormalizeKey(key);
    return (m_admin && !k.IsEmpty() && MachineKeyExists(k)) ? TRUE : FALSE;
}

BOOL CBCGRegistry::Open(LPCTSTR key) {
    Close();
    if (!VerifyKey(key)) return FALSE;
    m_openKey = NormalizeKey(key);
    return TRUE;
}

void CBCGRegistry::Close() { m_openKey.Empty(); }

BOOL CBCGRegistry::Read(LPCTSTR, CString& value) {
    value.Empty();
    return FALSE;
}

BOOL CBCGRegistry::Read(LPCTSTR, int& value) {
    value = 0;
    return FALSE;
}
