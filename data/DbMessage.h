// The message boxes of the database layer ("数据库没有正常连接...", the SQLite wrapper's step
// errors) go through one sink, so that the program shows them with its own message box and the
// tests can read them. Without a sink they are the program's message boxes: the application's
// name as caption when none is given.
#pragma once

#include "platform/base/CString.h"

using DbMessageSink = void (*)(const CString& text, const CString& caption);

void SetDbMessageSink(DbMessageSink sink);
void ShowDbMessage(const CString& text, const CString& caption = CString());
