// Reading an Access database (Jet 3, Jet 4 or ACE): its tables are copied once into a SQLite file in
// the user's cache (table and column names, types, every row, the primary keys and indexes, and the
// indexes of the product schema that fit its tables; see SetProductIndexScript), and that copy is used again
// while the Access file keeps its size and modification time. The import runs in a child process,
// so that a damaged file cannot take the program down with it.
#pragma once

#include "platform/base/CString.h"

namespace qv::db {

// The path of the SQLite copy of the Access file; raises _com_error (with the given error source)
// when the file cannot be read as an Access database, or when a table of it cannot be copied
// whole (rows on damaged pages): nothing is cached then.
CString ImportAccessFile(const CString& accessPath, const CString& source);

// The schema (SQL statements) whose indexes and primary keys each copy also gets, as plain indexes,
// on the tables and columns the Access file has, unless one of its own indexes serves already. A
// table the file gives no key gets the schema's integer key as its row id instead, when its rows
// honour it. Set once by the data layer before the first import; the Access file itself is never
// written.
void SetProductIndexScript(const char* script);
// What an import adds to its copy, on a SQLite file of that shape (the benchmarks make one).
bool AddProductIndexesTo(const CString& sqlitePath);

// Told once, by the import that makes the copy, when the file was copied with some columns left
// empty (values of a type the import cannot read): the file, and each table and column with why.
// Without a receiver the text goes to stderr.
using AccessImportNotice = void (*)(const CString& text);
void SetAccessImportNotice(AccessImportNotice notice);

// The folder that holds the copies: $XDG_CACHE_HOME/quarvelin/access, else ~/.cache/quarvelin/access.
CString AccessCacheFolder();

}  // namespace qv::db
