// Shows the sample dialog of res/ as the program would: in a real window on a desktop, headless
// without one (QV_HOST overrides). Prints the button that closed it and the choices made.
#include "platform/Afx.h"
#include "platform/host/HostChoice.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "tools/sample/SampleWindows.h"

#include <cstdio>

int main() {
    const bool live = qv::ChooseHost() == qv::HostKind::Live;
    InstallResources();
    qvsample::RegisterSampleWindows();
    CDialog dialog(IDD_SAMPLE);
    INT_PTR result = dialog.DoModal();
    std::printf("%s host, closed with %s\n", live ? "live" : "headless", result == IDOK ? "IDOK" : "IDCANCEL");
    return 0;
}
