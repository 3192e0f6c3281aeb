#include "tools/sample/SampleWindows.h"

namespace qvsample {

void RegisterSampleButton();
void RegisterSampleStatic();

void RegisterSampleWindows() {
    RegisterSampleButton();
    RegisterSampleStatic();
}

}  // namespace qvsample
