// What the window layer asks of the controls above it, without knowing them: the message box
// dialog, the popup menu that takes the input while it is open, the controls' window classes and
// the edit control's part in data exchange. The controls layer hands these over at start-up
// (platform/controls/ControlsStart.cpp); until then the window layer does without them.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

namespace qv {

// Shows a message box modally and returns the button that closed it (IDOK, IDCANCEL...).
using MessageBoxRunner = int (*)(HWND owner, const CString& text, const CString& caption, UINT type);
void SetMessageBoxRunner(MessageBoxRunner runner);
MessageBoxRunner GetMessageBoxRunner();

// Before a message is dispatched: TRUE when an open popup menu took it.
using InputFilter = BOOL (*)(MSG* msg);
void SetPopupMenuFilter(InputFilter filter);
InputFilter GetPopupMenuFilter();

// Registers window classes; run once, with the built-in classes, before the first class is looked
// up (or at once when that has happened already).
using ClassRegistrar = void (*)();
void AddClassRegistrar(ClassRegistrar registrar);

// The edit control's part in data exchange: selecting all of its text when its value failed, and
// limiting its length (DDV_MaxChars).
struct EditExchange {
    void (*selectAll)(HWND edit) = nullptr;
    void (*limitText)(HWND edit, int maxChars) = nullptr;
};
void SetEditExchange(const EditExchange& exchange);
const EditExchange& GetEditExchange();

}  // namespace qv
