/*
 * Implements the variant's constructors and the conversions the layer needs. DATE values convert
 * to and from calendar time through day counts from 1970-01-01, with DATE day 0 at kDateEpoch and
 * the time of day carried as a separate fraction. Decimals convert to integers and are parsed from
 * text, using only the 64-bit magnitude in Lo64.
 */
#include "platform/db/ComVariant.h"

#include <cmath>
#include <cstdint>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Shifts the year to start in March so the leap day comes last, then counts 400-year eras of
    // 146097 days plus the day within the era. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy
    // 306, doe 135080, and 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil: recovers the era, the year of era and the March-based day of year,
// then maps the month back to 1..12, moving January and February into the following year.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = static_cast<int>(yy + (m <= 2));
}

// 1899-12-30, day 0 of DATE, counted from 1970-01-01.
constexpr long long kDateEpoch = -25569;

}  // namespace

int VariantTimeToSystemTime(DATE date, SYSTEMTIME* out) {
    if (!out || !std::isfinite(date)) return FALSE;
    // Negative dates keep their time of day as a positive fraction: -1.25 is 29 Dec 1899, 06:00.
    double whole = std::trunc(date);
    double frac = std::fabs(date - whole);
    // Rounding can reach a whole day: 0.9999999 gives 86400 seconds, which carries into the next
    // day away from zero.
    long long seconds = std::llround(frac * 86400.0);
    long long days = static_cast<long long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += date < 0 ? -1 : 1;
    }
    int y;
    unsigned m, d;
    CivilFromDays(days + kDateEpoch, y, m, d);
    // Years outside 100..9999 are refused, the same range SystemTimeToVariantTime accepts.
    if (y < 100 || y > 9999) return FALSE;
    out->wYear = static_cast<WORD>(y);
    out->wMonth = static_cast<WORD>(m);
    out->wDay = static_cast<WORD>(d);
    out->wHour = static_cast<WORD>(seconds / 3600);
    out->wMinute = static_cast<WORD>(seconds / 60 % 60);
    out->wSecond = static_cast<WORD>(seconds % 60);
    out->wMilliseconds = 0;
    // Sunday is 0: day 0 gives 11 % 7 = 4, Thursday; adding 11 also lifts negative remainders, as
    // low as -6, into 0..6.
    out->wDayOfWeek = static_cast<WORD>(((days + kDateEpoch) % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    return TRUE;
}

int SystemTimeToVariantTime(const SYSTEMTIME* in, DATE* out) {
    if (!in || !out || in->wYear < 100 || in->wYear > 9999 || in->wMonth < 1 || in->wMonth > 12 ||
        in->wDay < 1 || in->wDay > 31 || in->wHour > 23 || in->wMinute > 59 || in->wSecond > 59)
        return FALSE;
    long long days = DaysFromCivil(in->wYear, in->wMonth, in->wDay) - kDateEpoch;
    // Negative day counts subtract the time fraction, mirroring VariantTimeToSystemTime: day -1 at
    // 06:00 becomes -1.25.
    double frac = (in->wHour * 3600.0 + in->wMinute * 60.0 + in->wSecond) / 86400.0;
    *out = days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
    return TRUE;
}

// VT_BOOL stores VARIANT_TRUE (-1) for any nonzero value; any other requested type gives VT_I2.
_variant_t::_variant_t(short v, VARTYPE type) : vt(type) {
    if (type == VT_BOOL) boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    else { vt = VT_I2; iVal = v; }
}
_variant_t::_variant_t(int v, VARTYPE type) : _variant_t(static_cast<long>(v), type) {}
// The requested type picks the union member, and unknown types fall back to VT_I4. llVal is zeroed
// first in the 32-bit cases so the union's other bytes read as zero.
_variant_t::_variant_t(long v, VARTYPE type) : vt(type) {
    switch (type) {
    case VT_I2: iVal = static_cast<SHORT>(v); break;
    case VT_BOOL: boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_ERROR: scode = static_cast<LONG>(v); break;
    case VT_INT:
    case VT_I4: llVal = 0; lVal = static_cast<LONG>(v); break;
    default: vt = VT_I4; llVal = 0; lVal = static_cast<LONG>(v); break;
    }
}
_variant_t::_variant_t(long long v) : vt(VT_I8) { llVal = v; }
// Only VT_DATE is kept as requested; any other type gives VT_R8.
_variant_t::_variant_t(double v, VARTYPE type) : vt(type == VT_DATE ? VT_DATE : VT_R8) { dblVal = v; }
_variant_t::_variant_t(float v) : vt(VT_R4) { fltVal = v; }
_variant_t::_variant_t(bool v) : vt(VT_BOOL) { boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; }
_variant_t::_variant_t(const CString& v) : vt(VT_BSTR), bstrVal(v) {}
_variant_t::_variant_t(const char16_t* v) : vt(VT_BSTR), bstrVal(v) {}
_variant_t::_variant_t(const CY& v) : vt(VT_CY), cyVal(v) {}
_variant_t::_variant_t(const DECIMAL& v) : vt(VT_DECIMAL), decVal(v) {}

_variant_t _variant_t::Null() {
    _variant_t v;
    v.vt = VT_NULL;
    return v;
}
_variant_t _variant_t::Date(DATE d) { return _variant_t(d, VT_DATE); }
_variant_t _variant_t::Byte(BYTE b) {
    _variant_t v;
    v.vt = VT_UI1;
    v.bVal = b;
    return v;
}
_variant_t _variant_t::Error(LONG s) { return _variant_t(static_cast<long>(s), VT_ERROR); }
_variant_t _variant_t::Binary() {
    _variant_t v;
    v.vt = VT_ARRAY | VT_UI1;
    return v;
}

// Resets the text and the currency and decimal members as well as the union.
void _variant_t::Clear() {
    vt = VT_EMPTY;
    llVal = 0;
    cyVal = CY{};
    decVal = DECIMAL{};
    bstrVal.Empty();
}

// Divides the magnitude by 10^scale, capping scale at 19 to stay within 64 bits, then rounds half
// to even. 2.5 (Lo64 25, scale 1) gives 2, 3.5 gives 4, and 2.51 (251, scale 2, remainder 51,
// twice 102 > 100) gives 3.
LONGLONG DecimalToInt64(const DECIMAL& d) {
    unsigned long long pow10 = 1;
    for (int i = 0; i < d.scale && i < 19; ++i) pow10 *= 10;
    unsigned long long q = d.Lo64 / pow10;
    unsigned long long r = d.Lo64 % pow10;
    if (pow10 > 1) {
        unsigned long long twice = r * 2;
        if (twice > pow10 || (twice == pow10 && (q & 1))) ++q;
    }
    long long v = static_cast<long long>(q);
    return (d.sign & 0x80) ? -v : v;
}

// Accepts an optional sign, digits and at most one point; a second point or any other character
// fails. Each digit grows Lo64, and each digit after the point grows scale: "-12.50" gives Lo64
// 1250, scale 2, sign 0x80. Fails with no digits ("-", "."), with more than 28 places, or when a
// further digit could overflow Lo64.
int DecimalFromText(const CString& text, DECIMAL* out) {
    CString t(text);
    t.Trim();
    if (t.IsEmpty() || !out) return FALSE;
    DECIMAL d;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        if (t[0] == u'-') d.sign = 0x80;
        i = 1;
    }
    bool digits = false, point = false;
    for (; i < t.GetLength(); ++i) {
        char16_t c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return FALSE;
        digits = true;
        if (d.Lo64 > (UINT64_MAX - 9) / 10) return FALSE;  // beyond what this layer keeps
        d.Lo64 = d.Lo64 * 10 + (c - u'0');
        if (point) ++d.scale;
    }
    if (!digits || d.scale > 28) return FALSE;
    *out = d;
    return TRUE;
}
