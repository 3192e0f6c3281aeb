#include "common/Placeholders.h"

#include "common/Globals.h"

CString ReplaceInstallPath(CString text) {
    text.Replace(u"<安装目录>", g_strAppDir);
    text.Replace(u"<%InstallPath%>", g_strAppDir);
    return text;
}

CString ReplaceInstallationPlaceholders(CString text) {
    text.Replace(u"<%appName%>", g_strAppName);
    text.Replace(u"<%version%>", g_strVersion);
    text.Replace(u"<%country%>", g_strCountry);
    text.Replace(u"<%language%>", g_strLanguage);
    text.Replace(u"<%vip%>", g_strUserID);
    return text;
}

CString ReplaceFolderPlaceholders(CString text) { return ReplaceInstallationPlaceholders(ReplaceInstallPath(text)); }
