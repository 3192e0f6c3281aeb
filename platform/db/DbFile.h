// Recognising a database file by its first bytes, whatever its extension.
#pragma once

#include "platform/base/CString.h"

namespace qv::db {

enum class DbFileKind { Missing, Unknown, SQLite, Access };

DbFileKind DetectDbFile(const CString& path);
// The file a Windows-style path names here (separators, letter case and drive letters resolved).
CString ResolveDbPath(const CString& path);

}  // namespace qv::db

namespace qv::db {

// Makes a new, empty SQLite database file (the program's own databases start this way); FALSE when
// the file exists already or cannot be written.
bool CreateDatabaseFile(const CString& path);

}  // namespace qv::db
