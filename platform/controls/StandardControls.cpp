/*
 * Registers the eight control classes declared here; the static flag makes every later call return
 * at once, and the classes are registered in the fixed order listed.
 */
#include "platform/controls/ControlSupport.h"

namespace qv {

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterProgressBarClass();
void RegisterEditClass();
void RegisterListBoxClasses();
void RegisterComboBoxClass();
void RegisterToolTipClass();
void RegisterScrollBarClass();

void RegisterStandardControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterProgressBarClass();
    RegisterEditClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterToolTipClass();
    RegisterScrollBarClass();
}

}  // namespace qv
