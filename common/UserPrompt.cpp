#include "common/UserPrompt.h"

#include <utility>

namespace {
PromptResponder g_responder;
}

BOOL ShowPrompt(const CString& text, const CString& caption, PromptStyle style) {
    if (g_responder) return g_responder(PromptRequest{text, caption, style});
    return style == PromptStyle::YesNo ? FALSE : TRUE;
}

PromptResponder SetPromptResponder(PromptResponder responder) {
    return std::exchange(g_responder, std::move(responder));
}
