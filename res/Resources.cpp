/*
 * Registers the program's dialog, menu, string and image lookup functions with the platform
 * layer's loader hooks.
 */
#include "res/Resources.h"

#include "res/Bitmaps.h"
#include "res/Dialogs.h"
#include "res/Menus.h"
#include "res/StringTable.h"

#include "platform/gdi/ImageLoad.h"

void InstallResources() {
    qv::SetDialogTemplateLoader(&FindDialogResource);
    qv::SetMenuTemplateLoader(&FindMenuResource);
    qv::SetStringLoader(&LoadStringResource);
    qv::SetImageResourceMaker(&CreateImageResource);
}
