// The few message boxes of the network helpers, the update check and the update package, all
// through one function: tests answer them with a responder, the program with its message boxes.
#pragma once

#include "platform/base/CString.h"

#include <functional>

enum class PromptStyle {
    Ok,       // an information box with an OK button
    Warning,  // an OK box with the warning icon
    YesNo,    // a question answered Yes or No
};

struct PromptRequest {
    CString text;
    CString caption;  // empty: the program's own caption (or none, as the caller asks)
    PromptStyle style;
};

// TRUE for OK or Yes. Without a responder nobody can answer, and a question reads as No.
BOOL ShowPrompt(const CString& text, const CString& caption, PromptStyle style);

using PromptResponder = std::function<BOOL(const PromptRequest&)>;
// Installs the answering party (an empty function removes it); returns the previous one.
PromptResponder SetPromptResponder(PromptResponder responder);
