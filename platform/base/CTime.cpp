/*
 * Stores a calendar time as a time_t second count and turns it into local calendar fields through
 * localtime_r whenever a field is read. GetCurrentTime reads a process-wide override first, which
 * tests set through SetWallClockOverride, and falls back to the system clock only while that
 * override is 0. Format builds text by hand from the local fields, handling a fixed set of
 * strftime-style conversions with English day and month names.
 */
#include "platform/base/CTime.h"

#include <atomic>
#include <chrono>

namespace qv {
namespace {
// A value of 0 means no override. The variable is atomic, so a test thread can set it while other
// threads read the current time.
std::atomic<std::time_t> g_override{0};
}
void SetWallClockOverride(std::time_t now) { g_override = now; }
}  // namespace qv

// tm_isdst = -1 lets mktime decide from the local time zone whether daylight saving applies.
// mktime also normalises fields that are out of range, so (2023, 13, 1, ...) becomes 1 January
// 2024.
CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0, so 2024-03 is stored as tm_year 124 and
    // tm_mon 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    m_time = std::mktime(&tm);
}

CTime CTime::GetCurrentTime() {
    std::time_t o = qv::g_override.load();
    // Any nonzero override wins over the real clock.
    if (o) return CTime(o);
    return CTime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

std::tm CTime::Local() const {
    std::tm tm{};
    // localtime_r fills the caller's struct, so concurrent calls share no static buffer.
    localtime_r(&m_time, &tm);
    return tm;
}

// Characters other than '%' are copied unchanged, and so is a '%' at the very end. Any conversion
// this code does not know passes through as '%' followed by that character. For 09:05, the format
// "%#H:%M" gives "9:05".
CString CTime::Format(const char16_t* format) const {
    static const char16_t* const kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
    static const char16_t* const kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                              u"July",    u"August",   u"September", u"October", u"November", u"December"};
    std::tm tm = Local();
    CString out;
    for (const char16_t* p = format; p && *p; ++p) {
        if (*p != u'%' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        bool noPad = false;
        if (*p == u'#' && p[1]) {  // MSVC: "%#d" drops leading zeros
            noPad = true;
            ++p;
        }
        CString piece;
        const char16_t* two = noPad ? u"%d" : u"%02d";
        switch (*p) {
        case u'Y': piece.Format(u"%d", tm.tm_year + 1900); break;
        case u'y': piece.Format(two, tm.tm_year % 100); break;
        case u'm': piece.Format(two, tm.tm_mon + 1); break;
        case u'd': piece.Format(two, tm.tm_mday); break;
        case u'H': piece.Format(two, tm.tm_hour); break;
        // On the 12-hour clock, hour 0 shows as 12 and hour 13 shows as 1.
        case u'I': piece.Format(two, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12); break;
        case u'M': piece.Format(two, tm.tm_min); break;
        case u'S': piece.Format(two, tm.tm_sec); break;
        case u'j': piece.Format(noPad ? u"%d" : u"%03d", tm.tm_yday + 1); break;
        case u'p': piece = tm.tm_hour < 12 ? u"AM" : u"PM"; break;
        case u'A': piece = kDays[tm.tm_wday]; break;
        // The abbreviated names are the first three letters of the full names, for example "Wed"
        // and "Sep".
        case u'a': piece = CString(kDays[tm.tm_wday]).Left(3); break;
        case u'B': piece = kMonths[tm.tm_mon]; break;
        case u'b': piece = CString(kMonths[tm.tm_mon]).Left(3); break;
        case u'%': piece = u"%"; break;
        default: piece = CString(u'%') + *p; break;
        }
        out += piece;
    }
    return out;
}
