/*
 * Works out the program directory, taken from the running module's path unless a non-empty
 * override is set, and fills the placeholders of a DbConnect setting.
 */
#include "app/StartupPaths.h"

#include "platform/sys/FileSystem.h"
#include "platform/sys/SplitPath.h"

namespace {

CString& ProgramDirectoryOverride() {
    static CString dir;
    return dir;
}

}  // namespace

void OverrideProgramDirectory(const CString& dir) { ProgramDirectoryOverride() = dir; }

CString GetProgramDirectory() {
    if (!ProgramDirectoryOverride().IsEmpty()) return ProgramDirectoryOverride();
    char16_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    char16_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    // A path that cannot be split gives an empty directory rather than a partial one.
    if (_wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT) != 0) return CString();
    CString appDir = CString(drive) + dir;
    appDir.MakeUpper();
    return appDir;
}

CString ExpandDbConnect(CString dbConnect, const CString& appDir, const CString& country) {
    dbConnect.Replace(u"<%InstallPath%>", appDir);
    // Replace matches case, so both spellings are expanded.
    dbConnect.Replace(u"<%Country%>", country);
    dbConnect.Replace(u"<%country%>", country);
    return dbConnect;
}
