// What the program holds through operator new (see HeapPeak.cpp).
#pragma once

namespace qvtest {
long long HeapHeld();
// From now on HeapPeak() is the most held since.
void MarkHeapPeak();
long long HeapPeak();
}  // namespace qvtest
