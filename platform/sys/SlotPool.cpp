#include "platform/sys/SlotPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include <sys/mman.h>

namespace qv {

namespace {

constexpr std::size_t kMappedBlock = 64 * 1024;
constexpr std::size_t kLargePage = 2 * 1024 * 1024;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Whether the kernel backs memory with large pages when asked (transparent large pages not
// switched off).
bool LargePagesGiven() {
    static const bool given = [] {
        char setting[128] = {};
        FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
        if (!file) return false;
        const std::size_t n = std::fread(setting, 1, sizeof(setting) - 1, file);
        std::fclose(file);
        return n > 0 && !std::strstr(setting, "[never]");
    }();
    return given;
}

// Whole large pages, aligned to one, the kernel asked to back them with large pages: one fault
// per 2 MB instead of one per 4 KB, and a large page not yet written costs nothing (fresh memory
// is what costs on a virtual machine, not the fault). Where the kernel gives no large pages, the
// block is made present at once, as a smaller one is.
void* MapLargePages(std::size_t bytes) {
    void* reserved = mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = RoundUp(start, kLargePage);
    if (aligned > start) munmap(reserved, aligned - start);
    const std::size_t tail = kLargePage - (aligned - start);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* block = reinterpret_cast<void*>(aligned);
    if (!LargePagesGiven() || madvise(block, bytes, MADV_HUGEPAGE) != 0) madvise(block, bytes, MADV_POPULATE_WRITE);
    return block;
}

}  // namespace

std::size_t FilledBlockSize(std::size_t bytes) {
    if (bytes >= kLargePage / 2) return RoundUp(bytes, kLargePage);
    if (bytes >= kMappedBlock) return RoundUp(bytes, 4096);
    return bytes;
}

void* AllocateFilledBlock(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    bytes = FilledBlockSize(bytes);
    if (bytes < kMappedBlock) return std::calloc(1, bytes);
    if (bytes >= kLargePage) return MapLargePages(bytes);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void FreeFilledBlock(void* block, std::size_t bytes) {
    if (!block) return;
    bytes = FilledBlockSize(bytes);
    if (bytes < kMappedBlock) std::free(block);
    else munmap(block, bytes);
}

SlotPool::SlotPool(std::size_t slotSize, std::size_t largestBlock)
    : m_slotSize(RoundUp(std::max(slotSize, sizeof(void*)), alignof(std::max_align_t))), m_largestBlock(std::max<std::size_t>(largestBlock, 16)) {}

SlotPool::~SlotPool() {
    for (const Block& b : m_blocks) FreeFilledBlock(b.begin, b.bytes);
}

void* SlotPool::Take() {
    if (m_free) {
        void* slot = m_free;
        std::memcpy(&m_free, slot, sizeof(void*));
        ++m_taken;
        return slot;
    }
    if (!m_current || m_current->used == m_current->slots) {
        // A block of mapped pages is whole pages: the slots fill them.
        const std::size_t bytes = FilledBlockSize(m_nextBlock * m_slotSize);
        const std::size_t slots = bytes / m_slotSize;
        auto* begin = static_cast<char*>(AllocateFilledBlock(bytes));
        if (!begin) throw std::bad_alloc();
        m_nextBlock = std::min(m_nextBlock * 2, m_largestBlock);
        const Block block{begin, slots, 0, bytes};
        auto at = std::upper_bound(m_blocks.begin(), m_blocks.end(), begin,
                                   [](const char* p, const Block& b) { return std::less<const char*>()(p, b.begin); });
        m_current = &*m_blocks.insert(at, block);
    }
    void* slot = m_current->begin + m_current->used * m_slotSize;
    ++m_current->used;
    ++m_taken;
    return slot;
}

void SlotPool::Give(void* slot) {
    if (!slot) return;
    std::memcpy(slot, &m_free, sizeof(void*));
    m_free = slot;
    --m_taken;
}

bool SlotPool::Holds(const void* p) const {
    const char* at = static_cast<const char*>(p);
    auto block = std::upper_bound(m_blocks.begin(), m_blocks.end(), at, [](const char* q, const Block& b) {
        return std::less<const char*>()(q, b.begin);
    });
    if (block == m_blocks.begin()) return false;
    --block;
    const auto offset = reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(block->begin);
    return offset < block->used * m_slotSize && offset % m_slotSize == 0;
}

void SlotPool::Clear() {
    if (m_taken != 0) return;
    for (const Block& b : m_blocks) FreeFilledBlock(b.begin, b.bytes);
    m_blocks.clear();
    m_current = nullptr;
    m_free = nullptr;
    m_nextBlock = 16;
}

}  // namespace qv
