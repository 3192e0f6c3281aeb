// The printf engine behind CString::Format. It follows the legacy MSVC wide printf, which the
// program's format strings and stored texts were written for: %s takes wide text and %S narrow
// text, %c a UTF-16 unit, %C a narrow character, "l" means 32 bits, "I64"/"ll" 64 bits, "hh" is
// "h" twice (short). Floating point as that runtime prints it: 17 significant digits, then
// zeros; rounding of those digits half away from zero; exponents of at least three digits
// ("1.230000E+000"); infinities and NaNs as "1.#INF00", "-1.#IND00", "1.#QNAN0", "1.#SNAN0",
// rounded as if they were digits ("%.2f" of infinity is "1.#J"). The zero flag pads %s and %c
// too. An unknown conversion letter prints as itself ("z", "j" and "t" included: this runtime has
// no such sizes), a conversion cut off by the end of the text prints nothing, and "%#p" puts
// "0X" before the digits. Every input gives a defined result:
// precisions above 512 count as 512 (the runtime's limit), widths above 100000 as 100000, a
// double for an integer conversion is converted (saturated, NaN as 0). Numbers never depend
// on the process locale: the decimal point is always ".".
#include "platform/base/CString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace qv {
namespace {

enum class Length { None, Short, Char, Long, LongLong, Size, Wide, Narrow };

struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    char16_t type = 0;
};

class ArgReader {
public:
    ArgReader(const FormatArg* args, size_t count) : m_args(args), m_count(count) {}
    const FormatArg* next() { return m_index < m_count ? &m_args[m_index++] : nullptr; }

private:
    const FormatArg* m_args;
    size_t m_count;
    size_t m_index = 0;
};

constexpr int kMaxPrecision = 512;
constexpr int kMaxWidth = 100000;

std::int64_t SaturatedInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int64_t AsInt(const FormatArg* a) {
    if (!a) return 0;
    switch (a->kind) {
    case FormatArg::Kind::Int: return a->i;
    case FormatArg::Kind::UInt: return static_cast<std::int64_t>(a->u);
    case FormatArg::Kind::Double: return SaturatedInt(a->d);
    case FormatArg::Kind::Ptr: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(a->p));
    default: return 0;
    }
}

double AsDouble(const FormatArg* a) {
    if (!a) return 0;
    switch (a->kind) {
    case FormatArg::Kind::Double: return a->d;
    case FormatArg::Kind::Int: return static_cast<double>(a->i);
    case FormatArg::Kind::UInt: return static_cast<double>(a->u);
    default: return 0;
    }
}

void Pad(std::u16string& out, const std::u16string& body, const Spec& spec, size_t signPrefixLen = 0) {
    int width = spec.width;
    if (width <= static_cast<int>(body.size())) {
        out += body;
        return;
    }
    size_t pad = width - body.size();
    if (spec.left) {
        out += body;
        out.append(pad, u' ');
    } else if (spec.zero) {
        out.append(body, 0, signPrefixLen);
        out.append(pad, u'0');
        out.append(body, signPrefixLen, std::u16string::npos);
    } else {
        out.append(pad, u' ');
        out += body;
    }
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void FormatInteger(std::u16string& out, const Spec& given, const FormatArg* arg) {
    Spec spec = given;
    spec.precision = std::min(spec.precision, kMaxPrecision);
    std::int64_t raw = AsInt(arg);
    bool isSigned = spec.type == u'd' || spec.type == u'i';
    if (arg && arg->kind == FormatArg::Kind::Double) {
        // A double is converted to the conversion's own width, saturated at its ends.
        const bool wide = spec.length == Length::LongLong || spec.length == Length::Size;
        const bool narrow = spec.length == Length::Short || spec.length == Length::Char;
        const double lo = !isSigned ? 0.0 : wide ? -9223372036854775808.0 : narrow ? -32768.0 : -2147483648.0;
        const double hi = wide ? 9223372036854775807.0 : narrow ? (isSigned ? 32767.0 : 65535.0)
                                                              : (isSigned ? 2147483647.0 : 4294967295.0);
        const double d = std::isnan(arg->d) ? 0.0 : std::clamp(arg->d, lo, hi);
        raw = SaturatedInt(d);
    }
    std::uint64_t mag;
    bool negative = false;
    // Windows widths: int and long are 32 bits, "I64"/"ll" and pointer-sized are 64.
    switch (spec.length) {
    case Length::Char:
        raw = isSigned ? std::int64_t(static_cast<std::int8_t>(raw)) : std::int64_t(static_cast<std::uint8_t>(raw));
        break;
    case Length::Short:
        raw = isSigned ? std::int64_t(static_cast<std::int16_t>(raw)) : std::int64_t(static_cast<std::uint16_t>(raw));
        break;
    case Length::LongLong:
    case Length::Size:
        break;
    default:
        raw = isSigned ? std::int64_t(static_cast<std::int32_t>(raw)) : std::int64_t(static_cast<std::uint32_t>(raw));
        break;
    }
    if (isSigned && raw < 0) {
        negative = true;
        mag = static_cast<std::uint64_t>(-(raw + 1)) + 1;
    } else {
        mag = static_cast<std::uint64_t>(raw);
    }
    int base = 10;
    if (spec.type == u'x' || spec.type == u'X') base = 16;
    if (spec.type == u'o') base = 8;
    char digits[72];
    auto res = std::to_chars(digits, digits + sizeof digits, mag, base);
    std::string d(digits, res.ptr);
    if (spec.type == u'X')
        for (auto& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (spec.precision >= 0) {
        if (spec.precision == 0 && mag == 0) d.clear();
        if (static_cast<int>(d.size()) < spec.precision) d.insert(0, spec.precision - d.size(), '0');
    }
    std::string prefix;
    if (negative) prefix = "-";
    else if (isSigned && spec.plus) prefix = "+";
    else if (isSigned && spec.space) prefix = " ";
    if (spec.alt && mag != 0) {
        if (spec.type == u'x') prefix += "0x";
        if (spec.type == u'X') prefix += "0X";
        if (spec.type == u'o' && (d.empty() || d[0] != '0')) d.insert(0, "0");
    }
    Spec s = spec;
    if (spec.precision >= 0) s.zero = false;
    Pad(out, Widen(prefix + d), s, prefix.size());
}

// The significant digits of a finite magnitude as the legacy runtime has them: 17 digits
// (correctly rounded) and the power of ten of the first.
struct Digits {
    std::string d;  // 17 digits, the first non-zero unless the value is zero
    int exp = 0;
};

Digits SignificantDigits(double mag) {
    Digits r;
    if (mag == 0) {
        r.d.assign(17, '0');
        return r;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, 16);
    const std::string text(buf, res.ptr);  // d.dddddddddddddddde[+-]xx
    const size_t e = text.find('e');
    r.d = text.substr(0, 1) + text.substr(2, e - 2);
    r.exp = std::stoi(text.substr(e + 1));
    return r;
}

// Rounds a digit string to count digits, half away from zero, the characters compared as the
// legacy runtime compares them ('5' and above round up, whatever the character). Returns true
// when the carry ran past the first digit ("999" -> "1000", one digit more).
bool RoundDigits(std::string& d, int count) {
    if (count < 0) {
        d.clear();
        return false;
    }
    if (static_cast<size_t>(count) >= d.size()) {
        d.append(count - d.size(), '0');
        return false;
    }
    const bool up = d[count] >= '5';
    d.resize(count);
    if (!up) return false;
    for (int i = count - 1; i >= 0; --i) {
        if (d[i] == '9') {
            d[i] = '0';
        } else {
            ++d[i];
            return false;
        }
    }
    d.insert(0, "1");
    return true;
}

std::string Exponent(int exp, bool upper) {
    std::string digits = std::to_string(exp < 0 ? -exp : exp);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string(upper ? "E" : "e") + (exp < 0 ? "-" : "+") + digits;
}

std::string FixedText(double mag, int precision, bool alt) {
    Digits g = SignificantDigits(mag);
    // Digits up to the place of 10^-precision.
    int count = g.exp + 1 + precision;
    std::string d = g.d;
    int exp = g.exp;
    if (count < 0) {
        d.clear();
    } else {
        if (RoundDigits(d, count)) ++exp;
    }
    // d now holds the digits from 10^exp down to 10^-precision (possibly none when all rounded away).
    std::string intPart, frac;
    if (d.empty()) {
        intPart = "0";
        frac.assign(precision, '0');
    } else if (exp >= 0) {
        intPart = d.substr(0, exp + 1);
        frac = d.substr(exp + 1);
    } else {
        intPart = "0";
        frac = std::string(-exp - 1, '0') + d;
        frac.resize(precision, '0');
    }
    if (mag == 0) intPart = "0";
    return intPart + (precision > 0 || alt ? "." : "") + frac;
}

std::string ScientificText(double mag, int precision, bool alt, bool upper) {
    Digits g = SignificantDigits(mag);
    std::string d = g.d;
    int exp = g.exp;
    if (RoundDigits(d, precision + 1)) {
        ++exp;
        d.pop_back();
    }
    return d.substr(0, 1) + (precision > 0 || alt ? "." : "") + d.substr(1) + Exponent(exp, upper);
}

std::string GeneralText(double mag, int precision, bool alt, bool upper) {
    if (precision == 0) precision = 1;
    Digits g = SignificantDigits(mag);
    std::string d = g.d;
    int exp = g.exp;
    if (mag != 0 && RoundDigits(d, precision)) ++exp;
    std::string body = (exp < -4 || exp >= precision) ? ScientificText(mag, precision - 1, alt, upper)
                                                      : FixedText(mag, precision - 1 - exp, alt);
    if (!alt) {
        const size_t e = body.find_first_of("eE");
        std::string mant = body.substr(0, e == std::string::npos ? body.size() : e);
        const std::string tail = e == std::string::npos ? std::string() : body.substr(e);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0') mant.pop_back();
            if (!mant.empty() && mant.back() == '.') mant.pop_back();
        }
        body = mant + tail;
    }
    return body;
}

// Infinity and NaN: "1." and the marker, rounded to the precision as if it were digits.
std::string SpecialText(const char* marker, char16_t type, int precision, bool alt) {
    std::string frac = std::string("#") + marker;
    if (type == u'g' || type == u'G') {
        if (precision == 0) precision = 1;
        precision -= 1;
    }
    std::string d = "1" + frac;
    RoundDigits(d, precision + 1);
    std::string body = d.substr(0, 1) + (precision > 0 || alt ? "." : "") + d.substr(1);
    if (type == u'g' || type == u'G') {
        while (body.size() > 2 && body.back() == '0') body.pop_back();
        if (!alt && body.back() == '.') body.pop_back();
    }
    if (type == u'e' || type == u'E') body += Exponent(0, type == u'E');
    return body;
}

void FormatFloat(std::u16string& out, const Spec& spec, const FormatArg* arg) {
    double v = AsDouble(arg);
    char16_t t = spec.type;
    bool upper = t == u'E' || t == u'G' || t == u'A';
    std::string body;
    bool negative = std::signbit(v);
    double mag = std::fabs(v);
    const int precision = spec.precision < 0 ? 6 : std::min(spec.precision, kMaxPrecision);
    if (std::isnan(v) || std::isinf(v)) {
        const char* marker = "INF";
        if (std::isnan(v)) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            const bool quiet = (bits >> 51) & 1;
            const std::uint64_t payload = bits & ((std::uint64_t(1) << 51) - 1);
            // The processor's own NaN (sign set, quiet, no payload) is "indefinite".
            if (negative && quiet && payload == 0) marker = "IND";
            else marker = quiet ? "QNAN" : "SNAN";
        }
        if (t == u'a' || t == u'A') t = u'e';
        body = SpecialText(marker, t, precision, spec.alt);
    } else {
        switch (t) {
        case u'e': case u'E': body = ScientificText(mag, precision, spec.alt, upper); break;
        case u'g': case u'G': body = GeneralText(mag, precision, spec.alt, upper); break;
        case u'a': case u'A': {
            char buf[128];
            const auto res = spec.precision < 0
                ? std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::hex)
                : std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::hex, std::min(precision, 60));
            body = "0x" + std::string(buf, res.ptr);
            if (upper)
                for (auto& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        }
        default: body = FixedText(mag, precision, spec.alt); break;
        }
    }
    std::string prefix = negative ? "-" : (spec.plus ? "+" : (spec.space ? " " : ""));
    Pad(out, Widen(prefix + body), spec, prefix.size());
}

// Arguments are typed, so the width of the text is known from the argument itself; %s and %S
// differ only in what a C caller would have passed.
void FormatText(std::u16string& out, const Spec& spec, const FormatArg* arg) {
    std::u16string text;
    if (arg && arg->kind == FormatArg::Kind::WStr) {
        text = arg->ws ? arg->ws : u"(null)";
    } else if (arg && arg->kind == FormatArg::Kind::NStr) {
        text = arg->ns ? CString(arg->ns).str() : u"(null)";
    } else if (arg) {
        text = u"(null)";
    }
    if (spec.precision >= 0 && static_cast<int>(text.size()) > spec.precision) text.resize(spec.precision);
    Pad(out, text, spec);
}

void FormatChar(std::u16string& out, const Spec& spec, const FormatArg* arg, bool wide) {
    std::int64_t v = AsInt(arg);
    std::u16string text;
    if (wide) text.assign(1, static_cast<char16_t>(v));
    else text = CString(std::string(1, static_cast<char>(v)).c_str()).str();
    Pad(out, text, spec);
}

}  // namespace

CString FormatArgs(const char16_t* format, const FormatArg* args, std::size_t count) {
    std::u16string out;
    if (!format) return CString();
    ArgReader reader(args, count);
    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == u'-') spec.left = true;
            else if (*p == u'+') spec.plus = true;
            else if (*p == u' ') spec.space = true;
            else if (*p == u'#') spec.alt = true;
            else if (*p == u'0') spec.zero = true;
            else break;
        }
        // Widths and precisions saturate while read, then are held to their limits.
        const auto readNumber = [&p]() {
            std::int64_t n = 0;
            while (*p >= u'0' && *p <= u'9') {
                n = std::min<std::int64_t>(n * 10 + (*p - u'0'), 1'000'000'000);
                ++p;
            }
            return n;
        };
        if (*p == u'*') {
            std::int64_t w = AsInt(reader.next());
            if (w < 0) {
                spec.left = true;
                w = w < -kMaxWidth ? kMaxWidth : -w;  // never negated beyond what it can hold
            }
            spec.width = static_cast<int>(std::min<std::int64_t>(w, kMaxWidth));
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            spec.width = static_cast<int>(std::min<std::int64_t>(readNumber(), kMaxWidth));
        }
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                const std::int64_t n = AsInt(reader.next());
                spec.precision = n < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(n, 1'000'000'000));
                ++p;
            } else {
                spec.precision = static_cast<int>(readNumber());
            }
        }
        // Length modifiers, MSVC's included.
        if (p[0] == u'h' && p[1] == u'h') { spec.length = Length::Short; p += 2; }  // "h" twice: still short
        else if (p[0] == u'h') { spec.length = Length::Short; ++p; }
        else if (p[0] == u'l' && p[1] == u'l') { spec.length = Length::LongLong; p += 2; }
        else if (p[0] == u'l') { spec.length = Length::Long; ++p; }
        else if (p[0] == u'L') { spec.length = Length::LongLong; ++p; }
        else if (p[0] == u'w') { spec.length = Length::Wide; ++p; }
        else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') { spec.length = Length::LongLong; p += 3; }
        else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') { spec.length = Length::Long; p += 3; }
        else if (p[0] == u'I') { spec.length = Length::Size; ++p; }
        // "z", "j" and "t" are no sizes to the legacy runtime: they are letters like any other.
        spec.type = *p;
        if (!*p) break;  // a conversion the text ends in prints nothing
        ++p;
        switch (spec.type) {
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
            FormatInteger(out, spec, reader.next());
            break;
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            FormatFloat(out, spec, reader.next());
            break;
        case u's':
        case u'S':
            FormatText(out, spec, reader.next());
            break;
        case u'c':
            FormatChar(out, spec, reader.next(), spec.length != Length::Short);
            break;
        case u'C':
            FormatChar(out, spec, reader.next(), spec.length == Length::Long || spec.length == Length::Wide);
            break;
        case u'p': {
            Spec s;
            s.type = u'X';
            s.length = Length::LongLong;
            s.precision = 16;
            s.width = spec.width;
            s.left = spec.left;
            s.alt = spec.alt;  // "0X" before the digits; the zero flag is lost to the precision
            FormatInteger(out, s, reader.next());
            break;
        }
        case u'n':
            reader.next();  // writing through an argument is never honoured
            break;
        default:
            // An unknown conversion letter prints as itself, without the "%" and its flags.
            out += spec.type;
            break;
        }
    }
    return CString(std::move(out));
}

}  // namespace qv
