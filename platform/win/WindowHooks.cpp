/*
 * Holds the hooks the controls layer installs: the message box runner, the popup menu's input
 * filter and the edit control's data-exchange functions. Each lives in a function-local static
 * that starts with null pointers, and each getter returns whatever its setter stored last.
 */
#include "platform/win/WindowHooks.h"

namespace qv {

namespace {

MessageBoxRunner& Runner() {
    static MessageBoxRunner runner = nullptr;
    return runner;
}

InputFilter& PopupFilter() {
    static InputFilter filter = nullptr;
    return filter;
}

EditExchange& Exchange() {
    static EditExchange exchange;
    return exchange;
}

}  // namespace

void SetMessageBoxRunner(MessageBoxRunner runner) { Runner() = runner; }
MessageBoxRunner GetMessageBoxRunner() { return Runner(); }

void SetPopupMenuFilter(InputFilter filter) { PopupFilter() = filter; }
InputFilter GetPopupMenuFilter() { return PopupFilter(); }

void SetEditExchange(const EditExchange& exchange) { Exchange() = exchange; }
const EditExchange& GetEditExchange() { return Exchange(); }

}  // namespace qv
