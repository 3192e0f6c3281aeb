/*
 * Implements the CString operations that take more than a line, working on its std::u16string.
 * Narrow text goes through the code-page helpers, and case folding covers only ASCII, Latin-1 and
 * full-width Latin letters. The slicing, search and edit methods clamp out-of-range indices
 * instead of failing and report no match as -1. The buffer methods pad the string with NULs until
 * ReleaseBuffer sets the length. LoadString reads through a loader registered by SetStringLoader.
 */
#include "platform/base/CString.h"

#include "platform/base/CodePage.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qv {

char16_t ToUpperChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 32;
    // Latin-1 lower-case letters sit 32 above their capitals; 0xF7, the division sign, is kept,
    // and 0xFF lies outside the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;  // full-width Latin
    return c;
}

char16_t ToLowerChar(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 32;
    // The mirror of ToUpperChar; 0xD7, the multiplication sign, is kept.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

bool IsSpaceChar(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

namespace {
// Atomic, so a loader set at start-up can be read from any thread without a data race.
std::atomic<StringLoader> g_stringLoader{nullptr};
}

void SetStringLoader(StringLoader loader) { g_stringLoader = loader; }

}  // namespace qv

CString::CString(const char* ansi) {
    if (ansi) m_str = qv::BytesToUtf16(ansi, CP_ACP);
}

CString::CString(const char* ansi, int length) {
    if (ansi && length > 0) m_str = qv::BytesToUtf16(std::string_view(ansi, length), CP_ACP);
}

CString CString::FromUtf8(std::string_view utf8) { return CString(qv::Utf8ToUtf16(utf8)); }
std::string CString::ToUtf8() const { return qv::Utf16ToUtf8(m_str); }
std::string CString::ToAnsi() const { return qv::Utf16ToBytes(m_str, CP_ACP); }

int CString::Compare(const char16_t* s) const {
    // A null s compares as empty; the result is reduced to -1, 0 or 1.
    std::u16string_view b(s ? s : u"");
    int r = std::u16string_view(m_str).compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char16_t* s) const {
    if (!s) s = u"";
    size_t i = 0;
    // Walks both strings in step, folding each unit to lower case; s ends at its first NUL, so
    // "abc" against "AB" gives 1 at i = 2, and a shorter this gives -1.
    for (;; ++i) {
        char16_t a = i < m_str.size() ? qv::ToLowerChar(m_str[i]) : 0;
        char16_t b = qv::ToLowerChar(s[i]);
        if (i >= m_str.size() || b == 0) {
            if (i >= m_str.size() && b == 0) return 0;
            return i >= m_str.size() ? -1 : 1;
        }
        if (a != b) return a < b ? -1 : 1;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    int len = GetLength();
    // Out-of-range arguments are clamped: "hello".Mid(3, 10) is "lo", and a first at or past the
    // end gives an empty text.
    if (first >= len) return CString();
    if (count > len - first) count = len - first;
    return CString(m_str.substr(first, count));
}

CString CString::Left(int count) const {
    if (count < 0) count = 0;
    return CString(m_str.substr(0, std::min<size_t>(count, m_str.size())));
}

CString CString::Right(int count) const {
    if (count < 0) count = 0;
    size_t n = std::min<size_t>(count, m_str.size());
    return CString(m_str.substr(m_str.size() - n));
}

CString CString::SpanIncluding(const char16_t* set) const {
    // A null or empty set gives an empty result, since no leading unit is in the set.
    size_t n = set ? m_str.find_first_not_of(set) : 0;
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const char16_t* set) const {
    // A null or empty set gives the whole string.
    size_t n = (set && *set) ? m_str.find_first_of(set) : std::u16string::npos;
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString& CString::MakeUpper() {
    for (auto& c : m_str) c = qv::ToUpperChar(c);
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_str) c = qv::ToLowerChar(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Replace(char16_t oldCh, char16_t newCh) {
    int n = 0;
    for (auto& c : m_str)
        if (c == oldCh) { c = newCh; ++n; }
    return n;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText) {
    // An empty pattern would match everywhere, so it changes nothing and returns 0.
    if (!oldText || !*oldText) return 0;
    std::u16string_view from(oldText);
    std::u16string_view to(newText ? newText : u"");
    std::u16string out;
    int n = 0;
    size_t pos = 0;
    // Each search resumes after the previous hit, so replacements are never rescanned: "aaa" with
    // "aa" replaced by "b" gives "ba" and 1. Nothing is built until the first hit, so no match
    // leaves the text untouched.
    for (size_t hit; (hit = m_str.find(from, pos)) != std::u16string::npos; pos = hit + from.size()) {
        if (n == 0) out.reserve(m_str.size() + (to.size() > from.size() ? 2 * (to.size() - from.size()) : 0));
        out.append(m_str, pos, hit - pos);
        out.append(to);
        ++n;
    }
    if (n) {
        out.append(m_str, pos, std::u16string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(char16_t ch) {
    size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, char16_t ch) {
    // The index is clamped into 0..length, so a too-large index appends; the new length is
    // returned.
    index = std::clamp(index, 0, GetLength());
    m_str.insert(m_str.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* s) {
    index = std::clamp(index, 0, GetLength());
    if (s) m_str.insert(index, s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    // A count past the end deletes only up to the end; a negative index counts as 0.
    if (count > 0 && index < GetLength()) m_str.erase(index, std::min(count, GetLength() - index));
    return GetLength();
}

namespace {
template <class Pred>
void TrimLeftIf(std::u16string& s, Pred p) {
    size_t i = 0;
    while (i < s.size() && p(s[i])) ++i;
    s.erase(0, i);
}
template <class Pred>
void TrimRightIf(std::u16string& s, Pred p) {
    size_t n = s.size();
    while (n > 0 && p(s[n - 1])) --n;
    s.resize(n);
}
bool InSet(const char16_t* set, char16_t c) {
    for (; set && *set; ++set)
        if (*set == c) return true;
    return false;
}
}  // namespace

// The two trims remove runs from opposite ends, so their order does not change the result.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char16_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char16_t* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft() { TrimLeftIf(m_str, qv::IsSpaceChar); return *this; }
CString& CString::TrimLeft(char16_t ch) { TrimLeftIf(m_str, [ch](char16_t c) { return c == ch; }); return *this; }
CString& CString::TrimLeft(const char16_t* set) { TrimLeftIf(m_str, [set](char16_t c) { return InSet(set, c); }); return *this; }
CString& CString::TrimRight() { TrimRightIf(m_str, qv::IsSpaceChar); return *this; }
CString& CString::TrimRight(char16_t ch) { TrimRightIf(m_str, [ch](char16_t c) { return c == ch; }); return *this; }
CString& CString::TrimRight(const char16_t* set) { TrimRightIf(m_str, [set](char16_t c) { return InSet(set, c); }); return *this; }

int CString::Find(char16_t ch, int start) const {
    if (start < 0) start = 0;
    if (start >= GetLength()) return -1;
    size_t r = m_str.find(ch, start);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int CString::Find(const char16_t* s, int start) const {
    if (!s) return -1;
    if (start < 0) start = 0;
    // Unlike the character search, start may equal the length, so an empty s is found at the end:
    // "abc".Find(u"", 3) is 3.
    if (start > GetLength()) return -1;
    size_t r = m_str.find(s, start);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int CString::ReverseFind(char16_t ch) const {
    size_t r = m_str.rfind(ch);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int CString::FindOneOf(const char16_t* set) const {
    if (!set || !*set) return -1;
    size_t r = m_str.find_first_of(set);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

CString CString::Tokenize(const char16_t* tokens, int& start) const {
    if (start < 0 || start > GetLength()) {
        start = -1;
        return CString();
    }
    if (!tokens || !*tokens) {
        // With no delimiters, the rest of the string is one token.
        if (start < GetLength()) {
            CString r = Mid(start);
            start = GetLength();
            return r;
        }
        start = -1;
        return CString();
    }
    // Leading delimiters are skipped, and start moves past the delimiter that ended the token:
    // "a,,b" with "," gives "a" (start 2), then "b" (start 4), then an empty text with start -1.
    size_t from = m_str.find_first_not_of(tokens, start);
    if (from == std::u16string::npos) {
        start = -1;
        return CString();
    }
    size_t to = m_str.find_first_of(tokens, from);
    if (to == std::u16string::npos) to = m_str.size();
    start = static_cast<int>(to == m_str.size() ? to : to + 1);
    return CString(m_str.substr(from, to - from));
}

char16_t* CString::GetBuffer() { return m_str.data(); }

char16_t* CString::GetBuffer(int minLength) {
    // Only grows the string; a smaller minLength keeps the length and contents.
    if (minLength > GetLength()) {
        // Callers may write up to minLength units plus a NUL; the length is fixed by ReleaseBuffer.
        m_str.resize(minLength, u'\0');
    }
    return m_str.data();
}

char16_t* CString::GetBufferSetLength(int length) {
    // Unlike GetBuffer, this also shrinks the string; a negative length empties it.
    m_str.resize(length < 0 ? 0 : length, u'\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        size_t n = m_str.find(u'\0');
        if (n != std::u16string::npos) m_str.resize(n);
    } else if (static_cast<size_t>(newLength) <= m_str.size()) {
        m_str.resize(newLength);
    }
}

BOOL CString::LoadString(UINT id) {
    qv::StringLoader loader = qv::g_stringLoader.load();
    if (!loader) return FALSE;
    // Loads into a temporary, so a failed lookup leaves this string unchanged.
    CString text;
    if (!loader(id, text)) return FALSE;
    *this = std::move(text);
    return TRUE;
}
