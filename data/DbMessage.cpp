/*
 * Sends database-layer messages to the installed sink, else to a message box, using the
 * application's own box when no caption is given.
 */
#include "data/DbMessage.h"

#include "platform/win/CWinApp.h"
#include "platform/win/WinApi.h"

namespace {
DbMessageSink g_sink = nullptr;
}

void SetDbMessageSink(DbMessageSink sink) { g_sink = sink; }

void ShowDbMessage(const CString& text, const CString& caption) {
    if (g_sink) {
        g_sink(text, caption);
        return;
    }
    if (caption.IsEmpty())
        AfxMessageBox(text);
    else
        ::MessageBox(nullptr, text, caption, MB_OK);
}
