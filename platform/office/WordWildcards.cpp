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

bool WordWildcard::Compile(const std::u16string& pattern, std::string& error) {
    m_program.clear();
    m_sets.clear();
    const auto fail = [&](const std::string& why) {
        error = "the wildcard pattern cannot be used: " + why;
        m_program.clear();
        return false;
    };
    // Where the last thing that a count or @ may follow begins; kNothing when there is none
    // (start of a group, after a count, *, or a word edge).
    constexpr long kNothing = -1;
    struct Frame {
        int group;
        long lastAtom;
        std::size_t begin;
    };
    std::vector<Frame> frames{{0, kNothing, 0}};
    int groups = 0;
    bool tooLong = false;
    const auto emit = [&](Inst inst) {
        if (m_program.size() >= kMaxProgram) tooLong = true;
        else m_program.push_back(inst);
        return static_cast<int>(m_program.size());
    };
    // Appends a copy of a piece of program that was taken out from where it began at origin.
    const auto append = [&](const std::vector<Inst>& piece, std::size_t origin) {
        if (m_program.size() + piece.size() > kMaxProgram) {
            tooLong = true;
            return;
        }
        const long shift = static_cast<long>(m_program.size()) - static_cast<long>(origin);
        for (Inst inst : piece) {
            if (inst.op == Op::Split || inst.op == Op::Jump) inst.x = static_cast<int>(inst.x + shift);
            if (inst.op == Op::Split) inst.y = static_cast<int>(inst.y + shift);
            m_program.push_back(inst);
        }
    };
    emit({Op::Save, 0, 0});
    for (std::size_t i = 0; i < pattern.size() && !tooLong; ++i) {
        const char16_t c = pattern[i];
        Frame& frame = frames.back();
        const long here = static_cast<long>(m_program.size());
        switch (c) {
        case u'?':
            emit({Op::Any});
            frame.lastAtom = here;
            break;
        case u'*': {
            // Lazy: leaving the loop is preferred to taking one more character.
            const int loop = static_cast<int>(m_program.size());
            emit({Op::Split, 0, loop + 3, loop + 1});
            emit({Op::Any});
            emit({Op::Jump, 0, loop});
            frame.lastAtom = kNothing;
            break;
        }
        case u'<':
        case u'>':
            emit({Op::Edge});
            frame.lastAtom = kNothing;
            break;
        case u'(':
            ++groups;
            frames.push_back({groups, kNothing, m_program.size()});
            if (groups <= kGroups) emit({Op::Save, 0, 2 * groups});
            break;
        case u')': {
            if (frames.size() < 2) return fail("a \")\" without its \"(\"");
            const Frame group = frames.back();
            frames.pop_back();
            if (group.group <= kGroups) emit({Op::Save, 0, 2 * group.group + 1});
            frames.back().lastAtom = static_cast<long>(group.begin);
            break;
        }
        case u'@': {
            if (frame.lastAtom == kNothing) return fail("\"@\" follows nothing it can repeat");
            emit({Op::Split, 0, static_cast<int>(frame.lastAtom), static_cast<int>(m_program.size()) + 1});
            frame.lastAtom = kNothing;
            break;
        }
        case u'{': {
            const std::size_t e = pattern.find(u'}', i);
            if (e == std::u16string::npos) return fail("a \"{\" without its \"}\"");
            if (frame.lastAtom == kNothing) return fail("a count follows nothing it can repeat");
            int low = -1, high = -1;
            bool comma = false;
            for (std::size_t k = i + 1; k < e; ++k) {
                const char16_t d = pattern[k];
                int& n = comma ? high : low;
                if (d == u',' || d == u';') {
                    if (comma) return fail("a count with two separators");
                    comma = true;
                } else if (d >= u'0' && d <= u'9') {
                    n = std::min(kMaxCount, (n < 0 ? 0 : n * 10) + (d - u'0'));
                } else {
                    return fail("a count that is no number");
                }
            }
            if (low < 0) return fail("a count without its least number");
            if (!comma) high = low;
            if (high >= 0 && high < low) return fail("a count whose most is below its least");
            const auto begin = static_cast<std::size_t>(frame.lastAtom);
            const std::vector<Inst> piece(m_program.begin() + static_cast<long>(begin), m_program.end());
            m_program.resize(begin);
            for (int k = 0; k < low && !tooLong; ++k) append(piece, begin);
            if (high < 0) {
                const int loop = static_cast<int>(m_program.size());
                emit({Op::Split, 0, loop + 1, 0});
                append(piece, begin);
                emit({Op::Jump, 0, loop});
                if (!tooLong) m_program[static_cast<std::size_t>(loop)].y = static_cast<int>(m_program.size());
            } else {
                std::vector<std::size_t> exits;
                for (int k = low; k < high && !tooLong; ++k) {
                    exits.push_back(m_program.size());
                    emit({Op::Split, 0, static_cast<int>(m_program.size()) + 1, 0});
                    append(piece, begin);
                }
                if (!tooLong)
                    for (std::size_t x : exits) m_program[x].y = static_cast<int>(m_program.size());
            }
            frame.lastAtom = kNothing;
            i = e;
            break;
        }
        case u'[': {
            const std::size_t e = pattern.find(u']', i + 1);
            if (e == std::u16string::npos) return fail("a \"[\" without its \"]\"");
            if (e == i + 1) return fail("an empty set");
            CharSet set;
            std::size_t k = i + 1;
            if (pattern[k] == u'!') {
                set.negated = true;
                ++k;
            }
            while (k < e) {
                const char16_t lo = pattern[k];
                if (k + 2 < e && pattern[k + 1] == u'-') {
                    const char16_t hi = pattern[k + 2];
                    if (hi < lo) return fail("a range whose end comes before its start");
                    set.ranges.emplace_back(lo, hi);
                    k += 3;
                } else {
                    set.ranges.emplace_back(lo, lo);
                    ++k;
                }
            }
            // A set compares a character with each of its entries: that is its cost in steps.
            const int entries = static_cast<int>(set.ranges.size());
            m_sets.push_back(std::move(set));
            emit({Op::Set, 0, static_cast<int>(m_sets.size() - 1), entries});
            frame.lastAtom = here;
            i = e;
            break;
        }
        case u'\\':
            if (i + 1 >= pattern.size()) return fail("a \"\\\" at the end");
            ++i;
            emit({Op::Char, pattern[i]});
            frame.lastAtom = here;
            break;
        default:
            emit({Op::Char, c});
            frame.lastAtom = here;
        }
    }
    if (tooLong) return fail("it is too long (counts repeat what they count)");
    if (frames.size() > 1) return fail("a \"(\" without its \")\"");
    emit({Op::Save, 0, 1});
    emit({Op::Done});
    if (tooLong) return fail("it is too long (counts repeat what they count)");
    return true;
}

std::size_t WordWildcard::Work() const {
    std::size_t work = m_program.size();
    for (const Inst& inst : m_program)
        if (inst.op == Op::Set) work += static_cast<std::size_t>(inst.y);
    return work;
}

WordWildcard::Result WordWildcard::Find(const std::u16string& text, std::size_t from, Match& match, std::int64_t& budget) const {
    if (m_program.empty()) return Result::NotFound;
    const std::size_t size = m_program.size(), n = text.size();
    // Setting up the lists is work too: many short searches must not add up unseen.
    budget -= static_cast<std::int64_t>(size);
    if (budget < 0) return Result::OverBudget;

    // The threads alive at one position in priority order, each with its captures; a program
    // position is taken by the first thread that reaches it.
    struct List {
        std::vector<int> pcs;
        std::vector<std::size_t> captures;
        std::vector<std::uint32_t> mark;
        std::uint32_t generation = 0;
    };
    List lists[2];
    for (List& l : lists) l.mark.assign(size, 0);
    std::uint32_t generation = 0;
    const auto reset = [&](List& l) {
        l.pcs.clear();
        l.captures.clear();
        l.generation = ++generation;
    };
    std::array<std::size_t, kSlots> captures{};
    struct Job {
        int pc;
        int restoreSlot;  // >= 0: put value back into that slot, then go on
        std::size_t value;
    };
    std::vector<Job> stack;
    // Follows the jumps, splits, saves and edges from pc at pos, in priority order, and adds
    // every thread that waits for a character (or is done) to the list. No recursion: the
    // alternatives not yet followed wait on the stack.
    const auto add = [&](List& l, int startPc, std::size_t pos) {
        stack.push_back({startPc, -1, 0});
        while (!stack.empty()) {
            const Job job = stack.back();
            stack.pop_back();
            if (job.restoreSlot >= 0) {
                captures[static_cast<std::size_t>(job.restoreSlot)] = job.value;
                continue;
            }
            int pc = job.pc;
            for (;;) {
                const auto at = static_cast<std::size_t>(pc);
                if (l.mark[at] == l.generation) break;
                l.mark[at] = l.generation;
                --budget;
                const Inst& inst = m_program[at];
                if (inst.op == Op::Jump) {
                    pc = inst.x;
                } else if (inst.op == Op::Split) {
                    stack.push_back({inst.y, -1, 0});
                    pc = inst.x;
                } else if (inst.op == Op::Save) {
                    const auto slot = static_cast<std::size_t>(inst.x);
                    stack.push_back({0, inst.x, captures[slot]});
                    captures[slot] = pos;
                    ++pc;
                } else if (inst.op == Op::Edge) {
                    if (!AtEdge(text, pos)) break;
                    ++pc;
                } else {
                    l.pcs.push_back(pc);
                    l.captures.insert(l.captures.end(), captures.begin(), captures.end());
                    break;
                }
            }
        }
    };

    List* current = &lists[0];
    List* next = &lists[1];
    reset(*current);
    bool found = false;
    for (std::size_t pos = from;; ++pos) {
        if (!found && pos <= n) {
            captures.fill(kNone);
            add(*current, 0, pos);
        }
        reset(*next);
        for (std::size_t t = 0; t < current->pcs.size(); ++t) {
            const Inst& inst = m_program[static_cast<std::size_t>(current->pcs[t])];
            budget -= 1 + (inst.op == Op::Set ? inst.y : 0);
            const std::size_t* own = current->captures.data() + t * kSlots;
            if (inst.op == Op::Done) {
                // An empty match is never taken; a thread that found nothing goes on no further.
                if (own[0] == pos) continue;
                found = true;
                match.start = own[0];
                match.end = own[1];
                std::copy(own, own + kSlots, match.slots.begin());
                // Threads after this one have lower priority: they are dropped.
                break;
            }
            if (pos < n && Consumes(inst, text[pos])) {
                std::copy(own, own + kSlots, captures.begin());
                add(*next, current->pcs[t] + 1, pos + 1);
            }
        }
        std::swap(current, next);
        if (budget < 0) return Result::OverBudget;
        if (pos >= n || (found && current->pcs.empty())) break;
    }
    return found ? Result::Found : Result::NotFound;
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
