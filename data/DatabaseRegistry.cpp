/*
 * Keeps one open CADOServer per key in g_mapDatabases: Access or Excel files keyed by their path,
 * SQL Server databases keyed by database name. OpenDatabase and OpenSqlServerDatabase create and
 * register connections, GetDatabase looks one up and opens it when absent, and the two close
 * functions delete the objects and drop their keys.
 */
#include "data/DatabaseRegistry.h"

#include "platform/db/DbFile.h"

#include <filesystem>

CMapStringToPtr g_mapDatabases;

namespace {

// Resolves the path the way the database layer does before asking the file system; an error counts
// as a missing file.
bool FileExists(const CString& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(qv::db::ResolveDbPath(path).ToUtf8()), ec);
}

// The extension with its point, as the path's last component gives it.
CString Extension(const CString& path) {
    // The later of the two separators, so "C:\a.b\file" gives no extension because its dot lies
    // before the last separator.
    int slash = path.ReverseFind(u'\\');
    const int other = path.ReverseFind(u'/');
    if (other > slash) slash = other;
    const int dot = path.ReverseFind(u'.');
    return dot > slash ? path.Mid(dot) : CString();
}

}  // namespace

BOOL OpenDatabase(CString path, CString password) {
    if (!FileExists(path)) return FALSE;
    void* existing = nullptr;
    // An already registered path returns TRUE without reopening, so the password given here is
    // then not used.
    if (g_mapDatabases.Lookup(path, existing)) return TRUE;
    const CString ext = Extension(path);
    CString first;
    if (ext.CompareNoCase(u".xls") == 0)
        first.Format(u"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=%s;Extended Properties='Excel 8.0;HDR=YES'", path);
    else if (ext.CompareNoCase(u".mdb") == 0)
        first.Format(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%s;UID=sa;PWD=%s", path, password);
    else
        return FALSE;
    auto* db = new CADOServer;
    // When the extension's own connection string fails, a Jet OLE DB string with a database
    // password is tried; the object is deleted only if both fail.
    if (!db->Open(first) &&
        !db->Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + u";Persist Security Info=False;Jet OLEDB:Database Password=" + password)) {
        delete db;
        return FALSE;
    }
    g_mapDatabases.SetAt(path, db);
    return TRUE;
}

CADOServer* GetDatabase(CString path, CString password) {
    void* db = nullptr;
    if (g_mapDatabases.Lookup(path, db)) return static_cast<CADOServer*>(db);
    if (!OpenDatabase(path, password)) return nullptr;
    g_mapDatabases.Lookup(path, db);
    return static_cast<CADOServer*>(db);
}

// Returns 1 in every case, also when nothing was registered under the path.
int CloseDatabase(CString path) {
    if (CADOServer* db = GetDatabase(path, u"")) {
        db->Close();
        delete db;
        g_mapDatabases.RemoveKey(path);
    }
    return 1;
}

CADOServer* OpenSqlServerDatabase(CString server, CString database, CString user, CString password) {
    void* existing = nullptr;
    // Keyed by the database name alone, so the same name on another server returns the connection
    // already registered.
    if (g_mapDatabases.Lookup(database, existing)) return static_cast<CADOServer*>(existing);
    CString text;
    text.Format(u"Provider=SQLOLEDB.1;SERVER=%s;DATABASE=%s;UID=%s; PWD=%s", server, database, user, password);
    auto* db = new CADOServer;
    if (!db->Open(text)) {
        delete db;
        return nullptr;
    }
    g_mapDatabases.SetAt(database, db);
    return db;
}

void CloseAllDatabases() {
    POSITION pos = g_mapDatabases.GetStartPosition();
    while (pos) {
        CString key;
        void* db = nullptr;
        g_mapDatabases.GetNextAssoc(pos, key, db);
        delete static_cast<CADOServer*>(db);
    }
    // Keys are removed only after the loop, so GetNextAssoc walks an unchanged map while the
    // objects are deleted.
    g_mapDatabases.RemoveAll();
}
