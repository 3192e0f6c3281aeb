/*
 * Substitutes installation placeholders with program globals, which are read at call time.
 * ReplaceFolderPlaceholders expands the install directory first and the other placeholders after
 * it.
 */
#include "common/Placeholders.h"

#include "common/Globals.h"

CString ReplaceInstallPath(CString text) {
    if (text.Find(u'<') < 0) return text;  // most texts hold none: a catalogue has many thousands
    text.Replace(u"<安装目录>", g_strAppDir);
    text.Replace(u"<%InstallPath%>", g_strAppDir);
    return text;
}

// Same early exit as ReplaceInstallPath: a text without "<" holds no placeholder.
CString ReplaceInstallationPlaceholders(CString text) {
    if (text.Find(u'<') < 0) return text;
    text.Replace(u"<%appName%>", g_strAppName);
    text.Replace(u"<%version%>", g_strVersion);
    text.Replace(u"<%country%>", g_strCountry);
    text.Replace(u"<%language%>", g_strLanguage);
    text.Replace(u"<%vip%>", g_strUserID);
    return text;
}

CString ReplaceFolderPlaceholders(CString text) { return ReplaceInstallationPlaceholders(ReplaceInstallPath(text)); }
