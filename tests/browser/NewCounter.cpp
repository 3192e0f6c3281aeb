// Every allocation through operator new in the program counts: a test compares how many a start
// makes with how many folders the catalogue has. (A file of its own: the compiler then sees no
// allocation and release of the same object meet in one place.)
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_newCalls{0};
}  // namespace

namespace qvtest {
long long NewCalls() { return g_newCalls.load(std::memory_order_relaxed); }
}  // namespace qvtest

void* operator new(std::size_t size) {
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
