// The viewers and the rule editor the configurator pages open for the engine: one place for
// what every page's view does the same way.
#pragma once

#include "configurator/engine/IConfiguratorView.h"

class CWnd;

namespace configurator {

// A document or web page in the popup viewer, owned by owner; an empty caption keeps the
// viewer's own. The viewer deletes itself when its window goes.
void OpenHtmlViewer(CWnd* owner, const CString& path, const CString& caption);
// A picture in the popup picture viewer, as above.
void OpenPictureViewer(CWnd* owner, const CString& path, const CString& caption);
// The modal annotation-rule editor; TRUE, with the request holding the edit, on OK.
BOOL RunDimSettingEditor(CDimSettingRequest& request);

}  // namespace configurator
