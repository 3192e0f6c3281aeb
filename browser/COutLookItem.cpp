#include "browser/COutLookItem.h"

#include "platform/sys/SlotPool.h"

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

}  // namespace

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
