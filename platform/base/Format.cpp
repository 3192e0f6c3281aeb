// The printf engine behind CString::Format. It follows MSVC's wide printf, which the program's
// format strings were written for: %s takes wide text and %S narrow text, %c a UTF-16 unit,
// %C a narrow character, "l" means 32 bits, "I64"/"ll" 64 bits. Numbers never depend on the
// process locale: the decimal point is always ".".
#include "platform/base/CString.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

std::int64_t AsInt(const FormatArg* a) {
    if (!a) return 0;
    switch (a->kind) {
    case FormatArg::Kind::Int: return a->i;
    case FormatArg::Kind::UInt: return static_cast<std::int64_t>(a->u);
    case FormatArg::Kind::Double: return static_cast<std::int64_t>(a->d);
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

void FormatInteger(std::u16string& out, const Spec& spec, const FormatArg* arg) {
    std::int64_t raw = AsInt(arg);
    bool isSigned = spec.type == u'd' || spec.type == u'i';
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

void FormatFloat(std::u16string& out, const Spec& spec, const FormatArg* arg) {
    double v = AsDouble(arg);
    char16_t t = spec.type;
    bool upper = t == u'E' || t == u'G' || t == u'F' || t == u'A';
    std::string body;
    bool negative = std::signbit(v);
    double mag = std::fabs(v);
    if (std::isnan(v)) {
        body = "nan";
    } else if (std::isinf(v)) {
        body = "inf";
    } else {
        int precision = spec.precision < 0 ? 6 : spec.precision;
        char buf[400];
        std::to_chars_result res;
        switch (t) {
        case u'e': case u'E':
            res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, precision);
            break;
        case u'g': case u'G':
            if (precision == 0) precision = 1;
            res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::general, precision);
            break;
        case u'a': case u'A':
            res = spec.precision < 0 ? std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::hex)
                                     : std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::hex, precision);
            break;
        default:
            res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::fixed, precision);
            break;
        }
        body.assign(buf, res.ptr);
        if (t == u'a' || t == u'A') body.insert(0, "0x");
        if (spec.alt && body.find('.') == std::string::npos && (t == u'f' || t == u'F' || t == u'e' || t == u'E')) {
            size_t e = body.find_first_of("eE");
            body.insert(e == std::string::npos ? body.size() : e, ".");
        }
    }
    if (upper)
        for (auto& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string prefix = negative ? "-" : (spec.plus ? "+" : (spec.space ? " " : ""));
    Spec s = spec;
    if (std::isnan(v) || std::isinf(v)) s.zero = false;
    Pad(out, Widen(prefix + body), s, prefix.size());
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
    Spec s = spec;
    s.zero = false;
    Pad(out, text, s);
}

void FormatChar(std::u16string& out, const Spec& spec, const FormatArg* arg, bool wide) {
    std::int64_t v = AsInt(arg);
    std::u16string text;
    if (wide) text.assign(1, static_cast<char16_t>(v));
    else text = CString(std::string(1, static_cast<char>(v)).c_str()).str();
    Spec s = spec;
    s.zero = false;
    Pad(out, text, s);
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
        const char16_t* start = p++;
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
        if (*p == u'*') {
            int w = static_cast<int>(AsInt(reader.next()));
            if (w < 0) { spec.left = true; w = -w; }
            spec.width = w;
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                spec.precision = static_cast<int>(AsInt(reader.next()));
                if (spec.precision < 0) spec.precision = -1;
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') spec.precision = spec.precision * 10 + (*p++ - u'0');
            }
        }
        // Length modifiers, MSVC's included.
        if (p[0] == u'h' && p[1] == u'h') { spec.length = Length::Char; p += 2; }
        else if (p[0] == u'h') { spec.length = Length::Short; ++p; }
        else if (p[0] == u'l' && p[1] == u'l') { spec.length = Length::LongLong; p += 2; }
        else if (p[0] == u'l') { spec.length = Length::Long; ++p; }
        else if (p[0] == u'L') { spec.length = Length::LongLong; ++p; }
        else if (p[0] == u'w') { spec.length = Length::Wide; ++p; }
        else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') { spec.length = Length::LongLong; p += 3; }
        else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') { spec.length = Length::Long; p += 3; }
        else if (p[0] == u'I') { spec.length = Length::Size; ++p; }
        else if (p[0] == u'z' || p[0] == u'j' || p[0] == u't') { spec.length = Length::Size; ++p; }
        spec.type = *p;
        if (!*p) {
            out.append(start, p);
            break;
        }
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
            FormatInteger(out, s, reader.next());
            break;
        }
        case u'n':
            reader.next();  // writing through an argument is never honoured
            break;
        default:
            // An unknown conversion is copied as written.
            out.append(start, p);
            break;
        }
    }
    return CString(std::move(out));
}

}  // namespace qv
