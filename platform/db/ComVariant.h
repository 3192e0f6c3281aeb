// The automation variant the database layer hands out: a tagged value whose type follows the
// column it came from (integer, double, date, yes/no, currency, decimal, text), as ADO gives it.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

using VARTYPE = unsigned short;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
};

using VARIANT_BOOL = short;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Days since 30 December 1899; the fraction is the time of day.
using DATE = double;

// Currency: a fixed-point number scaled by 10,000.
struct CY {
    LONGLONG int64 = 0;
};

// A 96-bit scaled decimal; this layer keeps the magnitude in Lo64 and leaves Hi32 at 0.
struct DECIMAL {
    BYTE scale = 0;
    BYTE sign = 0;  // 0x80 for negative
    ULONG Hi32 = 0;
    ULONGLONG Lo64 = 0;
};

// Broken-down calendar time of a DATE.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// Converts between DATE and calendar time, rounding to the nearest second. FALSE for dates
// outside years 100..9999.
int VariantTimeToSystemTime(DATE date, SYSTEMTIME* out);
int SystemTimeToVariantTime(const SYSTEMTIME* in, DATE* out);

class _variant_t {
public:
    _variant_t() = default;
    _variant_t(short v, VARTYPE type = VT_I2);
    _variant_t(int v, VARTYPE type = VT_I4);
    _variant_t(long v, VARTYPE type = VT_I4);
    _variant_t(long long v);
    _variant_t(double v, VARTYPE type = VT_R8);
    _variant_t(float v);
    _variant_t(bool v);
    _variant_t(const CString& v);
    _variant_t(const char16_t* v);
    _variant_t(const CY& v);
    _variant_t(const DECIMAL& v);

    static _variant_t Null();
    static _variant_t Date(DATE v);
    static _variant_t Byte(BYTE v);
    static _variant_t Error(LONG scode);
    // A byte-array (binary) value; the bytes themselves are not kept.
    static _variant_t Binary();

    void Clear();

    VARTYPE vt = VT_EMPTY;
    union {
        LONGLONG llVal = 0;
        LONG lVal;
        SHORT iVal;
        BYTE bVal;
        float fltVal;
        double dblVal;
        DATE date;
        VARIANT_BOOL boolVal;
        LONG scode;
    };
    CY cyVal;
    DECIMAL decVal;
    CString bstrVal;
};

// The whole-number value of a decimal, rounded half to even as the variant conversions round.
LONGLONG DecimalToInt64(const DECIMAL& d);
// Parses "-123.45" into a decimal; FALSE for text that is no number.
int DecimalFromText(const CString& text, DECIMAL* out);
