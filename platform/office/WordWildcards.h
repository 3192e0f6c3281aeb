// Word's wildcard find syntax, matched without recursion and within a bound on work.
//
//   ?  one character            *  any text, the shortest that lets the rest match
//   @  one or more of what stands before it (a character, a set, a group), the most it can
//   {n} {n,} {n,m}  counts of what stands before it (";" may stand for ",")
//   [abc] [a-z] [!x]  sets     ( )  groups, numbered from the left for \1..\9 in the replacement
//   <  >  word edges           \x  the character x itself
// Matches are case-sensitive, leftmost first; among matches at one place the one that prefers
// longer @ and counts and shorter * wins, as a backtracking matcher would choose. Empty matches
// are never taken.
//
// The matcher runs every alternative side by side over the text (a Pike machine), so its work
// grows with text length times pattern size and never with backtracking; each search is given a
// budget of steps (a set costs one for each of its entries, however long it is) and reports when
// it ran past it, leaving the caller to refuse the search instead of hanging.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::office {

class WordWildcard {
public:
    // The most instructions a compiled pattern may take ({n,m} repeats what it counts).
    static constexpr std::size_t kMaxProgram = 4096;
    static constexpr int kGroups = 9;

    struct Match {
        std::size_t start = 0, end = 0;
        // Start and end of groups 1..9; npos for a group that took no part.
        std::array<std::size_t, 2 * (kGroups + 1)> slots{};
    };
    enum class Result { Found, NotFound, OverBudget };

    // False, with the reason in error, when the pattern cannot be read.
    bool Compile(const std::u16string& pattern, std::string& error);
    // The first match that starts at from or later; budget (steps) is what the search may use
    // and is decreased by what it used.
    Result Find(const std::u16string& text, std::size_t from, Match& match, std::int64_t& budget) const;
    // The replacement for a match: \1..\9 are the groups, ^& the whole match.
    static std::u16string Expand(const std::u16string& replaceWith, const std::u16string& text, const Match& match);

    std::size_t ProgramSize() const { return m_program.size(); }
    // The steps of trying every instruction once at one place of the text: one each, and one
    // more for each character or range of a set.
    std::size_t Work() const;

private:
    enum class Op : std::uint8_t { Char, Any, Set, Split, Jump, Save, Edge, Done };
    struct Inst {
        Op op;
        char16_t ch = 0;
        int x = 0, y = 0;  // Split: preferred x, then y; Jump: x; Save: slot x; Set: set x of y entries
    };
    struct CharSet {
        bool negated = false;
        std::vector<std::pair<char16_t, char16_t>> ranges;
        bool Has(char16_t c) const;
    };

    bool Consumes(const Inst& inst, char16_t c) const;

    // Compile's and Find's working state, for one pattern or one search.
    class Compiler;
    class Matcher;

    std::vector<Inst> m_program;
    std::vector<CharSet> m_sets;
};

}  // namespace qv::office
