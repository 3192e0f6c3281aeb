/*
 * Maps each style to one message box and its answer to TRUE for OK or Yes; a caption-less OK box
 * goes through AfxMessageBox.
 */
#include "common/UserPrompt.h"

#include "platform/win/CWinApp.h"
#include "platform/win/WinApi.h"

BOOL ShowPrompt(const CString& text, const CString& caption, PromptStyle style) {
    switch (style) {
    case PromptStyle::Ok:
        if (caption.IsEmpty()) return AfxMessageBox(text) == IDOK;
        return ::MessageBox(nullptr, text, caption, MB_OK) == IDOK;
    case PromptStyle::Warning:
        if (caption.IsEmpty()) return AfxMessageBox(text, MB_ICONWARNING) == IDOK;
        return ::MessageBox(nullptr, text, caption, MB_ICONWARNING) == IDOK;
    case PromptStyle::YesNo:
        // The question always shows an empty caption.
        return ::MessageBox(nullptr, text, u"", MB_YESNO) == IDYES;
    }
    return FALSE;
}
