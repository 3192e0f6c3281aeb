#include "common/StringHelpers.h"

#include "platform/base/StableSort.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool EqualTexts(const CString& a, const CString& b, BOOL exact) {
    return exact ? a == b : a.CompareNoCase(b) == 0;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool HasDigit(const CString& s) {
    for (char16_t c : s.str())
        if (IsDigit(c)) return true;
    return false;
}

// Length of the number at pos: digits with at most one ".", cut back to its last digit.
// 0 when the run holds no digit.
int NumberRunLength(const std::u16string& s, size_t pos) {
    size_t i = pos;
    bool point = false;
    size_t lastDigit = std::u16string::npos;
    while (i < s.size()) {
        char16_t c = s[i];
        if (IsDigit(c)) {
            lastDigit = i;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (lastDigit == std::u16string::npos) return 0;
    return static_cast<int>(lastDigit - pos + 1);
}

double NumberValue(const CString& token) {
    std::string ascii;
    for (char16_t c : token.str()) ascii += static_cast<char>(c);
    return std::strtod(ascii.c_str(), nullptr);
}

}  // namespace

int SplitString(CStringArray* out, CString text, CString separator) {
    if (!out) return 0;
    if (separator.IsEmpty() || text.Find(separator) < 0) {
        out->Add(text);
        return out->GetSize();
    }
    // Walks the text once: copying the rest at every separator made long listings quadratic.
    const std::u16string& whole = text.str();
    const std::u16string& sep = separator.str();
    std::size_t from = 0, pos;
    while ((pos = whole.find(sep, from)) != std::u16string::npos) {
        out->Add(CString(whole.substr(from, pos - from)));
        from = pos + sep.size();
    }
    if (from < whole.size()) out->Add(CString(whole.substr(from)));
    return out->GetSize();
}

int SplitStringToList(CStringList* out, CString text, CString separator) {
    if (!out) return 0;
    if (separator.IsEmpty() || text.Find(separator) < 0) {
        out->AddTail(text);
        return out->GetCount();
    }
    const std::u16string& whole = text.str();
    const std::u16string& sep = separator.str();
    const std::size_t n = sep.size();
    std::size_t from = 0, pos;
    while ((pos = whole.find(sep, from)) != std::u16string::npos) {
        out->AddTail(CString(whole.substr(from, pos - from)));
        from = pos + n;
        // Separators that follow at once (in any case) make no empty entries.
        while (whole.size() - from >= n && CString(whole.substr(from, n)).CompareNoCase(separator) == 0) from += n;
    }
    if (from < whole.size()) out->AddTail(CString(whole.substr(from)));
    return out->GetCount();
}

int SplitChars(CStringArray* out, CString text) {
    if (!out) return 0;
    for (char16_t c : text.str()) out->Add(CString(c));
    return out->GetSize();
}

int FindStringInArray(const CStringArray& array, CString text, BOOL exact) {
    for (int i = 0; i < array.GetSize(); ++i)
        if (EqualTexts(array[i], text, exact)) return i;
    return -1;
}

int FindStringInArray(const CStringArray* array, CString text, BOOL exact) {
    return array ? FindStringInArray(*array, text, exact) : -1;
}

int RemoveDuplicateStrings(CStringArray* array, BOOL exact) {
    if (!array) return 0;
    CStringArray kept;
    for (int i = 0; i < array->GetSize(); ++i)
        if (FindStringInArray(kept, (*array)[i], exact) < 0) kept.Add((*array)[i]);
    array->Copy(kept);
    return array->GetSize();
}

void RemoveString(CStringArray* array, CString text, BOOL exact) {
    if (!array) return;
    for (int i = array->GetSize() - 1; i >= 0; --i)
        if (EqualTexts((*array)[i], text, exact)) array->RemoveAt(i);
}

int RemoveStringsInArray(CStringArray* array, const CStringArray& other, BOOL exact) {
    for (int i = 0; i < other.GetSize(); ++i) RemoveString(array, other[i], exact);
    return other.GetSize();
}

int ReplaceInArray(CStringArray* array, CString find, CString replacement, BOOL exact) {
    if (!array) return 0;
    int replaced = 0;
    for (int i = 0; i < array->GetSize(); ++i) {
        if (EqualTexts((*array)[i], find, exact)) {
            array->SetAt(i, replacement);
            ++replaced;
        }
    }
    return replaced;
}

void SortStringsNatural(CStringArray* array) {
    if (!array) return;
    // CompareNatural is no strict weak ordering (numbers a millionth apart are equal, yet their
    // neighbours may not be), which the library sorts do not allow; this one keeps equal entries in
    // their given order and ends inside the array whatever the compare answers.
    qv::StableSortBounded(array->begin(), array->end(),
                          [](const CString& a, const CString& b) { return CompareNatural(a, b, FALSE) > 0; });
}

BOOL IsNumberString(CString text) {
    text.Trim(u" ");
    const std::u16string& s = text.str();
    if (s.empty()) return FALSE;
    if (s.size() == 1) return IsDigit(s[0]);
    if (s[0] != u'-' && !IsDigit(s[0])) return FALSE;
    int points = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == u'.') {
            if (++points > 1) return FALSE;
        } else if (!IsDigit(s[i])) {
            return FALSE;
        }
    }
    return TRUE;
}

CString TakeNumberOrTextRun(CString& text) {
    if (text.IsEmpty()) return CString();
    if (IsNumberString(text) || !HasDigit(text)) {
        CString all = text;
        text.Empty();
        return all;
    }
    const std::u16string& s = text.str();
    int length = 0;
    if (s[0] == u'-') {
        const int n = NumberRunLength(s, 1);
        if (n > 0) length = n + 1;
    } else {
        length = NumberRunLength(s, 0);
    }
    if (length == 0) {
        // Text up to the first digit; there is one, and not at the start, so this progresses.
        length = 0;
        while (length < static_cast<int>(s.size()) && !IsDigit(s[length])) ++length;
    }
    CString token = text.Left(length);
    text = text.Mid(length);
    return token;
}

namespace {

// CompareNatural works on views of its texts: the same tokens as TakeNumberOrTextRun and the same
// tests as IsNumberString, without a copy of either text.
struct Span {
    const char16_t* p;
    std::size_t n;
};

bool SpanIsNumber(Span s) {
    std::size_t b = 0, e = s.n;
    while (b < e && s.p[b] == u' ') ++b;
    while (e > b && s.p[e - 1] == u' ') --e;
    if (b == e) return false;
    if (e - b == 1) return IsDigit(s.p[b]);
    if (s.p[b] != u'-' && !IsDigit(s.p[b])) return false;
    int points = 0;
    for (std::size_t i = b + 1; i < e; ++i) {
        if (s.p[i] == u'.') {
            if (++points > 1) return false;
        } else if (!IsDigit(s.p[i])) {
            return false;
        }
    }
    return true;
}

std::size_t SpanNumberRunLength(Span s, std::size_t pos) {
    std::size_t i = pos;
    bool point = false;
    std::size_t lastDigit = 0;
    bool any = false;
    for (; i < s.n; ++i) {
        const char16_t c = s.p[i];
        if (IsDigit(c)) {
            lastDigit = i;
            any = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return any ? lastDigit - pos + 1 : 0;
}

// Takes the next run off the front of rest; number tells whether IsNumberString holds for it
// (found on the way where the run's kind already says so).
Span TakeRun(Span& rest, bool& number) {
    number = false;
    if (rest.n == 0) return rest;
    std::size_t length = rest.n;
    std::size_t firstDigit = 0;
    while (firstDigit < rest.n && !IsDigit(rest.p[firstDigit])) ++firstDigit;
    if (firstDigit == rest.n) {
        number = SpanIsNumber(rest);  // no digit: only "-." can be a number
    } else if (SpanIsNumber(rest)) {
        number = true;
    } else {
        length = 0;
        if (rest.p[0] == u'-') {
            const std::size_t digits = SpanNumberRunLength(rest, 1);
            if (digits > 0) length = digits + 1;
        } else {
            length = SpanNumberRunLength(rest, 0);
        }
        if (length > 0) {
            // Digits with at most one point, perhaps after a minus: a number, unless it begins
            // with the point (".5" is none, "-.5" is one).
            number = rest.p[0] != u'.';
        } else {
            length = firstDigit;
            number = SpanIsNumber(Span{rest.p, length});
        }
    }
    const Span token{rest.p, length};
    rest = Span{rest.p + length, rest.n - length};
    return token;
}

// The value strtod gives the token's characters (each cut to its low byte, as NumberValue does).
double SpanNumberValue(Span s) {
    // Whole numbers of up to 15 digits are exact in a double: strtod would give the same value.
    {
        std::size_t i = 0;
        const bool negative = s.n > 0 && s.p[0] == u'-';
        if (negative) ++i;
        if (s.n > i && s.n - i <= 15) {
            long long value = 0;
            for (; i < s.n && IsDigit(s.p[i]); ++i) value = value * 10 + (s.p[i] - u'0');
            if (i == s.n) return negative ? -static_cast<double>(value) : static_cast<double>(value);
        }
    }
    char small[128];
    if (s.n < sizeof small) {
        for (std::size_t i = 0; i < s.n; ++i) small[i] = static_cast<char>(s.p[i]);
        small[s.n] = '\0';
        return std::strtod(small, nullptr);
    }
    std::string ascii(s.n, '\0');  // numbers of more than a hundred characters only
    for (std::size_t i = 0; i < s.n; ++i) ascii[i] = static_cast<char>(s.p[i]);
    return std::strtod(ascii.c_str(), nullptr);
}

char16_t Folded(char16_t c, BOOL exact) {
    if (exact) return c;
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    return qv::ToUpperChar(c);
}

// The helpers of CompareNatural below are inlined on purpose: a header sort calls it for every
// pair it compares, and the calls cost as much as the runs' own work on short texts.

// A character that starts a text run wherever it stands: no digit, and none of the characters
// that can begin a number ("-", a blank before one) or a run of digits (".").
bool IsPlain(char16_t c) { return !IsDigit(c) && c != u'-' && c != u'.' && c != u' '; }

// Both rests begin with a plain character: each begins with a text run up to its first digit
// (the whole rest when it has none), and neither run can be a number (neither starts with a
// digit, "-" or a blank). Compares the two runs in one walk, the way the runs compare; when
// they are equal, takes them off both rests and answers 2. Folding maps no character onto a
// digit and no digit onto another character, so equal characters need no folding and a digit
// on one side only is where a run ends.
[[gnu::always_inline]] inline int CompareTextRuns(Span& a, Span& b, BOOL exact) {
    const std::size_t n = std::min(a.n, b.n);
    std::size_t i = 0;
    for (; i < n; ++i) {
        const char16_t ca = a.p[i], cb = b.p[i];
        if (ca == cb) {
            if (IsDigit(ca)) break;  // both runs end here
            continue;
        }
        if (IsDigit(ca) || IsDigit(cb)) break;  // one run ends here, the other goes on
        const char16_t fa = Folded(ca, exact), fb = Folded(cb, exact);
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    const bool endA = i == a.n || IsDigit(a.p[i]);
    const bool endB = i == b.n || IsDigit(b.p[i]);
    if (endA != endB) return endA ? -1 : 1;  // the shorter run is a start of the longer one
    a = Span{a.p + i, a.n - i};
    b = Span{b.p + i, b.n - i};
    return 2;
}

// A rest that begins with a digit begins with a number: its digits with at most one point, up
// to the last digit, or the whole rest when only blanks follow those (IsNumberString holds for
// it then). digitsOnly: the run is its first digits and nothing else.
struct NumberRun {
    Span token;
    bool digitsOnly;
};

[[gnu::always_inline]] inline NumberRun TakeNumberRun(Span& rest) {
    const char16_t* p = rest.p;
    const std::size_t n = rest.n;
    std::size_t i = 1;
    while (i < n && IsDigit(p[i])) ++i;
    std::size_t length = i;
    if (i < n) {
        std::size_t lastDigit = i - 1, k = i;
        if (p[k] == u'.')
            for (++k; k < n && IsDigit(p[k]); ++k) lastDigit = k;
        std::size_t j = k;
        while (j < n && p[j] == u' ') ++j;
        length = j == n ? n : lastDigit + 1;
    }
    rest = Span{p + length, n - length};
    return {Span{p, length}, length == i};
}

// Numbers by value (a millionth apart or less counts as equal), then the shorter spelling first.
[[gnu::always_inline]] inline int CompareNumberRuns(const NumberRun& x, const NumberRun& y) {
    if (x.digitsOnly && y.digitsOnly && x.token.n <= 15 && y.token.n <= 15) {
        // Whole numbers exact in a double, which differ by one at least: they compare as their
        // digits do, leading zeros aside.
        const char16_t *a = x.token.p, *ae = a + x.token.n, *b = y.token.p, *be = b + y.token.n;
        while (a < ae && *a == u'0') ++a;
        while (b < be && *b == u'0') ++b;
        if (ae - a != be - b) return ae - a < be - b ? -1 : 1;
        for (; a < ae; ++a, ++b)
            if (*a != *b) return *a < *b ? -1 : 1;
    } else {
        const double a = SpanNumberValue(x.token), b = SpanNumberValue(y.token);
        if (a - b > 0.000001) return 1;
        if (b - a > 0.000001) return -1;
    }
    // Equal values: the longer spelling orders after the shorter one, in both directions, so
    // that the order stays antisymmetric ("2" before "2.0").
    if (y.token.n < x.token.n) return 1;
    if (x.token.n < y.token.n) return -1;
    return 0;
}

}  // namespace

int CompareNatural(const CString& textA, const CString& textB, BOOL exact) {
    Span a{textA.GetString(), static_cast<std::size_t>(textA.GetLength())};
    Span b{textB.GetString(), static_cast<std::size_t>(textB.GetLength())};
    // Equal texts need no test of their own: their runs are equal one by one.
    if (a.n != 0 && b.n == 0) return 1;
    if (a.n == 0 && b.n != 0) return -1;
    for (;;) {
        // The runs that most texts are made of, found and compared in one walk: text that starts
        // with a plain character, and numbers that start with a digit.
        if (a.n != 0 && b.n != 0) {
            const char16_t a0 = a.p[0], b0 = b.p[0];
            if (IsPlain(a0) && IsPlain(b0)) {
                const int order = CompareTextRuns(a, b, exact);
                if (order != 2) return order;
                if (a.n == 0 && b.n == 0) return 0;
                continue;
            }
            const bool da = IsDigit(a0), db = IsDigit(b0);
            if ((da && IsPlain(b0)) || (db && IsPlain(a0))) return da ? 1 : -1;  // a number after a text
            if (da && db) {
                const NumberRun x = TakeNumberRun(a);
                const NumberRun y = TakeNumberRun(b);
                if (const int order = CompareNumberRuns(x, y)) return order;
                if (a.n == 0 && b.n == 0) return 0;
                continue;
            }
        }
        // Every other start ("-", ".", a blank, an empty rest) by the runs as TakeRun finds them.
        bool na = false, nb = false;
        const Span ta = TakeRun(a, na);
        const Span tb = TakeRun(b, nb);
        if (na && !nb) return 1;
        if (nb && !na) return -1;
        if (na && nb) {
            const double x = SpanNumberValue(ta);
            const double y = SpanNumberValue(tb);
            if (x - y > 0.000001) return 1;
            if (y - x > 0.000001) return -1;
            // Equal values: the longer spelling orders after the shorter one, in both
            // directions, so that the order stays antisymmetric ("2" before "2.0").
            if (tb.n < ta.n) return 1;
            if (ta.n < tb.n) return -1;
        } else {
            const std::size_t n = std::min(ta.n, tb.n);
            for (std::size_t i = 0; i < n; ++i) {
                const char16_t ca = Folded(ta.p[i], exact);
                const char16_t cb = Folded(tb.p[i], exact);
                if (ca != cb) return ca < cb ? -1 : 1;
            }
            if (ta.n < tb.n) return -1;
            if (tb.n < ta.n) return 1;
        }
        if (ta.n == 0 || tb.n == 0) return 0;
        if (a.n == 0 && b.n == 0) return 0;
    }
}

CString FormatDoubleTrimmed(double value) {
    CString s;
    s.Format(u"%f", value);
    s.TrimRight(u'0');
    s.TrimRight(u'.');
    return s;
}

CString IncrementLastNumber(CString text, double delta, BOOL keepWidth) {
    CStringArray tokens;
    while (!text.IsEmpty()) tokens.Add(TakeNumberOrTextRun(text));
    for (int i = tokens.GetSize() - 1; i >= 0; --i) {
        if (!IsNumberString(tokens[i])) continue;
        const CString old = tokens[i];
        CString next = FormatDoubleTrimmed(NumberValue(old) + delta);
        if (keepWidth) {
            while (next.GetLength() < old.GetLength()) next.Insert(0, u'0');
        }
        tokens.SetAt(i, next);
        break;
    }
    CString joined;
    for (int i = 0; i < tokens.GetSize(); ++i) joined += tokens[i];
    return joined;
}

int ParseDigits(const char16_t* text) {
    // Unsigned arithmetic: a long text wraps around instead of overflowing.
    unsigned value = 0;
    for (const char16_t* p = text; p && *p; ++p) {
        value *= 10u;
        if (IsDigit(*p)) value += static_cast<unsigned>(*p - u'0');
    }
    return static_cast<int>(value);
}

// Works on the full length of each text: a text may hold NUL characters.
CString ReplaceNoCase(CString text, CString find, CString replacement) {
    if (find.IsEmpty()) return text;
    std::u16string result = text.str();
    std::u16string lower = result;
    std::u16string needle = find.str();
    for (auto& c : lower) c = qv::ToLowerChar(c);
    for (auto& c : needle) c = qv::ToLowerChar(c);
    const std::u16string& with = replacement.str();
    // Built as it goes: replacing in place would move the rest of the text at every match.
    std::u16string out;
    size_t from = 0;
    for (size_t pos = lower.find(needle); pos != std::u16string::npos; pos = lower.find(needle, from)) {
        out.append(result, from, pos - from);
        out += with;
        from = pos + needle.size();
    }
    if (from == 0) return text;
    out.append(result, from);
    return CString(std::move(out));
}

void StripLeading(CString& text, CString part, BOOL ignoreCase) {
    const int n = part.GetLength();
    if (n == 0) return;
    while (text.GetLength() >= n) {
        const CString head = text.Left(n);
        if (!(ignoreCase ? head.CompareNoCase(part) == 0 : head == part)) break;
        text = text.Mid(n);
    }
}

void StripTrailing(CString& text, CString part, BOOL ignoreCase) {
    const int n = part.GetLength();
    if (n == 0) return;
    while (text.GetLength() >= n) {
        const CString tail = text.Right(n);
        if (!(ignoreCase ? tail.CompareNoCase(part) == 0 : tail == part)) break;
        text.Truncate(text.GetLength() - n);
    }
}

CString LeftChars(CString text, int n) {
    if (text.GetLength() <= n) return text;
    return text.Left(n);
}

CString RightChars(CString text, int n) {
    if (n <= 0) return CString();
    if (text.GetLength() <= n) return text;
    return text.Right(n);
}

BOOL HasNonAscii(CString text) {
    for (char16_t c : text.str())
        if (c >= 128) return TRUE;
    return FALSE;
}

int ReturnNotFound(CString) { return -1; }

// ---- wildcard patterns ----

namespace {

bool IsLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    if (c < 0x80) return false;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;  // CJK ideographs count as letters, as on Windows
    return qv::ToUpperChar(c) != qv::ToLowerChar(c);
}

struct PatternItem {
    enum Kind { Literal, Star, Any, Digit, Letter, Other, Set } kind = Literal;
    char16_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;

    bool Matches(char16_t c) const {
        switch (kind) {
        case Literal: return c == ch;
        case Any: return true;
        case Digit: return IsDigit(c);
        case Letter: return IsLetter(c);
        case Other: return !IsDigit(c) && !IsLetter(c);
        case Set: {
            bool in = false;
            for (const auto& r : ranges)
                if (c >= r.first && c <= r.second) in = true;
            return in != negated;
        }
        case Star: return true;
        }
        return false;
    }
};

std::vector<PatternItem> ParsePattern(const std::u16string& p) {
    std::vector<PatternItem> items;
    for (size_t i = 0; i < p.size(); ++i) {
        PatternItem item;
        const char16_t c = p[i];
        if (c == u'`' && i + 1 < p.size()) {
            item.ch = p[++i];
        } else if (c == u'*') {
            item.kind = PatternItem::Star;
        } else if (c == u'?') {
            item.kind = PatternItem::Any;
        } else if (c == u'#') {
            item.kind = PatternItem::Digit;
        } else if (c == u'@') {
            item.kind = PatternItem::Letter;
        } else if (c == u'.') {
            item.kind = PatternItem::Other;
        } else if (c == u'[' && p.find(u']', i + 1) != std::u16string::npos) {
            const size_t close = p.find(u']', i + 1);
            item.kind = PatternItem::Set;
            size_t j = i + 1;
            if (j < close && p[j] == u'~') {
                item.negated = true;
                ++j;
            }
            while (j < close) {
                char16_t lo = p[j];
                if (j + 2 < close && p[j + 1] == u'-') {
                    char16_t hi = p[j + 2];
                    if (hi < lo) std::swap(lo, hi);
                    item.ranges.emplace_back(lo, hi);
                    j += 3;
                } else {
                    item.ranges.emplace_back(lo, lo);
                    ++j;
                }
            }
            i = close;
        } else {
            item.ch = c;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Table-driven match (no backtracking), so that many stars never blow up.
bool MatchPattern(const std::vector<PatternItem>& items, const std::u16string& text) {
    std::vector<char> row(text.size() + 1, 0), next(text.size() + 1, 0);
    row[0] = 1;
    for (const PatternItem& item : items) {
        std::fill(next.begin(), next.end(), 0);
        if (item.kind == PatternItem::Star) {
            char reach = 0;
            for (size_t j = 0; j <= text.size(); ++j) {
                reach = reach || row[j];
                next[j] = reach;
            }
        } else {
            for (size_t j = 0; j < text.size(); ++j)
                if (row[j] && item.Matches(text[j])) next[j + 1] = 1;
        }
        row.swap(next);
    }
    return row[text.size()] != 0;
}

thread_local std::u16string g_tokenText;
thread_local size_t g_tokenPos = std::u16string::npos;
thread_local std::u16string g_token;

}  // namespace

const char16_t* NextCommaToken(const char16_t* text, char16_t separator) {
    if (text) {
        g_tokenText = text;
        g_tokenPos = 0;
    }
    if (g_tokenPos == std::u16string::npos || g_tokenPos > g_tokenText.size()) return nullptr;
    size_t i = g_tokenPos;
    while (i < g_tokenText.size()) {
        if (g_tokenText[i] == separator && !(i > 0 && g_tokenText[i - 1] == u'`')) break;
        ++i;
    }
    g_token = g_tokenText.substr(g_tokenPos, i - g_tokenPos);
    g_tokenPos = i < g_tokenText.size() ? i + 1 : std::u16string::npos;
    return g_token.c_str();
}

BOOL MatchWildcardList(CString patterns, CString text, BOOL ignoreCase) {
    if (ignoreCase) {
        patterns.MakeUpper();
        text.MakeUpper();
    }
    for (const char16_t* token = NextCommaToken(patterns.GetString(), u','); token;
         token = NextCommaToken(nullptr, u',')) {
        std::u16string pattern = token;
        bool invert = false;
        if (!pattern.empty() && pattern[0] == u'~') {
            invert = true;
            pattern.erase(0, 1);
        }
        if (MatchPattern(ParsePattern(pattern), text.str()) != invert) return TRUE;
    }
    return FALSE;
}
