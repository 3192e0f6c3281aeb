// A stable merge sort that stays inside its range and ends after O(n log n) comparisons whatever
// the comparison answers. Orders that users or files supply (a grid's compare callback, the
// natural order of texts, which treats numbers a millionth apart as equal) need not be strict
// weak orderings; the library sorts are undefined for those and may read past the range.
// With an inconsistent comparison the result is some permutation of the input; with a proper one
// it is the stable sorted order.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace qv {

template <class RandomIt, class Less>
void StableSortBounded(RandomIt first, RandomIt last, Less less) {
    using Value = typename std::iterator_traits<RandomIt>::value_type;
    const std::ptrdiff_t n = last - first;
    if (n < 2) return;
    // Short runs by insertion: the walk back stops at the run's start, not at a sentinel.
    constexpr std::ptrdiff_t kRun = 8;
    for (std::ptrdiff_t start = 0; start < n; start += kRun) {
        const std::ptrdiff_t end = start + kRun < n ? start + kRun : n;
        for (std::ptrdiff_t i = start + 1; i < end; ++i) {
            std::ptrdiff_t j = i;
            if (!less(first[j], first[j - 1])) continue;
            Value moving = std::move(first[i]);
            do {
                first[j] = std::move(first[j - 1]);
                --j;
            } while (j > start && less(moving, first[j - 1]));
            first[j] = std::move(moving);
        }
    }
    if (n <= kRun) return;
    // Then merges of neighbouring runs, back and forth between the range and one buffer; every
    // step takes one element, so a merge ends after as many steps as it has elements.
    std::vector<Value> buffer(std::make_move_iterator(first), std::make_move_iterator(last));
    bool inBuffer = true;
    for (std::ptrdiff_t width = kRun; width < n; width *= 2) {
        auto merge = [&](auto from, auto to) {
            for (std::ptrdiff_t lo = 0; lo < n; lo += 2 * width) {
                const std::ptrdiff_t mid = lo + width < n ? lo + width : n;
                const std::ptrdiff_t hi = lo + 2 * width < n ? lo + 2 * width : n;
                std::ptrdiff_t i = lo, j = mid, k = lo;
                while (i < mid && j < hi) {
                    if (less(from[j], from[i])) to[k++] = std::move(from[j++]);
                    else to[k++] = std::move(from[i++]);
                }
                while (i < mid) to[k++] = std::move(from[i++]);
                while (j < hi) to[k++] = std::move(from[j++]);
            }
        };
        if (inBuffer) merge(buffer.begin(), first);
        else merge(first, buffer.begin());
        inBuffer = !inBuffer;
    }
    if (!inBuffer) return;
    for (std::ptrdiff_t i = 0; i < n; ++i) first[i] = std::move(buffer[static_cast<std::size_t>(i)]);
}

}  // namespace qv
