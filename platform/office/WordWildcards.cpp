#include "platform/office/WordWildcards.h"

#include <algorithm>
#include <limits>

namespace qv::office {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kSlots = 2 * (WordWildcard::kGroups + 1);
// What a count may say before the program size refuses it anyway.
constexpr int kMaxCount = 100000;

// Word edges are where a word character meets anything else; word characters are the ASCII
// letters, digits and the underscore.
bool IsWordChar(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'; }

bool AtEdge(const std::u16string& text, std::size_t pos) {
    const bool before = pos > 0 && IsWordChar(text[pos - 1]);
    const bool after = pos < text.size() && IsWordChar(text[pos]);
    return before != after;
}

}  // namespace

bool WordWildcard::CharSet::Has(char16_t c) const {
    bool in = false;
    for (const auto& [lo, hi] : ranges) in = in || (c >= lo && c <= hi);
    return in != negated;
}

bool WordWildcard::Consumes(const Inst& inst, char16_t c) const {
    switch (inst.op) {
    case Op::Char: return c == inst.ch;
    case Op::Any: return true;
    case Op::Set: return m_sets[static_cast<std::size_t>(inst.x)].Has(c);
    default: return false;
    }
}

// Reads one pattern into the owner's program and sets, one named step per construct. A step
// returns why the pattern cannot be used, or nullptr when it could read its construct.
class WordWildcard::Compiler {
public:
    Compiler(const std::u16string& pattern, std::vector<Inst>& program, std::vector<CharSet>& sets)
        : m_pattern(pattern), m_program(program), m_sets(sets) {}

    const char* Run() {
        Emit({Op::Save, 0, 0});
        for (std::size_t i = 0; i < m_pattern.size() && !m_tooLong; ++i)
            if (const char* why = Construct(i)) return why;
        if (m_tooLong) return kTooLong;
        if (m_frames.size() > 1) return "a \"(\" without its \")\"";
        Emit({Op::Save, 0, 1});
        Emit({Op::Done});
        if (m_tooLong) return kTooLong;
        return nullptr;
    }

private:
    static constexpr const char* kTooLong = "it is too long (counts repeat what they count)";
    // Where the last thing that a count or @ may follow begins; kNothing when there is none
    // (start of a group, after a count, *, or a word edge).
    static constexpr long kNothing = -1;
    struct Frame {
        int group;
        long lastAtom;
        std::size_t begin;
    };

    // The construct that starts at i; i is left on its last character.
    const char* Construct(std::size_t& i) {
        const char16_t c = m_pattern[i];
        switch (c) {
        case u'?': return Atom({Op::Any});
        case u'*': return Star();
        case u'<':
        case u'>': return WordEdge();
        case u'(': return OpenGroup();
        case u')': return CloseGroup();
        case u'@': return OneOrMore();
        case u'{': return Count(i);
        case u'[': return Set(i);
        case u'\\': return Escaped(i);
        default: return Atom({Op::Char, c});
        }
    }

    void Emit(Inst inst) {
        if (m_program.size() >= kMaxProgram) m_tooLong = true;
        else m_program.push_back(inst);
    }

    // Appends a copy of a piece of program that was taken out from where it began at origin.
    void Append(const std::vector<Inst>& piece, std::size_t origin) {
        if (m_program.size() + piece.size() > kMaxProgram) {
            m_tooLong = true;
            return;
        }
        const long shift = static_cast<long>(m_program.size()) - static_cast<long>(origin);
        for (Inst inst : piece) {
            if (inst.op == Op::Split || inst.op == Op::Jump) inst.x = static_cast<int>(inst.x + shift);
            if (inst.op == Op::Split) inst.y = static_cast<int>(inst.y + shift);
            m_program.push_back(inst);
        }
    }

    // One instruction that a count or @ may follow.
    const char* Atom(Inst inst) {
        const long here = static_cast<long>(m_program.size());
        Emit(inst);
        m_frames.back().lastAtom = here;
        return nullptr;
    }

    const char* Star() {
        // Lazy: leaving the loop is preferred to taking one more character.
        const int loop = static_cast<int>(m_program.size());
        Emit({Op::Split, 0, loop + 3, loop + 1});
        Emit({Op::Any});
        Emit({Op::Jump, 0, loop});
        m_frames.back().lastAtom = kNothing;
        return nullptr;
    }

    const char* WordEdge() {
        Emit({Op::Edge});
        m_frames.back().lastAtom = kNothing;
        return nullptr;
    }

    const char* OpenGroup() {
        ++m_groups;
        m_frames.push_back({m_groups, kNothing, m_program.size()});
        if (m_groups <= kGroups) Emit({Op::Save, 0, 2 * m_groups});
        return nullptr;
    }

    const char* CloseGroup() {
        if (m_frames.size() < 2) return "a \")\" without its \"(\"";
        const Frame group = m_frames.back();
        m_frames.pop_back();
        if (group.group <= kGroups) Emit({Op::Save, 0, 2 * group.group + 1});
        m_frames.back().lastAtom = static_cast<long>(group.begin);
        return nullptr;
    }

    const char* OneOrMore() {
        Frame& frame = m_frames.back();
        if (frame.lastAtom == kNothing) return "\"@\" follows nothing it can repeat";
        Emit({Op::Split, 0, static_cast<int>(frame.lastAtom), static_cast<int>(m_program.size()) + 1});
        frame.lastAtom = kNothing;
        return nullptr;
    }

    // {n} {n,} {n,m} after what they count; i is on the "{".
    const char* Count(std::size_t& i) {
        const std::size_t e = m_pattern.find(u'}', i);
        if (e == std::u16string::npos) return "a \"{\" without its \"}\"";
        if (m_frames.back().lastAtom == kNothing) return "a count follows nothing it can repeat";
        int low = -1, high = -1;
        if (const char* why = ReadCount(i + 1, e, low, high)) return why;
        RepeatLastAtom(low, high);
        m_frames.back().lastAtom = kNothing;
        i = e;
        return nullptr;
    }

    // The numbers between begin and end; high is -1 when there is no most.
    const char* ReadCount(std::size_t begin, std::size_t end, int& low, int& high) const {
        bool comma = false;
        for (std::size_t k = begin; k < end; ++k) {
            const char16_t d = m_pattern[k];
            int& n = comma ? high : low;
            if (d == u',' || d == u';') {
                if (comma) return "a count with two separators";
                comma = true;
            } else if (d >= u'0' && d <= u'9') {
                n = std::min(kMaxCount, (n < 0 ? 0 : n * 10) + (d - u'0'));
            } else {
                return "a count that is no number";
            }
        }
        if (low < 0) return "a count without its least number";
        if (!comma) high = low;
        if (high >= 0 && high < low) return "a count whose most is below its least";
        return nullptr;
    }

    // Replaces the last atom by low copies of it, then either a loop over it (no most) or
    // high - low optional copies.
    void RepeatLastAtom(int low, int high) {
        const auto begin = static_cast<std::size_t>(m_frames.back().lastAtom);
        const std::vector<Inst> piece(m_program.begin() + static_cast<long>(begin), m_program.end());
        m_program.resize(begin);
        for (int k = 0; k < low && !m_tooLong; ++k) Append(piece, begin);
        if (high < 0) AppendLoop(piece, begin);
        else AppendOptional(piece, begin, high - low);
    }

    void AppendLoop(const std::vector<Inst>& piece, std::size_t origin) {
        const int loop = static_cast<int>(m_program.size());
        Emit({Op::Split, 0, loop + 1, 0});
        Append(piece, origin);
        Emit({Op::Jump, 0, loop});
        if (!m_tooLong) m_program[static_cast<std::size_t>(loop)].y = static_cast<int>(m_program.size());
    }

    // Each optional copy may be left for the end of all of them.
    void AppendOptional(const std::vector<Inst>& piece, std::size_t origin, int copies) {
        std::vector<std::size_t> exits;
        for (int k = 0; k < copies && !m_tooLong; ++k) {
            exits.push_back(m_program.size());
            Emit({Op::Split, 0, static_cast<int>(m_program.size()) + 1, 0});
            Append(piece, origin);
        }
        if (!m_tooLong)
            for (std::size_t x : exits) m_program[x].y = static_cast<int>(m_program.size());
    }

    // [abc] [a-z] [!x]; i is on the "[".
    const char* Set(std::size_t& i) {
        const std::size_t e = m_pattern.find(u']', i + 1);
        if (e == std::u16string::npos) return "a \"[\" without its \"]\"";
        if (e == i + 1) return "an empty set";
        CharSet set;
        if (const char* why = ReadSet(i + 1, e, set)) return why;
        // A set compares a character with each of its entries: that is its cost in steps.
        const int entries = static_cast<int>(set.ranges.size());
        m_sets.push_back(std::move(set));
        Atom({Op::Set, 0, static_cast<int>(m_sets.size() - 1), entries});
        i = e;
        return nullptr;
    }

    const char* ReadSet(std::size_t begin, std::size_t end, CharSet& set) const {
        std::size_t k = begin;
        if (m_pattern[k] == u'!') {
            set.negated = true;
            ++k;
        }
        while (k < end) {
            const char16_t lo = m_pattern[k];
            if (k + 2 < end && m_pattern[k + 1] == u'-') {
                const char16_t hi = m_pattern[k + 2];
                if (hi < lo) return "a range whose end comes before its start";
                set.ranges.emplace_back(lo, hi);
                k += 3;
            } else {
                set.ranges.emplace_back(lo, lo);
                ++k;
            }
        }
        return nullptr;
    }

    const char* Escaped(std::size_t& i) {
        if (i + 1 >= m_pattern.size()) return "a \"\\\" at the end";
        ++i;
        return Atom({Op::Char, m_pattern[i]});
    }

    const std::u16string& m_pattern;
    std::vector<Inst>& m_program;
    std::vector<CharSet>& m_sets;
    std::vector<Frame> m_frames{{0, kNothing, 0}};
    int m_groups = 0;
    bool m_tooLong = false;
};

bool WordWildcard::Compile(const std::u16string& pattern, std::string& error) {
    m_program.clear();
    m_sets.clear();
    const char* why = Compiler(pattern, m_program, m_sets).Run();
    if (!why) return true;
    error = "the wildcard pattern cannot be used: " + std::string(why);
    m_program.clear();
    return false;
}

std::size_t WordWildcard::Work() const {
    std::size_t work = m_program.size();
    for (const Inst& inst : m_program)
        if (inst.op == Op::Set) work += static_cast<std::size_t>(inst.y);
    return work;
}

// One search: every thread of the program side by side over the text, one position at a time.
class WordWildcard::Matcher {
public:
    Matcher(const WordWildcard& wildcard, const std::u16string& text, std::int64_t& budget)
        : m_wildcard(wildcard), m_program(wildcard.m_program), m_text(text), m_budget(budget) {
        for (List& l : m_lists) l.mark.assign(m_program.size(), 0);
    }

    Result Run(std::size_t from, Match& match) {
        const std::size_t n = m_text.size();
        Reset(*m_current);
        bool found = false;
        for (std::size_t pos = from;; ++pos) {
            if (!found && pos <= n) {
                m_captures.fill(kNone);
                Add(*m_current, 0, pos);
            }
            Reset(*m_next);
            if (Advance(pos, match)) found = true;
            std::swap(m_current, m_next);
            if (m_budget < 0) return Result::OverBudget;
            if (pos >= n || (found && m_current->pcs.empty())) break;
        }
        return found ? Result::Found : Result::NotFound;
    }

private:
    // The threads alive at one position in priority order, each with its captures; a program
    // position is taken by the first thread that reaches it.
    struct List {
        std::vector<int> pcs;
        std::vector<std::size_t> captures;
        std::vector<std::uint32_t> mark;
        std::uint32_t generation = 0;
    };
    struct Job {
        int pc;
        int restoreSlot;  // >= 0: put value back into that slot, then go on
        std::size_t value;
    };

    void Reset(List& l) {
        l.pcs.clear();
        l.captures.clear();
        l.generation = ++m_generation;
    }

    // Takes every thread that waits for a character over the one at pos, in priority order.
    // True when a thread finished a match here; the threads after it are dropped.
    bool Advance(std::size_t pos, Match& match) {
        const List& current = *m_current;
        for (std::size_t t = 0; t < current.pcs.size(); ++t) {
            const Inst& inst = m_program[static_cast<std::size_t>(current.pcs[t])];
            m_budget -= 1 + (inst.op == Op::Set ? inst.y : 0);
            const std::size_t* own = current.captures.data() + t * kSlots;
            if (inst.op == Op::Done) {
                // An empty match is never taken; a thread that found nothing goes on no further.
                if (own[0] == pos) continue;
                match.start = own[0];
                match.end = own[1];
                std::copy(own, own + kSlots, match.slots.begin());
                return true;
            }
            if (pos < m_text.size() && m_wildcard.Consumes(inst, m_text[pos])) {
                std::copy(own, own + kSlots, m_captures.begin());
                Add(*m_next, current.pcs[t] + 1, pos + 1);
            }
        }
        return false;
    }

    // Follows the jumps, splits, saves and edges from startPc at pos, in priority order, and
    // adds every thread that waits for a character (or is done) to the list. No recursion: the
    // alternatives not yet followed, and the captures to put back, wait on the stack.
    void Add(List& l, int startPc, std::size_t pos) {
        m_stack.push_back({startPc, -1, 0});
        while (!m_stack.empty()) {
            const Job job = m_stack.back();
            m_stack.pop_back();
            if (job.restoreSlot >= 0) m_captures[static_cast<std::size_t>(job.restoreSlot)] = job.value;
            else Follow(l, job.pc, pos);
        }
    }

    // One path of Add, taking the preferred side of each split.
    void Follow(List& l, int pc, std::size_t pos) {
        for (;;) {
            const auto at = static_cast<std::size_t>(pc);
            if (l.mark[at] == l.generation) return;
            l.mark[at] = l.generation;
            --m_budget;
            const Inst& inst = m_program[at];
            if (inst.op == Op::Jump) {
                pc = inst.x;
            } else if (inst.op == Op::Split) {
                m_stack.push_back({inst.y, -1, 0});
                pc = inst.x;
            } else if (inst.op == Op::Save) {
                const auto slot = static_cast<std::size_t>(inst.x);
                m_stack.push_back({0, inst.x, m_captures[slot]});
                m_captures[slot] = pos;
                ++pc;
            } else if (inst.op == Op::Edge) {
                if (!AtEdge(m_text, pos)) return;
                ++pc;
            } else {
                l.pcs.push_back(pc);
                l.captures.insert(l.captures.end(), m_captures.begin(), m_captures.end());
                return;
            }
        }
    }

    const WordWildcard& m_wildcard;
    const std::vector<Inst>& m_program;
    const std::u16string& m_text;
    std::int64_t& m_budget;
    List m_lists[2];
    List* m_current = &m_lists[0];
    List* m_next = &m_lists[1];
    std::uint32_t m_generation = 0;
    std::array<std::size_t, kSlots> m_captures{};
    std::vector<Job> m_stack;
};

WordWildcard::Result WordWildcard::Find(const std::u16string& text, std::size_t from, Match& match, std::int64_t& budget) const {
    if (m_program.empty()) return Result::NotFound;
    // Setting up the lists is work too: many short searches must not add up unseen.
    budget -= static_cast<std::int64_t>(m_program.size());
    if (budget < 0) return Result::OverBudget;
    return Matcher(*this, text, budget).Run(from, match);
}

std::u16string WordWildcard::Expand(const std::u16string& replaceWith, const std::u16string& text, const Match& match) {
    std::u16string out;
    const auto piece = [&](std::size_t group) {
        const std::size_t s = match.slots[2 * group], e = match.slots[2 * group + 1];
        if (s != kNone && e != kNone && e >= s && e <= text.size()) out.append(text, s, e - s);
    };
    for (std::size_t i = 0; i < replaceWith.size(); ++i) {
        if (replaceWith[i] == u'\\' && i + 1 < replaceWith.size() && replaceWith[i + 1] >= u'1' && replaceWith[i + 1] <= u'9') {
            piece(static_cast<std::size_t>(replaceWith[i + 1] - u'0'));
            ++i;
        } else if (replaceWith[i] == u'^' && i + 1 < replaceWith.size() && replaceWith[i + 1] == u'&') {
            out.append(text, match.start, match.end - match.start);
            ++i;
        } else {
            out += replaceWith[i];
        }
    }
    return out;
}

}  // namespace qv::office
