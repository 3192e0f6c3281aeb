/*
 * Points dialog lookup at the sample dialogs, then the gallery's, then the program's resources. An
 * id that a tool dialog also uses therefore shadows the program's dialog of that id.
 */
#include "tools/support/ToolDialogs.h"

#include "res/Dialogs.h"
#include "res/Resources.h"
#include "tools/gallery/GalleryDialog.h"
#include "tools/sample/SampleDialogs.h"

namespace {

const qv::DialogTemplate* FindToolOrProgramDialog(UINT id) {
    if (const qv::DialogTemplate* t = FindSampleDialog(id)) return t;
    if (const qv::DialogTemplate* t = FindGalleryDialog(id)) return t;
    return FindDialogResource(id);
}

}  // namespace

void InstallToolDialogs() {
    InstallResources();
    qv::SetDialogTemplateLoader(&FindToolOrProgramDialog);
}
