/*
 * Fills the scrolling ticker with up to three news links from the network ini. It only does this
 * when the start ini allows it, and substitutes installation values into each link.
 */
#include "browser/TickerNews.h"

#include "browser/CScrollLink.h"
#include "common/CIniFile.h"
#include "common/Globals.h"

int LoadTickerNews(CScrollLink& ticker, const CString& startIni, const CString& netIni) {
    // When UrlMsg is 0, scrolling is not started and no item is added.
    if (CIniFile::GetInt(u"Update", u"UrlMsg", 1, startIni) == 0) return 0;
    int added = 0;
    for (int n = 1; n <= 3; ++n) {
        CString key;
        key.Format(u"NewInfText%d", n);
        const CString text = CIniFile::GetString(u"Update", key, u"", netIni);
        // An empty text skips only that slot, so the items added may be numbers 1 and 3.
        if (text.IsEmpty()) continue;
        key.Format(u"NewInfUrl%d", n);
        CString link = CIniFile::GetString(u"Update", key, u"", netIni);
        link.Replace(u"<%appName%>", g_strAppName);
        link.Replace(u"<%version%>", g_strVersion);
        link.Replace(u"<%country%>", g_strCountry);
        link.Replace(u"<%language%>", g_strLanguage);
        link.Replace(u"<%vip%>", g_strUserID);
        ticker.AddLink(text, link);
        ++added;
    }
    // Scrolling starts even when no item was added.
    ticker.StartScrolling(1);
    return added;
}
