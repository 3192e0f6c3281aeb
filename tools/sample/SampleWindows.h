// Stand-ins for the "Static" and "Button" classes, for the sample dialog and the window manager's
// tests while the standard controls are not there. Each is registered only when the class name is
// still free, so the real controls take precedence once they exist.
#pragma once

namespace qvsample {

void RegisterSampleWindows();

}  // namespace qvsample
