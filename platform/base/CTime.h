// Calendar time in local time, with the members the program uses (dates of usage records,
// "written today" tests, time stamps in file names).
#pragma once

#include "platform/base/CString.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    explicit CTimeSpan(std::int64_t seconds) : m_seconds(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_seconds(((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
    std::int64_t GetTimeSpan() const { return m_seconds; }
    std::int64_t GetDays() const { return m_seconds / 86400; }
    std::int64_t GetTotalHours() const { return m_seconds / 3600; }
    std::int64_t GetTotalMinutes() const { return m_seconds / 60; }
    std::int64_t GetTotalSeconds() const { return m_seconds; }
    int GetHours() const { return static_cast<int>(m_seconds / 3600 % 24); }
    int GetMinutes() const { return static_cast<int>(m_seconds / 60 % 60); }
    int GetSeconds() const { return static_cast<int>(m_seconds % 60); }

private:
    std::int64_t m_seconds = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(t) {}
    // A local date and time; out-of-range fields are normalised as mktime does.
    CTime(int year, int month, int day, int hour, int minute, int second);

    // The wall clock, or the test clock when a test has set one.
    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    // 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const { return Local().tm_wday + 1; }
    // strftime conversions (%Y %m %d %H %M %S %y %j %a %A %b %B %p %%) in the C locale.
    CString Format(const char16_t* format) const;

    friend CTimeSpan operator-(const CTime& a, const CTime& b) { return CTimeSpan(static_cast<std::int64_t>(a.m_time - b.m_time)); }
    friend CTime operator+(const CTime& a, const CTimeSpan& s) { return CTime(a.m_time + s.GetTimeSpan()); }
    friend CTime operator-(const CTime& a, const CTimeSpan& s) { return CTime(a.m_time - s.GetTimeSpan()); }
    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time; }
    friend bool operator!=(const CTime& a, const CTime& b) { return a.m_time != b.m_time; }
    friend bool operator<(const CTime& a, const CTime& b) { return a.m_time < b.m_time; }
    friend bool operator>(const CTime& a, const CTime& b) { return a.m_time > b.m_time; }
    friend bool operator<=(const CTime& a, const CTime& b) { return a.m_time <= b.m_time; }
    friend bool operator>=(const CTime& a, const CTime& b) { return a.m_time >= b.m_time; }

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};

namespace qv {
// Lets a test fix "now" for the calendar (0 returns to the wall clock).
void SetWallClockOverride(std::time_t now);
}
