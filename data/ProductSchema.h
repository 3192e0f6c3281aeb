// The schema of the product database and of "UserDb.mdb", and the making of both files.
#pragma once

#include "platform/base/CString.h"

// The SQL scripts (several statements each).
const char* ProductSchemaText();
const char* UserDbSchemaText();

// A new product database with every table and index and no rows; FALSE (error set) when the file
// exists already or cannot be written.
BOOL CreateProductDatabase(const CString& path, CString* error);

// Makes "UserDb.mdb" ready for reading and writing: a missing file is created; a SQLite file gets
// the table when it lacks it; an Access file (the format of older installations) is read, kept
// beside it as path + ".bak" and replaced by a SQLite file holding its rules. FALSE (error set)
// when the file is damaged or the conversion fails; the file is then left as it was.
BOOL PrepareUserDb(const CString& path, CString* error);
