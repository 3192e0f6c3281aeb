// Message boxes as dialogs of ours: an icon, the text wrapped to a reasonable width, and the
// buttons of the MB_ type (OK, OK/Cancel, Yes/No, Yes/No/Cancel, Retry/Cancel, Abort/Retry/Ignore),
// Enter for the default button, Esc for Cancel (or OK when it is the only button). The host may
// answer instead of the user (the headless host's responder in tests); otherwise the dialog runs
// modally and shows like any window.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

namespace qv {

int RunMessageBox(HWND owner, const CString& text, const CString& caption, UINT type);

}  // namespace qv
