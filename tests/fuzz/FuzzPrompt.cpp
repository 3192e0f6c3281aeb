// The harnesses without windows: a prompt is answered No and shown nowhere. (The page harnesses
// link the program's own prompt, which goes through the headless host.)
#include "common/UserPrompt.h"

BOOL ShowPrompt(const CString&, const CString&, PromptStyle) { return FALSE; }
