// Storage for many objects of one size made in bulk: the nodes of a large tree, the items of a
// catalogue. Slots come from blocks that grow with the count (16 slots first, doubling), the
// large blocks mapped with their pages already present: a fresh page costs a fault when first
// written, and on a virtual machine a fault costs tens of microseconds, while one call makes
// megabytes present in a few milliseconds. Given-back slots serve later takes first.
// Not thread-safe: a pool serves one thread, or its owner locks.
#pragma once

#include <cstddef>
#include <vector>

namespace qv {

// Memory for a store that fills it at once: zeroed; a block of 64 KB or more is mapped with its
// pages present, one of 1 MB or more in whole large pages (2 MB). Null when there is none.
void* AllocateFilledBlock(std::size_t bytes);
// Frees a block with the size it was asked for.
void FreeFilledBlock(void* block, std::size_t bytes);
// The bytes a block asked for with bytes really has: a store may use them all.
std::size_t FilledBlockSize(std::size_t bytes);

class SlotPool {
public:
    explicit SlotPool(std::size_t slotSize, std::size_t largestBlock = 8192);
    ~SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    // A slot of slotSize bytes, aligned for any object of that size; its bytes are unspecified
    // (zero when never used). Throws std::bad_alloc when no memory is left.
    void* Take();
    void Give(void* slot);
    // Whether p is the start of a slot that has been taken from this pool (and may have been
    // given back since): memory the pool still holds, safe to read.
    bool Holds(const void* p) const;
    std::size_t Count() const { return m_taken; }
    // Hands every block back; only when no slot is taken.
    void Clear();

private:
    struct Block {
        char* begin;
        std::size_t slots;
        std::size_t used;  // slots handed out from the block, the first `used`
        std::size_t bytes;  // as allocated
    };
    std::size_t m_slotSize;
    std::size_t m_largestBlock;
    std::vector<Block> m_blocks;  // by address
    Block* m_current = nullptr;   // the block new slots come from
    void* m_free = nullptr;       // given-back slots, linked through their first bytes
    std::size_t m_taken = 0;
    std::size_t m_nextBlock = 16;
};

}  // namespace qv
