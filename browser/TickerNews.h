// The news items of the ticker, as the main window fills it at start-up: up to three items from
// "net.ini" when "Start.ini" lets the ticker show news.
#pragma once

#include "platform/base/CString.h"

class CScrollLink;

// Adds the items (section Update, NewInfText1..3 with NewInfUrl1..3 of netIni, links with the
// installation's placeholders replaced) when UrlMsg (section Update of startIni, default 1) is
// non-zero, and starts scrolling from the first item. Returns the number of items added.
int LoadTickerNews(CScrollLink& ticker, const CString& startIni, const CString& netIni);
