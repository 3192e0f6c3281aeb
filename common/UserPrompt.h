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

// TRUE for OK or Yes. An OK box (with or without the warning icon) without caption carries the
// application's name, as every box of the program does, whatever its file is called.
BOOL ShowPrompt(const CString& text, const CString& caption, PromptStyle style);
