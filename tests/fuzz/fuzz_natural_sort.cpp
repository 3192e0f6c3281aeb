// The sorts given a compare that is no strict weak ordering: the natural order of texts (numbers a
// millionth apart are equal) and a compare whose every answer comes from the input. Each sort ends
// inside its range and leaves every element there exactly once; given a proper order it gives the
// same result as a library stable sort. The compare itself gives, for every pair of neighbouring
// texts, what its runs describe (tests/support/NaturalReference.h).
#include "common/StringHelpers.h"
#include "platform/base/StableSort.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/NaturalReference.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);

    // Texts in the natural order, greatest first.
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 300);
    CStringArray texts;
    for (size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) texts.Add(fuzz::Text(in.ConsumeRandomLengthString(24)));
    CStringArray sorted = texts;
    SortStringsNatural(&sorted);
    std::vector<std::u16string> before, after;
    for (const CString& t : texts) before.push_back(t.str());
    for (const CString& t : sorted) after.push_back(t.str());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after) fuzz::Fail("the natural sort lost or doubled a text");
    for (int i = 0; i + 1 < texts.GetSize(); ++i) {
        for (const BOOL exact : {FALSE, TRUE}) {
            if (CompareNatural(texts[i], texts[i + 1], exact) != qvtest::ReferenceNatural(texts[i], texts[i + 1], exact) ||
                CompareNatural(texts[i + 1], texts[i], exact) != qvtest::ReferenceNatural(texts[i + 1], texts[i], exact))
                fuzz::Fail("the natural compare differs from its runs' order for \"" + texts[i].ToUtf8() + "\" and \"" +
                           texts[i + 1].ToUtf8() + "\"");
        }
    }

    // Numbers with a compare answering from the input (cycling through it once it is used up).
    const std::string answers = in.ConsumeRemainingBytesAsString();
    const int n = static_cast<int>(std::min<size_t>(answers.size() * 3 + count, 5000));
    constexpr int kGuard = -1;
    std::vector<int> items(static_cast<size_t>(n) + 2, kGuard);
    std::iota(items.begin() + 1, items.end() - 1, 0);
    size_t next = 0;
    auto fromInput = [&](int a, int b) {
        if (a < 0 || b < 0 || a >= n || b >= n) fuzz::Fail("the sort compared an element outside its range");
        if (answers.empty()) return a > b;
        const unsigned char byte = static_cast<unsigned char>(answers[next++ % answers.size()]);
        return (byte & 1) != 0;
    };
    qv::StableSortBounded(items.begin() + 1, items.end() - 1, fromInput);
    if (items.front() != kGuard || items.back() != kGuard) fuzz::Fail("the sort wrote outside its range");
    std::vector<int> check(items.begin() + 1, items.end() - 1);
    std::sort(check.begin(), check.end());
    for (int i = 0; i < n; ++i)
        if (check[static_cast<size_t>(i)] != i) fuzz::Fail("the sort lost or doubled an element");

    // A proper order over the same bytes: the same result as the library's stable sort.
    std::vector<std::pair<unsigned char, int>> keyed;
    for (size_t i = 0; i < answers.size(); ++i) keyed.emplace_back(static_cast<unsigned char>(answers[i]) % 7, static_cast<int>(i));
    auto expected = keyed;
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(expected.begin(), expected.end(), byKey);
    qv::StableSortBounded(keyed.begin(), keyed.end(), byKey);
    if (keyed != expected) fuzz::Fail("the sort is not stable for a proper order");
    return 0;
}
