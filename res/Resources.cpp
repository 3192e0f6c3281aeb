#include "res/Resources.h"

#include "res/Dialogs.h"
#include "res/Menus.h"
#include "res/StringTable.h"

void InstallResources() {
    qv::SetDialogTemplateLoader(&FindDialogResource);
    qv::SetMenuTemplateLoader(&FindMenuResource);
    qv::SetStringLoader(&LoadStringResource);
}
