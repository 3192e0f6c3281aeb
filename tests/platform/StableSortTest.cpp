#include "platform/base/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Sizes around the insertion runs and the merge widths.
const int kSizes[] = {0, 1, 2, 15, 16, 17, 33, 100, 1000, 4097};

TEST(StableSortBounded, GivesTheStableOrderForAProperCompare) {
    std::mt19937 rng(7);
    for (int n : kSizes) {
        std::vector<std::pair<int, int>> items(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)] = {static_cast<int>(rng() % 10), i};
        auto expected = items;
        auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        qv::StableSortBounded(items.begin(), items.end(), byKey);
        EXPECT_EQ(items, expected) << n;
    }
}

// Compares that no library sort may be given: random answers, always "less", and a "within one
// of each other is equal" order like the natural compare's numbers. Each sort must end, never hand
// the compare anything from outside its range (guards stand on both sides), leave a permutation,
// and take a number of comparisons of n log n.
TEST(StableSortBounded, EndsInBoundsWhateverTheCompareAnswers) {
    constexpr int kGuard = -1;
    for (int n : kSizes) {
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<int> items(static_cast<size_t>(n) + 2, kGuard);
            std::iota(items.begin() + 1, items.end() - 1, 0);
            std::shuffle(items.begin() + 1, items.end() - 1, std::mt19937(static_cast<unsigned>(n)));
            std::mt19937 answers(static_cast<unsigned>(kind));
            std::uint64_t calls = 0;
            bool sawGuard = false;
            auto inconsistent = [&](int a, int b) {
                ++calls;
                sawGuard = sawGuard || a == kGuard || b == kGuard;
                if (kind == 0) return (answers() & 1) != 0;
                if (kind == 1) return true;
                return b - a > 1;  // neighbours are "equal", yet a chain of them is not
            };
            qv::StableSortBounded(items.begin() + 1, items.end() - 1, inconsistent);
            EXPECT_FALSE(sawGuard) << "kind " << kind << ", n " << n;
            EXPECT_EQ(items.front(), kGuard);
            EXPECT_EQ(items.back(), kGuard);
            std::vector<int> sorted(items.begin() + 1, items.end() - 1);
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> all(static_cast<size_t>(n));
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(sorted, all) << "kind " << kind << ", n " << n;
            const std::uint64_t bound = 16ull * static_cast<std::uint64_t>(n) * (1 + static_cast<std::uint64_t>(std::log2(n + 1)));
            EXPECT_LE(calls, bound) << "kind " << kind << ", n " << n;
        }
    }
}

}  // namespace
