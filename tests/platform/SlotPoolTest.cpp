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

}  // namespace
