// The bytes the program holds through operator new, and the most it held since a mark: a test
// bounds what reading a file takes beside the file. (A file of its own: the compiler then sees no
// allocation and release of the same object meet in one place.)
#include "tests/platform/HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

void Count(long long bytes) {
    const long long held = g_held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}
}  // namespace

namespace qvtest {
long long HeapHeld() { return g_held.load(std::memory_order_relaxed); }
void MarkHeapPeak() { g_peak.store(HeapHeld(), std::memory_order_relaxed); }
long long HeapPeak() { return g_peak.load(std::memory_order_relaxed); }
}  // namespace qvtest

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Count(static_cast<long long>(::malloc_usable_size(p)));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    Count(-static_cast<long long>(::malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
