// One column definition of the table operations of CADOServer.
#pragma once

#include "platform/base/CString.h"

class CColumnInfo {
public:
    CString m_strName;
    // "adVarChar", "adVarWChar", "adInteger", "adDouble", "adDate", or empty.
    CString m_strType;
    int m_nLength = 0;
    int m_bNullable = 0;
    int m_bPrimaryKey = 0;
    // Kept for the callers' own use; no operation of CADOServer fills or reads it.
    CString m_strExtra;
};
