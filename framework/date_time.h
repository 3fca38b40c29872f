#pragma once
// A calendar date and time of day (no time zone), as records store it. The smallest value is
// year 1, January 1, 00:00:00, the key of a daily value that has never been set.

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace VexFramework {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static constexpr DateTime MinValue() { return {}; }
    // The device's local time now.
    static DateTime LocalNow();
    static DateTime FromTimeT(std::time_t t, bool local = true);
    auto operator<=>(const DateTime&) const = default;

    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    // "2026-12-23T07:05:09"; parsed back by Parse (nullopt for anything else or an impossible date).
    std::string ToString() const;
    static std::optional<DateTime> Parse(std::string_view text);
    bool IsValid() const;
    // Days since 0001-01-01 and seconds since it, for differences and weekdays.
    int64_t DayNumber() const;
    int64_t TotalSeconds() const { return DayNumber() * 86400 + hour * 3600 + minute * 60 + second; }
    DateTime AddDays(int64_t days) const;
    DateTime AddSeconds(int64_t seconds) const;
    // 0 Sunday … 6 Saturday.
    int DayOfWeek() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
};

}  // namespace VexFramework
