// Word's wildcard engine: any pattern compiles or is refused with a reason; a search over any
// text ends within work proportional to the text times the pattern (never backtracking), and
// within the budget a document's replace gives it, whatever its sets hold; what it finds is a
// non-empty piece of the text after the place the search began, with groups inside the match.
#include "platform/office/WordWildcards.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Long enough for a set of thousands of characters, each of which costs a comparison.
    const std::u16string pattern = fuzz::Text(in.ConsumeRandomLengthString(16384)).str();
    const std::u16string replaceWith = fuzz::Text(in.ConsumeRandomLengthString(16)).str();
    const std::u16string text = fuzz::Text(in.ConsumeRemainingBytesAsString()).str();

    qv::office::WordWildcard w;
    std::string error;
    if (!w.Compile(pattern, error)) {
        if (error.empty()) fuzz::Fail("a pattern was refused without a reason");
        return 0;
    }
    if (w.ProgramSize() > qv::office::WordWildcard::kMaxProgram) fuzz::Fail("the program outgrew its bound");
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    const auto program = static_cast<std::int64_t>(w.ProgramSize());
    const auto work = static_cast<std::int64_t>(w.Work());
    std::size_t from = 0;
    std::int64_t budget = 40'000'000;  // what a document's replace gives all its searches
    for (int guard = 0; guard <= static_cast<int>(text.size()) + 1; ++guard) {
        const std::int64_t before = budget;
        qv::office::WordWildcard::Match m;
        const auto result = w.Find(text, from, m, budget);
        // Setting up, and at each position every program place followed once into each of the
        // two lists, and once stepped (a set at the cost of its entries).
        const std::int64_t bound = program + static_cast<std::int64_t>(text.size() - from + 1) * (2 * program + work + 1);
        if (before - budget > bound) fuzz::Fail("a search took more work than the text times the pattern");
        if (result != qv::office::WordWildcard::Result::Found) return 0;
        if (m.start < from || m.end <= m.start || m.end > text.size()) fuzz::Fail("a match outside the text or empty");
        for (int g = 0; g <= qv::office::WordWildcard::kGroups; ++g) {
            const std::size_t s = m.slots[2 * g], e = m.slots[2 * g + 1];
            if (s == kNone || e == kNone) continue;
            if (s < m.start || e > m.end) fuzz::Fail("a group outside its match");
        }
        (void)qv::office::WordWildcard::Expand(replaceWith, text, m);
        from = m.end;
    }
    fuzz::Fail("a replace-all did not end");
}
