#include "res/Resources.h"

#include "res/Dialogs.h"
#include "res/StringTable.h"

void InstallResources() {
    qv::SetDialogTemplateLoader(&FindDialogResource);
    qv::SetStringLoader(&LoadStringResource);
}
