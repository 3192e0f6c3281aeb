/*
 * Converts text between UTF-8, UTF-16 and GBK (code page 936). The UTF-8 conversions are coded by
 * hand, and GBK goes through iconv. MultiByteToWideChar and WideCharToMultiByte wrap BytesToUtf16
 * and Utf16ToBytes with the Win32 length and buffer conventions. Undecodable input becomes U+FFFD
 * when converting to UTF-16 and '?' when converting to GBK, so no conversion fails outright.
 */
#include "platform/base/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qv {
namespace {

// Only CP_UTF8 selects UTF-8; every other code page number takes the GBK path.
bool IsUtf8(UINT codePage) { return codePage == CP_UTF8; }

// iconv descriptors are not thread-safe; each conversion opens its own, which costs
// microseconds and keeps the worker thread safe.
class Iconv {
public:
    // iconv_open reports failure as (iconv_t)-1, and both ok() and the destructor test for that
    // value.
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() { if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts as much as possible; returns false on an invalid or unconvertible sequence,
    // leaving in/out advanced to the failing position.
    bool run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        char* src = const_cast<char*>(in);
        // iconv moves the source and destination pointers forward and shrinks both counts as it
        // works. On error it returns (size_t)-1 and sets errno.
        size_t r = iconv(m_cd, &src, &inLeft, &out, &outLeft);
        in = src;
        return r != static_cast<size_t>(-1);
    }
    // Passing null buffers returns the descriptor to its initial state, which discards any partial
    // sequence left over from an error.
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

}  // namespace

// The lead byte sets how many continuation bytes must follow. The decoded value must not be
// overlong, above U+10FFFF or a surrogate. For example, C0 80 decodes to 0 using two bytes and is
// rejected.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the input is invalid.
            if (i + k >= n) return false;
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// A lead byte whose continuation is wrong consumes only itself and the valid continuations before
// the bad byte. The bad byte is then examined again as a fresh start, so E4 41 gives U+FFFD
// followed by 'A'.
std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else { out += u'\uFFFD'; ++i; continue; }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { bad = true; extra = k - 1; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += extra + 1;
        if (bad || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { out += u'\uFFFD'; continue; }
        // Code points above the BMP become a surrogate pair. For U+1F600, 0xF600 splits into 0x3D
        // and 0x200, giving D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// The number of bytes depends on the range of the code point. For example, U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    // A BMP unit needs at most 3 bytes, and a surrogate pair needs 4 bytes for 2 units, so 3 bytes
    // per unit covers every input.
    out.reserve(s.size() * 3);
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // The pair is combined only when a high surrogate is directly followed by a low one.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string BytesToUtf16(std::string_view bytes, UINT codePage) {
    if (IsUtf8(codePage)) return Utf8ToUtf16(bytes);
    std::u16string out;
    // GBK keeps ASCII as it is: a text of ASCII alone needs no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    // Opening a converter costs more than converting a name: one per thread serves every call.
    thread_local Iconv cv("UTF-16LE", "CP936");
    // If iconv cannot open CP936, the bytes are decoded as UTF-8 instead.
    if (!cv.ok()) return Utf8ToUtf16(bytes);
    // The descriptor is shared by every call on this thread, so any state left from an earlier
    // call is cleared first.
    cv.reset();
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    // The buffer holds 2 bytes per input byte plus slack. When iconv still fills it, E2BIG sends
    // the loop round again to drain it and continue.
    std::string buf(bytes.size() * 2 + 8, '\0');
    while (inLeft > 0) {
        char* out8 = buf.data();
        size_t outLeft = buf.size();
        bool ok = cv.run(in, inLeft, out8, outLeft);
        size_t produced = buf.size() - outLeft;
        // The output is read in pairs of bytes as little-endian UTF-16 units.
        for (size_t k = 0; k + 1 < produced; k += 2)
            out += static_cast<char16_t>(static_cast<unsigned char>(buf[k]) | (static_cast<unsigned char>(buf[k + 1]) << 8));
        if (!ok) {
            // A full buffer is not an error. The units produced so far have already been taken,
            // and the conversion resumes where iconv stopped.
            if (errno == E2BIG) continue;
            // An invalid or truncated byte sequence: one replacement character per bad byte.
            out += u'\uFFFD';
            // The bad byte is skipped and the state is reset, so decoding restarts at the next
            // byte.
            ++in;
            --inLeft;
            cv.reset();
        }
    }
    return out;
}

// Unlike BytesToUtf16, this function opens a fresh converter on every call.
std::string Utf16ToBytes(std::u16string_view s, UINT codePage) {
    if (IsUtf8(codePage)) return Utf16ToUtf8(s);
    std::string out;
    Iconv cv("CP936", "UTF-16LE");
    if (!cv.ok()) return Utf16ToUtf8(s);
    out.reserve(s.size() * 2);
    char buf[8];
    // Character by character, so that one that GBK lacks becomes '?' as on Windows.
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t unit[2] = {s[i], 0};
        size_t units = 1;
        // ASCII is identical in GBK and is copied without calling iconv.
        if (s[i] < 0x80) { out += static_cast<char>(s[i]); continue; }
        // A valid surrogate pair is passed to iconv as one character. A lone surrogate is passed
        // alone and ends up as '?'.
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            unit[1] = s[i + 1];
            units = 2;
            ++i;
        }
        unsigned char le[4];
        // The units are laid out little-endian to match the "UTF-16LE" source encoding.
        for (size_t k = 0; k < units; ++k) { le[2 * k] = unit[k] & 0xFF; le[2 * k + 1] = unit[k] >> 8; }
        const char* in = reinterpret_cast<const char*>(le);
        size_t inLeft = units * 2;
        char* o = buf;
        size_t outLeft = sizeof buf;
        // The conversion counts only if it succeeded and consumed the whole character. Otherwise
        // one '?' stands for it.
        if (cv.run(in, inLeft, o, outLeft) && inLeft == 0) {
            out.append(buf, sizeof buf - outLeft);
        } else {
            out += '?';
            cv.reset();
        }
    }
    return out;
}

}  // namespace qv

// A negative srcBytes means the input is NUL-terminated, and the NUL is counted in the result:
// "ab" with -1 needs 3. A dstChars of 0 returns that size without writing. A buffer that is too
// small gets nothing and the call returns 0.
int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcBytes, char16_t* dst, int dstChars) {
    if (!src || dstChars < 0) return 0;
    bool withNul = srcBytes < 0;
    size_t n = withNul ? std::strlen(src) : static_cast<size_t>(srcBytes);
    std::u16string w = qv::BytesToUtf16(std::string_view(src, n), codePage);
    if (withNul) w.push_back(u'\0');
    int need = static_cast<int>(w.size());
    if (dstChars == 0) return need;
    if (!dst || dstChars < need) return 0;  // ERROR_INSUFFICIENT_BUFFER
    std::memcpy(dst, w.data(), w.size() * sizeof(char16_t));
    return need;
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* src, int srcChars, char* dst, int dstBytes, const char*,
                        BOOL* usedDefaultChar) {
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    if (!src || dstBytes < 0) return 0;
    bool withNul = srcChars < 0;
    size_t n = 0;
    // The length is found by counting UTF-16 units up to the NUL, because strlen works only on
    // char.
    if (withNul) { while (src[n]) ++n; } else { n = static_cast<size_t>(srcChars); }
    std::string b = qv::Utf16ToBytes(std::u16string_view(src, n), codePage);
    if (withNul) b.push_back('\0');
    int need = static_cast<int>(b.size());
    // These are the same size-query and too-small rules as MultiByteToWideChar, counted in bytes.
    if (dstBytes == 0) return need;
    if (!dst || dstBytes < need) return 0;
    std::memcpy(dst, b.data(), b.size());
    return need;
}
