#include "platform/sys/SlotPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Slots are distinct and stay where they are while the pool grows; a slot given back serves the
// next take; Holds knows the pool's slots and nothing else; Clear hands every block back.
TEST(SlotPool, SlotsStayPutAreReusedAndAreKnownAsThePools) {
    struct Thing {
        int a[10];
    };
    qv::SlotPool pool(sizeof(Thing), 1024);
    std::vector<Thing*> things;
    for (int i = 0; i < 5000; ++i) {
        auto* t = static_cast<Thing*>(pool.Take());
        std::memset(t, 0, sizeof(Thing));
        t->a[0] = i;
        things.push_back(t);
    }
    EXPECT_EQ(pool.Count(), 5000u);
    EXPECT_EQ(std::set<Thing*>(things.begin(), things.end()).size(), things.size());
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(things[static_cast<size_t>(i)]->a[0], i);
        ASSERT_TRUE(pool.Holds(things[static_cast<size_t>(i)]));
    }
    Thing outside{};
    EXPECT_FALSE(pool.Holds(&outside));
    EXPECT_FALSE(pool.Holds(reinterpret_cast<char*>(things[7]) + 4)) << "inside a slot";
    EXPECT_FALSE(pool.Holds(nullptr));

    pool.Give(things[42]);
    EXPECT_EQ(pool.Count(), 4999u);
    EXPECT_TRUE(pool.Holds(things[42])) << "a given-back slot is still the pool's memory";
    EXPECT_EQ(pool.Take(), things[42]);

    pool.Clear();
    EXPECT_EQ(pool.Count(), 5000u) << "not while slots are taken";
    for (Thing* t : things) pool.Give(t);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_FALSE(pool.Holds(things[0]));
    // Filled again, it starts over.
    void* again = pool.Take();
    EXPECT_TRUE(pool.Holds(again));
    pool.Give(again);
}

// Blocks of a megabyte and more come in whole large pages: a store may use every byte it is
// given, and a pool whose blocks reach that size still hands out writable, distinct slots.
TEST(SlotPool, LargeBlocksAreWholeLargePagesAndServeAsAnyOther) {
    for (std::size_t asked : {std::size_t{1} << 20, std::size_t{3} << 20, (std::size_t{2} << 20) - 80}) {
        const std::size_t size = qv::FilledBlockSize(asked);
        EXPECT_GE(size, asked);
        EXPECT_EQ(size % (std::size_t{2} << 20), 0u) << asked;
        EXPECT_EQ(qv::FilledBlockSize(size), size) << "a block's own size asks for no more";
        auto* block = static_cast<unsigned char*>(qv::AllocateFilledBlock(asked));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0] | block[size - 1], 0) << "zeroed to its end";
        block[0] = block[size - 1] = 7;
        qv::FreeFilledBlock(block, asked);
    }
    struct Item {
        char bytes[80];
    };
    qv::SlotPool pool(sizeof(Item), 16384);
    std::vector<Item*> items;
    for (int i = 0; i < 60000; ++i) {
        auto* item = static_cast<Item*>(pool.Take());
        std::memset(item->bytes, i & 0xFF, sizeof(item->bytes));
        items.push_back(item);
    }
    EXPECT_EQ(std::set<Item*>(items.begin(), items.end()).size(), items.size());
    for (int i = 0; i < 60000; ++i) {
        ASSERT_EQ(items[static_cast<size_t>(i)]->bytes[79], static_cast<char>(i & 0xFF));
        ASSERT_TRUE(pool.Holds(items[static_cast<size_t>(i)]));
    }
    for (Item* item : items) pool.Give(item);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
}

}  // namespace
