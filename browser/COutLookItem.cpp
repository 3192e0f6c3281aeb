#include "browser/COutLookItem.h"

#include "platform/sys/SlotPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

namespace {

struct ItemPool {
    std::mutex lock;
    qv::SlotPool slots{sizeof(COutLookItem), 16384};
};

// Never destroyed: an item deleted late in the program's end still finds its pool.
ItemPool& Pool() {
    static auto* pool = new ItemPool;
    return *pool;
}

// The texts of StoredText. A block starts with its header; each text is its header (where its
// block starts, its length) and its units, terminated, aligned for the next header.
class TextStore {
public:
    const char16_t* Add(const char16_t* text, int length) {
        const std::size_t need = RoundUp(sizeof(TextHeader) + (static_cast<std::size_t>(length) + 1) * sizeof(char16_t));
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_current || m_current->used + need > m_current->bytes) {
            // Blocks grow with the texts: a handful of names takes a small block, a catalogue's
            // tree whole large pages.
            const std::size_t bytes = qv::FilledBlockSize(std::max(RoundUp(sizeof(BlockHeader)) + need, m_nextBlock));
            void* memory = qv::AllocateFilledBlock(bytes);
            if (!memory) throw std::bad_alloc();
            m_nextBlock = std::min<std::size_t>(m_nextBlock * 2, kLargestBlock);
            if (m_current && m_current->live == 0) qv::FreeFilledBlock(m_current, m_current->bytes);
            m_current = new (memory) BlockHeader{bytes, RoundUp(sizeof(BlockHeader)), 0};
        }
        char* at = reinterpret_cast<char*>(m_current) + m_current->used;
        auto* header = new (at) TextHeader{static_cast<std::uint32_t>(m_current->used), static_cast<std::uint32_t>(length)};
        auto* units = reinterpret_cast<char16_t*>(header + 1);
        std::memcpy(units, text, static_cast<std::size_t>(length) * sizeof(char16_t));
        units[length] = 0;
        m_current->used += need;
        ++m_current->live;
        return units;
    }
    void Drop(const char16_t* units) {
        const TextHeader* header = HeaderOf(units);
        auto* block = reinterpret_cast<BlockHeader*>(const_cast<char*>(reinterpret_cast<const char*>(header)) - header->offset);
        std::lock_guard<std::mutex> hold(m_lock);
        if (--block->live > 0) return;
        if (block == m_current) {
            block->used = RoundUp(sizeof(BlockHeader));  // empty again: it serves the next texts
            return;
        }
        qv::FreeFilledBlock(block, block->bytes);
    }
    static int LengthOf(const char16_t* units) { return static_cast<int>(HeaderOf(units)->length); }

private:
    struct BlockHeader {
        std::size_t bytes;
        std::size_t used;
        std::size_t live;  // texts in the block
    };
    struct TextHeader {
        std::uint32_t offset;  // from the block's start (blocks stay far below 4 GB)
        std::uint32_t length;
    };
    static constexpr std::size_t kLargestBlock = std::size_t{2} << 20;
    static std::size_t RoundUp(std::size_t n) { return (n + alignof(TextHeader) - 1) / alignof(TextHeader) * alignof(TextHeader); }
    static const TextHeader* HeaderOf(const char16_t* units) { return reinterpret_cast<const TextHeader*>(units) - 1; }

    std::mutex m_lock;
    BlockHeader* m_current = nullptr;
    std::size_t m_nextBlock = 4096;
};

// Never destroyed: a text released late in the program's end still finds its store.
TextStore& Texts() {
    static auto* texts = new TextStore;
    return *texts;
}

}  // namespace

StoredText::StoredText(const char16_t* text) {
    if (text) Assign(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

StoredText& StoredText::operator=(const StoredText& o) {
    if (this != &o) {
        Release();
        Assign(o.GetString(), o.GetLength());
    }
    return *this;
}

int StoredText::GetLength() const { return m_text ? TextStore::LengthOf(m_text) : 0; }

void StoredText::Assign(const char16_t* text, int length) {
    m_text = length > 0 ? Texts().Add(text, length) : nullptr;
}

void StoredText::Release() {
    if (m_text) Texts().Drop(m_text);
    m_text = nullptr;
}

void* COutLookItem::operator new(std::size_t size) {
    if (size != sizeof(COutLookItem)) return ::operator new(size);
    ItemPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.slots.Take();
}

void COutLookItem::operator delete(void* item, std::size_t size) {
    if (!item) return;
    if (size != sizeof(COutLookItem)) {
        ::operator delete(item);
        return;
    }
    ItemPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.slots.Give(item);
    // The last item gone (the main window closed), its blocks go too.
    if (pool.slots.Count() == 0) pool.slots.Clear();
}
