#include "common/UsageRecord.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/HttpTransport.h"
#include "common/UrlHelpers.h"
#include "platform/base/CTime.h"

void RecordUsage(CString id) {
    if (!g_bOnline) return;
    const CString urlTemplate = CIniFile::GetString(u"REGPROV", u"Record", u"", g_strAppDir + u"Start.ini");
    if (urlTemplate.IsEmpty()) return;
    const CTime now = CTime::GetCurrentTime();
    CString today;
    today.Format(u"%d-%d-%d", now.GetYear(), now.GetMonth(), now.GetDay());
    if (CIniFile::GetString(u"LastCallTime", id, u"", g_strUserIni) == today) return;

    // Each value is encoded, so that a blank, "&" or Chinese text in it cannot change the request.
    CString url = urlTemplate;
    url.Replace(u"<%appName%>", UrlEncode(g_strAppName));
    url.Replace(u"<%version%>", UrlEncode(g_strVersion));
    url.Replace(u"<%country%>", UrlEncode(g_strCountry));
    url.Replace(u"<%language%>", UrlEncode(g_strLanguage));
    url.Replace(u"<%vip%>", UrlEncode(g_strUserID));
    url.Replace(u"<%ID%>", UrlEncode(id));

    // The day is recorded only when the server took the report, so a failed one is sent again.
    BOOL delivered = FALSE;
    PostHttpForm(url, CString(), &delivered);
    if (delivered) CIniFile::WriteString(u"LastCallTime", id, today, g_strUserIni);
}

void RecordUsageById(int id) {
    CString text;
    text.Format(u"%d", id);
    RecordUsage(text);
}
