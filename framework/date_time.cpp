/*
 * Does calendar arithmetic by way of day counts: DayNumber turns a date into days since year 1,
 * and AddDays walks such a count back into a year, month and day. AddSeconds builds on both, and
 * weekdays come from the same count. Text goes through ToString and Parse, which agree on one
 * fixed 19-character form.
 */
#include "framework/date_time.h"

#include <cstdio>

namespace VexFramework {

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month 0 or 13 yields no days instead of an index outside the table.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : DAYS[m - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

DateTime DateTime::FromTimeT(std::time_t t, bool local) {
    std::tm parts{};
    if (local)
        localtime_r(&t, &parts);
    else
        gmtime_r(&t, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

DateTime DateTime::LocalNow() { return FromTimeT(std::time(nullptr), true); }

std::string DateTime::ToString() const {
    // Tests only that each number fits its fixed width, not that the date exists; negative or
    // wider values go to the formatter, since the digit writer below cannot show them.
    const auto inRange = [](int v, int hi) { return v >= 0 && v <= hi; };
    if (!inRange(year, 9999) || !inRange(month, 99) || !inRange(day, 99) || !inRange(hour, 99) ||
        !inRange(minute, 99) || !inRange(second, 99)) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
        return buffer;
    }
    // Every save writes its dates: the usual ones by hand, as the formatter would give them.
    std::string text = "0000-00-00T00:00:00";
    const auto put = [&text](size_t at, int v, int digits) {
        // Fills from the last digit backwards, leaving leading zeros: year 7 becomes 0007.
        for (int k = digits - 1; k >= 0; --k, v /= 10) text[at + static_cast<size_t>(k)] = static_cast<char>('0' + v % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, hour, 2);
    put(14, minute, 2);
    put(17, second, 2);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime d;
    char tail = 0;
    const std::string s(text);
    // The trailing %c raises the result to 7 when text follows the seconds, and the length test
    // turns away shortened fields such as 2026-1-2.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second,
                    &tail) != 6 ||
        s.size() != 19)
        return std::nullopt;
    if (!d.IsValid()) return std::nullopt;
    return d;
}

int64_t DateTime::DayNumber() const {
    // Days from 0001-01-01 in the proleptic Gregorian calendar.
    const int64_t y = year - 1;
    // Each past year adds 365 days plus its leap days: for 2001, y is 2000 and the sum is 730000 +
    // 500 - 20 + 5 = 730485.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + (day - 1);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    int64_t total = TotalSeconds() + seconds;
    // Going back past the start of year 1 stops at the smallest date.
    if (total < 0) total = 0;
    int64_t days = total / 86400;
    int64_t rest = total % 86400;
    // Starts from midnight of the first day because total already includes this object's time:
    // 23:59:50 plus 20 seconds leaves one more day and a rest of 10.
    DateTime d = DateTime{}.AddDays(days);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest % 3600 / 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

DateTime DateTime::AddDays(int64_t days) const {
    // The copy carries the time of day through; only the date is rebuilt.
    DateTime d = *this;
    int64_t n = DayNumber() + days;
    if (n < 0) n = 0;
    // Walk years, then months; fine for the spans a game needs.
    d.year = 1 + static_cast<int>(n / 146097) * 400;  // whole 400-year cycles first
    n %= 146097;
    for (;;) {
        const int len = IsLeapYear(d.year) ? 366 : 365;
        if (n < len) break;
        n -= len;
        ++d.year;
    }
    d.month = 1;
    // n is a zero-based day within the year: 31 passes January and ends as February 1.
    while (n >= DaysInMonth(d.year, d.month)) {
        n -= DaysInMonth(d.year, d.month);
        ++d.month;
    }
    d.day = static_cast<int>(n) + 1;
    return d;
}

int DateTime::DayOfWeek() const { return static_cast<int>((DayNumber() + 1) % 7); }  // 0001-01-01 was a Monday

}  // namespace VexFramework
