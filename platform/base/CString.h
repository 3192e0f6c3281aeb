// CString: the program's text type. It holds UTF-16 code units, as the design's text does, so
// that behaviour which counts code units (URL escapes of surrogate pairs, Base64 of wide text,
// "a code above 255") stays exact. Values are cheap to copy around by value as the program does.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CString;

namespace qv {

// One argument of a printf-style call, normalised so that Format can be type-safe while keeping
// MSVC's wide-printf conversions (%s wide, %S narrow, %c a UTF-16 unit, %ld 32-bit).
struct FormatArg {
    enum class Kind { Int, UInt, Double, WStr, NStr, Ptr };
    Kind kind;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        const char16_t* ws;
        const char* ns;
        const void* p;
    };
    FormatArg(std::int64_t v) : kind(Kind::Int), i(v) {}
    FormatArg(std::uint64_t v, int) : kind(Kind::UInt), u(v) {}
    FormatArg(double v) : kind(Kind::Double), d(v) {}
    FormatArg(const char16_t* v) : kind(Kind::WStr), ws(v) {}
    FormatArg(const char* v) : kind(Kind::NStr), ns(v) {}
    FormatArg(const void* v, int) : kind(Kind::Ptr), p(v) {}
};

CString FormatArgs(const char16_t* format, const FormatArg* args, std::size_t count);

template <class T>
FormatArg MakeFormatArg(const T& v);

}  // namespace qv

class CString {
public:
    using XCHAR = char16_t;
    using PXSTR = char16_t*;
    using PCXSTR = const char16_t*;

    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char16_t* s) : m_str(s ? s : u"") {}
    CString(const char16_t* s, int length) : m_str(s ? std::u16string(s, length < 0 ? 0 : length) : std::u16string()) {}
    explicit CString(char16_t ch, int repeat = 1) : m_str(repeat > 0 ? repeat : 0, ch) {}
    CString(std::u16string s) : m_str(std::move(s)) {}
    explicit CString(std::u16string_view s) : m_str(s) {}
    // Narrow text is taken in the ANSI code page (GBK), as a Unicode MFC build converts it.
    CString(const char* ansi);
    CString(const char* ansi, int length);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char16_t* s) { m_str = s ? s : u""; return *this; }
    CString& operator=(char16_t ch) { m_str.assign(1, ch); return *this; }
    CString& operator=(const char* ansi) { return *this = CString(ansi); }

    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;
    // Bytes in the ANSI code page (GBK); characters GBK lacks become '?'.
    std::string ToAnsi() const;

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char16_t GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_str[i] : u'\0'; }
    void SetAt(int i, char16_t ch) { if (i >= 0 && i < GetLength()) m_str[i] = ch; }
    char16_t operator[](int i) const { return GetAt(i); }
    operator const char16_t*() const { return m_str.c_str(); }
    const char16_t* GetString() const { return m_str.c_str(); }
    const std::u16string& str() const { return m_str; }
    std::u16string& str() { return m_str; }

    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const char16_t* s) { if (s) m_str += s; return *this; }
    CString& operator+=(char16_t ch) { m_str += ch; return *this; }
    CString& operator+=(const char* ansi) { return *this += CString(ansi); }
    void Append(const char16_t* s, int n) { if (s && n > 0) m_str.append(s, n); }
    void AppendChar(char16_t ch) { m_str += ch; }

    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const char16_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char16_t* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char16_t b) { CString r(a); r += b; return r; }
    friend CString operator+(char16_t a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char16_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator!=(const char16_t* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_str < a.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.m_str < a.m_str); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.m_str < b.m_str); }

    // Ordinal comparison by code unit: <0, 0, >0.
    int Compare(const char16_t* s) const;
    // Comparison after folding letters to lower case (ASCII, Latin-1 and full-width Latin).
    int CompareNoCase(const char16_t* s) const;
    int Collate(const char16_t* s) const { return Compare(s); }
    int CollateNoCase(const char16_t* s) const { return CompareNoCase(s); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char16_t* set) const;
    CString SpanExcluding(const char16_t* set) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* s);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(const char16_t* set);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(const char16_t* set);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(const char16_t* set);

    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* s, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* set) const;
    // The next token delimited by any of the characters in tokens, from start; start becomes -1
    // and the result empty when no token is left.
    CString Tokenize(const char16_t* tokens, int& start) const;

    template <class... Args>
    void Format(const char16_t* format, const Args&... args) {
        const qv::FormatArg list[] = {qv::MakeFormatArg(args)..., qv::FormatArg(std::int64_t(0))};
        *this = qv::FormatArgs(format, list, sizeof...(Args));
    }
    template <class... Args>
    void AppendFormat(const char16_t* format, const Args&... args) {
        const qv::FormatArg list[] = {qv::MakeFormatArg(args)..., qv::FormatArg(std::int64_t(0))};
        *this += qv::FormatArgs(format, list, sizeof...(Args));
    }

    // Direct access to the buffer, as C APIs fill it. ReleaseBuffer(-1) takes the length up to
    // the first NUL; the buffer is valid until the next change of the string.
    char16_t* GetBuffer();
    char16_t* GetBuffer(int minLength);
    char16_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Truncate(int length) { if (length >= 0 && length < GetLength()) m_str.resize(length); }
    void Preallocate(int length) { if (length > 0) m_str.reserve(length); }

    // Loads a text of the string table kept in res/; FALSE when the id has none.
    BOOL LoadString(UINT id);

private:
    std::u16string m_str;
};

using CStringW = CString;

namespace qv {

// Case folding used by CompareNoCase, MakeUpper and MakeLower.
char16_t ToUpperChar(char16_t c);
char16_t ToLowerChar(char16_t c);
// White space as the CRT's iswspace reports it for UTF-16.
bool IsSpaceChar(char16_t c);

// The string table of res/: set once by the resource module at start-up.
using StringLoader = BOOL (*)(UINT id, CString& out);
void SetStringLoader(StringLoader loader);

template <class T>
FormatArg MakeFormatArg(const T& v) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, CString>) {
        return FormatArg(v.GetString());
    } else if constexpr (std::is_same_v<U, std::u16string>) {
        return FormatArg(v.c_str());
    } else if constexpr (std::is_same_v<U, std::string>) {
        return FormatArg(v.c_str());
    } else if constexpr (std::is_same_v<U, const char16_t*> || std::is_same_v<U, char16_t*>) {
        return FormatArg(static_cast<const char16_t*>(v));
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return FormatArg(static_cast<const char*>(v));
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char16_t>) {
        return FormatArg(static_cast<const char16_t*>(v));
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        return FormatArg(static_cast<const char*>(v));
    } else if constexpr (std::is_same_v<U, bool>) {
        return FormatArg(std::int64_t(v ? 1 : 0));
    } else if constexpr (std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t> || std::is_same_v<U, wchar_t>) {
        return FormatArg(std::uint64_t(v), 0);
    } else if constexpr (std::is_enum_v<U>) {
        return FormatArg(std::int64_t(static_cast<std::underlying_type_t<U>>(v)));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return FormatArg(std::int64_t(v));
    } else if constexpr (std::is_integral_v<U>) {
        return FormatArg(std::uint64_t(v), 0);
    } else if constexpr (std::is_floating_point_v<U>) {
        return FormatArg(double(v));
    } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
        return FormatArg(static_cast<const void*>(v), 0);
    } else {
        static_assert(sizeof(T) == 0, "unsupported Format argument type");
    }
}

}  // namespace qv

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};
