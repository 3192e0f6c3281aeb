#include "app/UpdateCheck.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/HttpTransport.h"
#include "common/UserPrompt.h"
#include "platform/base/CTime.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/Process.h"
#include "platform/sys/SplitPath.h"
#include "platform/win/HostChoice.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <system_error>

namespace {

CString StartIni() { return g_strAppDir + u"Start.ini"; }

CString TempFolder() {
    char16_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return buffer;
}

// TRUE when the file exists and was last written on the local calendar day of the clock.
BOOL WrittenToday(const CString& path) {
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) return FALSE;
    const CTime when = status.m_mtime;
    const CTime now = CTime::GetCurrentTime();
    return when.GetYear() == now.GetYear() && when.GetMonth() == now.GetMonth() && when.GetDay() == now.GetDay();
}

// The running program's file name without its extension.
CString ProgramName() {
    char16_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    char16_t name[_MAX_FNAME] = {};
    _wsplitpath_s(module, nullptr, 0, nullptr, 0, name, _MAX_FNAME, nullptr, 0);
    return name;
}

// The other instance checks the mutex as it starts; it must find it free.
void ReleaseInstanceMutex(HANDLE& instanceMutex) {
    if (instanceMutex) ::CloseHandle(instanceMutex);
    instanceMutex = nullptr;
}

CString ProgramCopy() {
    CString copy;
    copy.Format(u"%s%s.exe", TempFolder().GetString(), ProgramName().GetString());
    return copy;
}

// Copies the running program into the temporary folder and starts the copy with the program
// directory as its one argument. The copy is started only when this run wrote it: a file of
// that name left by someone else in a shared temporary folder is never run.
void StartProgramCopy(HANDLE instanceMutex) {
    char16_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const CString copy = ProgramCopy();
    if (PathFileExistsW(copy)) DeleteFileW(copy);
    if (!CopyFileW(module, copy, TRUE)) return;
    ::Sleep(500);
    ReleaseInstanceMutex(instanceMutex);
    // The copy shows its windows as this program does: on a desktop it finds the live host that
    // this program brought.
    std::vector<std::string> environment;
    if (const std::string host = qv::LiveHostHandover(); !host.empty()) environment.push_back(host);
    // The program keeps its folder upper-cased; the copy is handed the folder as it is on disk.
    qv::StartProcess(qv::ResolvePath(copy), {qv::PathOnDisk(g_strAppDir).ToUtf8()}, environment);
}

// Starts the installation's program (the copy's name without ".exe", or with it); FALSE when
// the installation has no program file that can run.
BOOL StartInstalledProgram(const CString& target, HANDLE instanceMutex) {
    for (const CString& candidate : {target + ProgramName(), target + ProgramName() + u".exe"}) {
        const std::string path = qv::ResolvePath(candidate);
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::is_regular_file(status) ||
            (status.permissions() & std::filesystem::perms::owner_exec) == std::filesystem::perms::none)
            continue;
        ReleaseInstanceMutex(instanceMutex);
        if (qv::StartProcess(path, {}) > 0) return TRUE;
    }
    return FALSE;
}

// The program copy that applied an update is of no use once it has ended. It is the running
// program: its file can go now, and the system frees it when the copy ends.
void RemoveProgramCopy() {
    char16_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const CString copy = ProgramCopy();
    if (qv::ResolvePath(module) == qv::ResolvePath(copy)) DeleteFileW(copy);
}

// After an update that did not happen the user goes on in the installation as it was.
BOOL EndFailedUpdate(const CString& target, HANDLE instanceMutex) {
    RemoveProgramCopy();
    StartInstalledProgram(target, instanceMutex);
    return FALSE;
}

bool IsHttps(const CString& address) {
    CString text = address;
    text.TrimLeft();
    return text.Left(8).CompareNoCase(u"https://") == 0;
}

}  // namespace

// An update folder reached over https is never replaced by one that is not: the update server
// (or whoever stands between) cannot talk the program down to plain http for good.
BOOL IsUpdateAddressDowngrade(const CString& installed, const CString& offered) {
    return IsHttps(installed) && !IsHttps(offered);
}

double VersionNumber(const CString& version) {
    int i = 0;
    while (i < version.GetLength() && (version[i] == u' ' || version[i] == u'\t')) ++i;
    double sign = 1;
    if (version[i] == u'+' || version[i] == u'-') sign = version[i++] == u'-' ? -1 : 1;
    double value = 0;
    for (; version[i] >= u'0' && version[i] <= u'9'; ++i) value = value * 10 + (version[i] - u'0');
    if (version[i] == u'.') {
        double scale = 0.1;
        for (++i; version[i] >= u'0' && version[i] <= u'9'; ++i, scale /= 10) value += (version[i] - u'0') * scale;
    }
    return sign * value;
}

BOOL RunDailyUpdateCheck(HANDLE instanceMutex) {
    const CString installedVersion = GetIniStringShort(u"REGPROV", u"version", u"", StartIni());
    CString tempIni;
    tempIni.Format(u"%sStart.ini", TempFolder().GetString());

    // The temporary copy of "Start.ini" marks the day's check, but only for this installation. A
    // copy larger than any the check keeps is no copy of it: it goes unread.
    BOOL run = TRUE;
    CFileStatus kept;
    if (CFile::GetStatus(tempIni, kept) && kept.m_size > kMaxDownloadedSettingsBytes)
        DeleteFileW(tempIni);
    if (CIniFile::GetString(u"REGPROV", u"appName", u"", tempIni) == g_strAppName && PathFileExistsW(tempIni)) {
        if (WrittenToday(tempIni))
            run = FALSE;
        else
            DeleteFileW(tempIni);
    }
    if (!g_bOnline || !run) return TRUE;

    const CString updateFolder = GetIniStringShort(u"Update", u"UpdateUrl", u"", StartIni());
    CString address = updateFolder;
    address.Replace(u"<%Country%>", g_strCountry);
    DownloadSettingsFile(address + u"net.txt", g_strAppDir + u"net.ini");
    if (!DownloadSettingsFile(address + u"Start.txt", tempIni)) return TRUE;

    const CString offeredAddress = GetIniStringShort(u"Update", u"UpdateUrl", u"", tempIni);
    const CString offeredVersion = GetIniStringShort(u"REGPROV", u"version", u"", tempIni);
    if (offeredVersion.IsEmpty()) return TRUE;
    if (VersionNumber(offeredVersion) > VersionNumber(installedVersion)) {
        if (!ShowPrompt(u"Found New Version:" + offeredVersion + u".Update Now?", CString(), PromptStyle::YesNo))
            return TRUE;
        StartProgramCopy(instanceMutex);
        return FALSE;
    }
    if (offeredAddress != updateFolder && !IsUpdateAddressDowngrade(updateFolder, offeredAddress))
        SetIniString(u"Update", u"UpdateUrl", offeredAddress, StartIni());
    return TRUE;
}

CString InstallationFolder(CString commandLine) {
    if (commandLine.IsEmpty() || commandLine[0] != u'"') return commandLine;
    const int end = commandLine.Find(u'"', 1);
    return end < 0 ? commandLine.Mid(1) : commandLine.Mid(1, end - 1);
}

BOOL RunUpdateApplyMode(CString commandLine, HANDLE instanceMutex) {
    CString target = InstallationFolder(commandLine);
    target.TrimRight(u'\\');
    target.TrimRight(u'/');
    target += u"\\";

    CString address = GetIniStringShort(u"Update", u"UpdateUrl", u"", StartIni());
    // The address comes from the update folder's own copy; the installation's https stays.
    const CString installed = GetIniStringShort(u"Update", u"UpdateUrl", u"", target + u"Start.ini");
    if (IsUpdateAddressDowngrade(installed, address)) address = installed;
    address.Replace(u"<%Country%>", g_strCountry);
    address.TrimRight(u'\\');
    address.TrimRight(u'/');
    address += u"/";

    // A package that did not arrive whole changes nothing: it is checked through before the
    // first file of the installation is replaced. A download the user cancels leaves nothing.
    const CString package = address + u"Update.zip";
    BOOL cancelled = FALSE;
    if (!DownloadFile(package, target + u"Update.zip", &cancelled)) {
        ShowPrompt(cancelled ? CString(u"更新已取消,程序保持原版本。") : u"下载文件失败!\n" + package, CString(),
                   PromptStyle::Warning);
        return EndFailedUpdate(target, instanceMutex);
    }
    CString problem;
    if (!IsWholeZip(target + u"Update.zip", &problem)) {
        DeleteFileW(target + u"Update.zip");
        ShowPrompt(u"更新包已损坏!\n" + package + (problem.IsEmpty() ? CString() : u"\n" + problem), CString(),
                   PromptStyle::Warning);
        return EndFailedUpdate(target, instanceMutex);
    }
    // The package names its own problem; the installation's version stays, so it is offered again.
    const BOOL applied = UnzipAll(target + u"Update.zip", target);
    DeleteFileW(target + u"Update.zip");
    if (!applied) return EndFailedUpdate(target, instanceMutex);
    ShowPrompt(u"Finish!CurVer is:" + GetIniStringShort(u"REGPROV", u"version", u"", StartIni()), CString(),
               PromptStyle::Ok);

    g_strAppName = CIniFile::GetString(u"REGPROV", u"appName", u"", StartIni());
    g_strVersion = CIniFile::GetString(u"REGPROV", u"version", u"", StartIni());
    g_strCountry = CIniFile::GetString(u"REGPROV", u"country", u"", StartIni());
    g_strLanguage = CIniFile::GetString(u"REGPROV", u"language", u"", StartIni());
    // The copy runs from the temporary folder, where no settings or database of the installation
    // are: the user goes on in the installation's own, updated program.
    RemoveProgramCopy();
    return StartInstalledProgram(target, instanceMutex) ? FALSE : TRUE;
}
