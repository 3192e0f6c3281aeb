// Until the program has windows it shows what it would open at start: the program directory,
// the installation identity of Start.ini and the product database of the per-user settings.
#include "app/StartupPaths.h"
#include "common/CIniFile.h"

#include <cstdio>

namespace {

void PrintLine(const char16_t* label, const CString& value) {
    std::printf("%s%s\n", CString(label).ToUtf8().c_str(), value.ToUtf8().c_str());
}

}  // namespace

int main() {
    const CString appDir = GetProgramDirectory();
    const CString startIni = appDir + u"Start.ini";
    const CString userIni = appDir + u"Quarvelin.Ini";
    const CString appName = CIniFile::GetString(u"REGPROV", u"appName", u"", startIni);
    const CString version = CIniFile::GetString(u"REGPROV", u"version", u"", startIni);
    const CString country = CIniFile::GetString(u"REGPROV", u"country", u"", startIni);
    const CString language = CIniFile::GetString(u"REGPROV", u"language", u"", startIni);
    const CString database = ExpandDbConnect(CIniFile::GetString(u"common", u"DbConnect", u"", userIni), appDir, country);

    PrintLine(u"Program directory: ", appDir);
    PrintLine(u"appName: ", appName);
    PrintLine(u"version: ", version);
    PrintLine(u"country: ", country);
    PrintLine(u"language: ", language);
    PrintLine(u"Product database: ", database);
    return 0;
}
