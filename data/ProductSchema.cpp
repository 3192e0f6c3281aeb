/*
 * Creates the product database and readies the user database by running schema scripts through the
 * SQLite wrapper. PrepareUserDb acts on what DetectDbFile reports: it creates a missing file, runs
 * the schema on a SQLite file lacking the CharacteristicValue table, refuses an unknown format,
 * and converts an Access file by copying its rules into a new SQLite file that then takes the old
 * file's name.
 */
#include "data/ProductSchema.h"

#include "data/CADOServer.h"
#include "data/CDbSQLite.h"
#include "platform/db/DbFile.h"

#include <cstdlib>
#include <filesystem>

namespace {

BOOL RunScript(const CString& path, const char* script, CString* error) {
    CDbSQLite db;
    CArray<CStringArray> rows;
    if (!db.Open(path) || !db.ExecRows(CString::FromUtf8(script), rows)) {
        if (error) *error = db.GetErrorMessage();
        return FALSE;
    }
    return TRUE;
}

BOOL Fail(CString* error, const CString& text) {
    if (error) *error = text;
    return FALSE;
}

}  // namespace

BOOL CreateProductDatabase(const CString& path, CString* error) {
    const CString file = qv::db::ResolveDbPath(path);
    if (!qv::db::CreateDatabaseFile(file)) return Fail(error, u"Cannot create " + path);
    return RunScript(file, ProductSchemaText(), error);
}

BOOL PrepareUserDb(const CString& path, CString* error) {
    namespace fs = std::filesystem;
    const CString file = qv::db::ResolveDbPath(path);
    switch (qv::db::DetectDbFile(file)) {
    case qv::db::DbFileKind::Missing:
        if (!qv::db::CreateDatabaseFile(file)) return Fail(error, u"Cannot create " + path);
        return RunScript(file, UserDbSchemaText(), error);
    case qv::db::DbFileKind::Unknown: return Fail(error, u"Unrecognized database format '" + path + u"'.");
    case qv::db::DbFileKind::SQLite: {
        CADOServer db;
        if (!db.OpenAccessDb(file, u"")) return Fail(error, db.LastError);
        if (db.TableExists(u"CharacteristicValue", u"TABLE")) return TRUE;
        // Closes this connection before RunScript opens its own on the same file.
        db.Close();
        return RunScript(file, UserDbSchemaText(), error);
    }
    case qv::db::DbFileKind::Access: break;
    }
    // An Access file of an older installation: carry its rules into a file of our own.
    CUIIValueTable rules;
    {
        // Read inside a scope so the Access connection is closed before the file is renamed below.
        CADOServer access;
        if (!access.OpenAccessDb(file, u"")) return Fail(error, access.LastError);
        if (access.Query(u"select characteristicValueId, DimensionRule from CharacteristicValue", rules) < 0)
            return Fail(error, access.LastError);
    }
    std::error_code ec;
    const fs::path native(file.ToUtf8());
    fs::path backup = native;
    backup += ".bak";
    // Picks the first free name: ".bak", then ".bak1", ".bak2" and so on.
    for (int n = 1; fs::exists(backup, ec); ++n) {
        backup = native;
        backup += ".bak" + std::to_string(n);
    }
    fs::path fresh = native;
    fresh += ".new";
    // A leftover ".new" file is removed so the schema goes into an empty file.
    fs::remove(fresh, ec);
    const CString freshPath = CString::FromUtf8(fresh.string());
    if (!qv::db::CreateDatabaseFile(freshPath) || !RunScript(freshPath, UserDbSchemaText(), error)) {
        fs::remove(fresh, ec);
        return Fail(error, u"Cannot create " + freshPath);
    }
    {
        CDbSQLite db;
        db.Open(freshPath);
        // All rows go in one transaction, rolled back with the new file removed if any insert
        // fails, so a partial copy never replaces the original.
        db.BeginTransaction();
        for (int r = 0; r < rules.GetRowCount(); ++r) {
            CSqlStatement* insert = db.Prepare(u"INSERT OR REPLACE INTO CharacteristicValue (characteristicValueId, DimensionRule) VALUES (?, ?)");
            // atoi turns a non-numeric id into 0; INSERT OR REPLACE keeps the last row for a
            // repeated id.
            insert->BindInt(0, std::atoi(rules.GetValueAt(r, 0).ToUtf8().c_str()));
            insert->BindText(1, rules.GetValueAt(r, 1));
            const BOOL ok = insert->Execute();
            delete insert;
            if (!ok) {
                db.Rollback();
                fs::remove(fresh, ec);
                return Fail(error, u"Cannot copy the rules of " + path);
            }
        }
        db.Commit();
    }
    // The original moves aside first; if that fails the new file is removed and the original stays
    // in place.
    fs::rename(native, backup, ec);
    if (ec) {
        fs::remove(fresh, ec);
        return Fail(error, u"Cannot keep " + path + u" as a backup");
    }
    fs::rename(fresh, native, ec);
    if (ec) {
        // Puts the original back under its name when the new file cannot take it.
        fs::rename(backup, native, ec);
        return Fail(error, u"Cannot replace " + path);
    }
    return TRUE;
}
