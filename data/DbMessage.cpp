#include "data/DbMessage.h"

#include <cstdio>

namespace {
DbMessageSink g_sink = nullptr;
}

void SetDbMessageSink(DbMessageSink sink) { g_sink = sink; }

void ShowDbMessage(const CString& text, const CString& caption) {
    if (g_sink) {
        g_sink(text, caption);
        return;
    }
    std::fprintf(stderr, "%s%s%s\n", caption.ToUtf8().c_str(), caption.IsEmpty() ? "" : ": ", text.ToUtf8().c_str());
}
