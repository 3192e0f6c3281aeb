// The controls hand the window layer what it asks of them (WindowHooks.h) when the program starts.
// Every program that links the controls links this file: the library's link options name the
// anchor below, so the linker never leaves it out of a static link.
#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBoxDialog.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowHooks.h"

extern "C" {
int qv_controls_start_anchor = 0;
}

namespace qv {

namespace {

void RegisterControlClasses() {
    RegisterCommonControlClasses();
    RegisterStandardControls();
}

void SelectAllText(HWND edit) { ::SendMessage(edit, EM_SETSEL, 0, -1); }
void LimitText(HWND edit, int maxChars) { ::SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0); }

struct ControlsStart {
    ControlsStart() {
        SetMessageBoxRunner(&RunMessageBox);
        SetPopupMenuFilter(&PopupMenuTakesInput);
        AddClassRegistrar(&RegisterControlClasses);
        EditExchange exchange;
        exchange.selectAll = &SelectAllText;
        exchange.limitText = &LimitText;
        SetEditExchange(exchange);
    }
};

const ControlsStart start;

}  // namespace

}  // namespace qv
