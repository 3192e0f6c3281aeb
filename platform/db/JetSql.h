// Statements written in Access's Jet dialect, rewritten where SQLite reads them otherwise:
// TOP n, SELECT ... INTO, Left$ and the other $ functions, & concatenation, True/False,
// double-quoted text literals and DISTINCTROW. Everything else passes unchanged.
#pragma once

#include "platform/base/CString.h"

namespace qv::db {

CString RewriteJetSql(const CString& jet);

}  // namespace qv::db
