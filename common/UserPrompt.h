// The few message boxes of the network helpers, the update check and the update package, all
// through one function, shown as the program's message boxes (tests answer them through the
// headless host's message-box responder).
#pragma once

#include "platform/base/CString.h"

enum class PromptStyle {
    Ok,       // an information box with an OK button
    Warning,  // an OK box with the warning icon
    YesNo,    // a question answered Yes or No
};

// TRUE for OK or Yes. An OK box without caption carries the application's name.
BOOL ShowPrompt(const CString& text, const CString& caption, PromptStyle style);
