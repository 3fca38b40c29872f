#include "services/time_manager.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/net/http_await.h"
#include "engine/net/http_client.h"
#include "framework/daily_clock.h"
#include "framework/singleton_registry.h"
#include "services/constant_setting.h"

namespace VexFramework {
namespace {

constexpr std::array<std::string_view, 7> DAY_NAMES = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> MONTH_NAMES = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};

constexpr char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Reads a date text from left to right; every step either consumes what it asked for or fails
// and leaves the position where it was.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _at == _text.size(); }
    bool Peek(char c) const { return _at < _text.size() && _text[_at] == c; }
    bool Char(char c) {
        if (!Peek(c)) return false;
        ++_at;
        return true;
    }
    bool Word(std::string_view word) {
        if (!SameLetters(_text.substr(_at, word.size()), word)) return false;
        _at += word.size();
        return true;
    }
    // One or more blanks.
    bool Blanks() {
        const size_t start = _at;
        while (Peek(' ') || Peek('\t')) ++_at;
        return _at > start;
    }
    std::optional<int> Digits(size_t fewest, size_t most) {
        size_t n = 0;
        int value = 0;
        while (n < most && _at + n < _text.size() && _text[_at + n] >= '0' && _text[_at + n] <= '9')
            value = value * 10 + (_text[_at + n++] - '0');
        if (n < fewest) return std::nullopt;
        _at += n;
        return value;
    }
    // A day name as index 0 (Sunday) … 6; the full name only where allowed.
    std::optional<int> DayName(bool fullToo) { return Name(DAY_NAMES, fullToo); }
    // A month name as 1 … 12.
    std::optional<int> MonthName(bool fullToo) {
        const std::optional<int> index = Name(MONTH_NAMES, fullToo);
        return index ? std::optional<int>(*index + 1) : std::nullopt;
    }
    // "+0800", "+08:00" (either sign) as seconds east of universal time.
    std::optional<int> Offset() {
        const size_t start = _at;
        int sign = 1;
        if (Char('-'))
            sign = -1;
        else if (!Char('+'))
            return std::nullopt;
        const std::optional<int> hours = Digits(2, 2);
        Char(':');
        const std::optional<int> minutes = Digits(2, 2);
        if (!hours || !minutes || *hours > 14 || *minutes > 59) {
            _at = start;
            return std::nullopt;
        }
        return sign * (*hours * 3600 + *minutes * 60);
    }

private:
    template <size_t N>
    std::optional<int> Name(const std::array<std::string_view, N>& names, bool fullToo) {
        for (size_t i = 0; i < N; ++i) {
            const std::string_view name = names[i];
            // The full name first, so "Monday" is not read as "Mon" + "day".
            if ((fullToo && Word(name)) || Word(name.substr(0, 3))) return static_cast<int>(i);
        }
        return std::nullopt;
    }

    std::string_view _text;
    size_t _at = 0;
};

// "HH:mm" with optional ":ss".
bool ReadTime(Scanner& s, DateTime& d, bool secondsRequired) {
    const std::optional<int> hour = s.Digits(1, 2);
    if (!hour || !s.Char(':')) return false;
    const std::optional<int> minute = s.Digits(2, 2);
    if (!minute) return false;
    d.hour = *hour;
    d.minute = *minute;
    d.second = 0;
    if (s.Char(':')) {
        const std::optional<int> second = s.Digits(2, 2);
        if (!second) return false;
        d.second = *second;
    } else if (secondsRequired) {
        return false;
    }
    return true;
}

// A calendar time at `offset` seconds east of universal time, as device local time.
std::optional<DateTime> ToLocal(const DateTime& d, int offset) {
    static const int64_t EPOCH = DateTime{1970, 1, 1, 0, 0, 0}.TotalSeconds();
    const std::time_t t = static_cast<std::time_t>(d.TotalSeconds() - EPOCH - offset);
    const DateTime local = DateTime::FromTimeT(t, true);
    if (!local.IsValid()) return std::nullopt;
    return local;
}

// The two exact Date header forms: "ddd, dd MMM yyyy HH':'mm':'ss zzz" and the same ending in
// the literal GMT. English names; the day name must agree with the date.
std::optional<DateTime> ParseExactUniversal(std::string_view h, bool gmtLiteral) {
    Scanner s(h);
    const std::optional<int> weekday = s.DayName(false);
    if (!weekday || !s.Char(',') || !s.Char(' ')) return std::nullopt;
    const std::optional<int> day = s.Digits(2, 2);
    if (!day || !s.Char(' ')) return std::nullopt;
    const std::optional<int> month = s.MonthName(false);
    if (!month || !s.Char(' ')) return std::nullopt;
    const std::optional<int> year = s.Digits(4, 4);
    if (!year || !s.Char(' ')) return std::nullopt;
    const std::optional<int> hour = s.Digits(2, 2);
    if (!hour || !s.Char(':')) return std::nullopt;
    const std::optional<int> minute = s.Digits(2, 2);
    if (!minute || !s.Char(':')) return std::nullopt;
    const std::optional<int> second = s.Digits(2, 2);
    if (!second || !s.Char(' ')) return std::nullopt;
    int offset = 0;
    if (gmtLiteral) {
        if (!s.Word("GMT")) return std::nullopt;
    } else {
        const std::optional<int> zone = s.Offset();
        if (!zone) return std::nullopt;
        offset = *zone;
    }
    if (!s.AtEnd()) return std::nullopt;
    const DateTime d{*year, *month, *day, *hour, *minute, *second};
    if (!d.IsValid() || d.DayOfWeek() != *weekday) return std::nullopt;
    return ToLocal(d, offset);
}

// A zone after a time: a numeric offset, "Z", "UT" or "UTC"; nullopt when there is none (the
// time is then taken as local as written).
std::optional<int> ReadZone(Scanner& s) {
    if (const std::optional<int> offset = s.Offset()) return offset;
    if (s.Word("UTC") || s.Word("UT") || s.Word("Z")) return 0;
    return std::nullopt;
}

std::optional<DateTime> Finish(Scanner& s, DateTime d, std::optional<int> zone, std::optional<int> weekday) {
    s.Blanks();
    if (!s.AtEnd() || !d.IsValid()) return std::nullopt;
    if (weekday && d.DayOfWeek() != *weekday) return std::nullopt;
    return zone ? ToLocal(d, *zone) : std::optional<DateTime>(d);
}

// "2024-01-01", "2024-01-01T08:00:30", "2024-01-01 08:00", each with an optional zone.
std::optional<DateTime> ParseIsoLike(std::string_view text) {
    Scanner s(text);
    const std::optional<int> year = s.Digits(4, 4);
    if (!year || !s.Char('-')) return std::nullopt;
    const std::optional<int> month = s.Digits(1, 2);
    if (!month || !s.Char('-')) return std::nullopt;
    const std::optional<int> day = s.Digits(1, 2);
    if (!day) return std::nullopt;
    DateTime d{*year, *month, *day, 0, 0, 0};
    std::optional<int> zone;
    if (s.Char('T') || s.Blanks()) {
        if (!ReadTime(s, d, false)) return std::nullopt;
        s.Blanks();
        zone = ReadZone(s);
    }
    return Finish(s, d, zone, std::nullopt);
}

// "[Mon[day][,]] 1 Jan 2024 08:00[:30] [zone]", the mail and HTTP form with any zone.
std::optional<DateTime> ParseDayMonthYear(std::string_view text) {
    Scanner s(text);
    const std::optional<int> weekday = s.DayName(true);
    if (weekday) {
        s.Char(',');
        s.Blanks();
    }
    const std::optional<int> day = s.Digits(1, 2);
    if (!day || !s.Blanks()) return std::nullopt;
    const std::optional<int> month = s.MonthName(true);
    if (!month || !s.Blanks()) return std::nullopt;
    const std::optional<int> year = s.Digits(4, 4);
    if (!year || !s.Blanks()) return std::nullopt;
    DateTime d{*year, *month, *day, 0, 0, 0};
    if (!ReadTime(s, d, false)) return std::nullopt;
    s.Blanks();
    const std::optional<int> zone = ReadZone(s);
    return Finish(s, d, zone, weekday);
}

// "Mon Jan  1 08:00:30 2024", the C library's form (no zone).
std::optional<DateTime> ParseAsctime(std::string_view text) {
    Scanner s(text);
    const std::optional<int> weekday = s.DayName(false);
    if (!weekday || !s.Blanks()) return std::nullopt;
    const std::optional<int> month = s.MonthName(false);
    if (!month || !s.Blanks()) return std::nullopt;
    const std::optional<int> day = s.Digits(1, 2);
    if (!day || !s.Blanks()) return std::nullopt;
    DateTime d{1, *month, *day, 0, 0, 0};
    if (!ReadTime(s, d, true) || !s.Blanks()) return std::nullopt;
    const std::optional<int> year = s.Digits(4, 4);
    if (!year) return std::nullopt;
    d.year = *year;
    return Finish(s, d, std::nullopt, weekday);
}

// What a header without one of the two exact forms may still be.
std::optional<DateTime> ParseGeneral(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (std::optional<DateTime> d = ParseIsoLike(text)) return d;
    if (std::optional<DateTime> d = ParseDayMonthYear(text)) return d;
    return ParseAsctime(text);
}

std::optional<DateTime> ParseDateHeader(std::string h) {
    enum class Pattern { None, Offset, Gmt } pattern = Pattern::None;
    if (h.find("+0") != std::string::npos) {
        for (size_t at = h.find("GMT"); at != std::string::npos; at = h.find("GMT", at)) h.erase(at, 3);
        pattern = Pattern::Offset;
    }
    std::string upper = h;
    for (char& c : upper) c = Upper(c);
    if (upper.find("GMT") != std::string::npos) pattern = Pattern::Gmt;
    switch (pattern) {
        case Pattern::Offset:
            return ParseExactUniversal(h, false);
        case Pattern::Gmt:
            return ParseExactUniversal(h, true);
        case Pattern::None:
            break;
    }
    return ParseGeneral(h);
}

std::string TwoDigits(int64_t value) {
    char buffer[24];
    // Negative values keep two digits after the sign.
    std::snprintf(buffer, sizeof buffer, value < 0 ? "-%02lld" : "%02lld",
                  static_cast<long long>(value < 0 ? -value : value));
    return buffer;
}

}  // namespace

DateTime TimeManager::Now() {
    return _now;
}

void TimeManager::SetNow(DateTime now) {
    RegisterForReset();
    DailyClock::SetNowProvider(&TimeManager::Now);
    _now = now;
}

DateTime TimeManager::Today() {
    return _now.Date();
}

void TimeManager::RegisterForReset() {
    RegisterReset<TimeManager>([] {
        DailyClock::SetTodayProvider(nullptr);
        DailyClock::SetNowProvider(nullptr);
        _now = DateTime::LocalNow();
    });
}

void TimeManager::Initialize() {
    RegisterForReset();
    TimeManager* manager = Instance();
    if (!manager) {
        engine::Log::Warning("TimeManager: no instance to start");
        return;
    }
    manager->Init();
    DailyClock::SetTodayProvider(&TimeManager::Today);
    DailyClock::SetNowProvider(&TimeManager::Now);
}

void TimeManager::Init() {
    _now = DateTime::LocalNow();
}

void TimeManager::OnStart() {
    StartRoutine(Refresh());
}

void TimeManager::OnDestroy() {
    // Only the manager the day rule reads from hands it back to the device clock.
    if (!inst || inst.Get() == this) {
        DailyClock::SetTodayProvider(nullptr);
        DailyClock::SetNowProvider(nullptr);
    }
}

engine::Routine TimeManager::Refresh() {
    // A headless run (tests, tools, the harness) never looks a host name up: a lookup cannot be
    // called off, so one the resolver sits on would hold up the start and the quit. It keeps the
    // device clock; a source given by address (a loopback test server) is still read.
    const std::string& source = ConstantSetting::Instance()->timeServer;
    if (engine::Application::Options().headless && !engine::HttpClient::HostNeedsNoLookup(source)) {
        engine::Log::Info("TimeManager: headless, the device clock stands in for " + source);
        for (;;) {
            _now = DateTime::LocalNow();
            co_await _refreshWait;
        }
    }
    for (;;) {
        {
            // The client's own time-out keeps a hanging source from freezing Now for good. Failures fall
            // back to the device clock without a word: offline they would fill the log once a second.
            engine::HttpRequest request;
            request.url = ConstantSetting::Instance()->timeServer;
            request.quiet = true;
            engine::HttpTask task = engine::Application::Http().Send(std::move(request));
            const engine::HttpResponse answer = co_await std::move(task);
            TakeAnswer(answer);
        }  // the answer and its body go here
        co_await _refreshWait;
    }
}

void TimeManager::TakeAnswer(const engine::HttpResponse& answer) {
    if (!answer.error.empty()) {
        _now = DateTime::LocalNow();
        return;
    }
    const std::optional<std::string> date = answer.Header("DATE");
    if (!date) {
        engine::Log::Info("DATE is null");
        _now = DateTime::LocalNow();
        return;
    }
    const DateTime fallback = DateTime::LocalNow();
    _now = ParseDateHeader(*date).value_or(fallback);
}

DateTime TimeManager::GetToday() {
    return DateTime::LocalNow().Date();
}

DateTime TimeManager::GetMondayDate() {
    return GetMondayDate(Now());
}

DateTime TimeManager::GetMondayDate(DateTime someDate) {
    const int weekday = someDate.DayOfWeek();
    return someDate.AddDays(weekday == 0 ? -6 : -(weekday - 1));
}

DateTime TimeManager::GetSundayDate() {
    return GetSundayDate(Now());
}

DateTime TimeManager::GetSundayDate(DateTime someDate) {
    const int weekday = someDate.DayOfWeek();
    return weekday == 0 ? someDate : someDate.AddDays(7 - weekday);
}

int32_t TimeManager::GetLeftTime(std::string_view timeEndStr) {
    DateTime end = Now();
    if (!timeEndStr.empty()) {
        const std::optional<DateTime> parsed = DateTime::Parse(timeEndStr);
        if (!parsed) {
            engine::Log::Warning("GetLeftTime: unreadable time \"" + std::string(timeEndStr) + "\"");
            return 0;
        }
        end = *parsed;
    }
    const int64_t left = end.TotalSeconds() - Now().TotalSeconds();
    if (left <= 0) return 0;
    return left > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(left);
}

std::string TimeManager::ConvertSecondsToHmsTimeString(int64_t seconds) {
    const std::string minutesAndSeconds = TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
    return seconds < 3600 ? minutesAndSeconds : TwoDigits(seconds / 3600) + ":" + minutesAndSeconds;
}

std::string TimeManager::ConvertSecondsToHms(int64_t seconds) {
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
}

}  // namespace VexFramework
