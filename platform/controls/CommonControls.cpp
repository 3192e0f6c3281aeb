/*
 * Runs the header, list view, tree view and tab control class registrations once; the static flag
 * makes any later call return at once.
 */
#include "platform/controls/CommCtrl.h"

namespace qv {

void RegisterHeaderClass();
void RegisterListViewClass();
void RegisterTreeViewClass();
void RegisterTabControlClass();

void RegisterCommonControlClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterTreeViewClass();
    RegisterTabControlClass();
}

}  // namespace qv
