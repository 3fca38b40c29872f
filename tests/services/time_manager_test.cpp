// Network time against a loopback time source on a device 8 hours east of universal time.

#include "services/time_manager.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "framework/daily_clock.h"
#include "services/constant_setting.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/refusing_port.h"

namespace VexFramework {
namespace {

using namespace std::chrono_literals;

// Answers GET / with whatever the test set last; closes every connection after its answer so
// stopping never waits on an idle one.
class TimeSource {
public:
    // The cases brace-initialise this in member order: status, header name, date. A date of
    // nullopt leaves the header out altogether, while an empty string still goes through
    // set_header, so "missing" and "empty" are separate cases.
    struct Answer {
        int status = 200;
        std::string headerName = "Date";
        std::optional<std::string> date;
    };

    TimeSource() {
        _server.set_keep_alive_max_count(1);
        _server.set_tcp_nodelay(true);
        // The handler runs on a server thread while Set runs on the test thread, so both take
        // _mutex. Holding it for the whole handler keeps one response from mixing two Set calls.
        _server.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            response.status = _answer.status;
            if (_answer.date) response.set_header(_answer.headerName, *_answer.date);
            response.set_content("ignored", "text/plain");
        });
        // Binding here, before the listening thread exists, settles the port for Url(). If it
        // fails, no thread is started, IsUp() stays false and the destructor has nothing to join.
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) return;
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // listen_after_bind blocks its own thread, so the constructor polls until the server
        // reports running. After 5 seconds it gives up and leaves the verdict to IsUp(), which
        // SetUp asserts.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    ~TimeSource() {
        if (!_thread.joinable()) return;
        // stop makes listen_after_bind return, so it has to come before join. The join also
        // ensures no handler still uses _mutex or _answer when the members are destroyed.
        _server.stop();
        _thread.join();
    }
    TimeSource(const TimeSource&) = delete;
    TimeSource& operator=(const TimeSource&) = delete;

    bool IsUp() const { return _port > 0 && _server.is_running(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    void Set(Answer answer) {
        std::lock_guard lock(_mutex);
        _answer = std::move(answer);
    }

private:
    httplib::Server _server;
    int _port = -1;
    std::thread _thread;
    std::mutex _mutex;
    Answer _answer;
};

using testsupport::RefusingPort;

class TimeManagerTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        // The value is copied into a string because setenv may invalidate the pointer from getenv.
        // An empty optional records that TZ was unset, which TearDown restores differently from an
        // empty value.
        if (const char* tz = getenv("TZ")) _savedTz = tz;
        // POSIX zone offsets count westward, so "CST-8" means 8 hours ahead of universal time:
        // 00:00:30 GMT reads as 08:00:30 here. The zone is in place before Boot, so the runtime
        // starts under it.
        setenv("TZ", "CST-8", 1);
        tzset();
        ASSERT_TRUE(source.IsUp());
        Boot();
    }
    void TearDown() override {
        // The runtime shuts down while the test zone still applies. Only then is the process-wide
        // TZ put back, so later tests in the same process see the original.
        testsupport::RuntimeFixture::TearDown();
        if (_savedTz)
            setenv("TZ", _savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // What the game's start-up hook does, against the loopback source.
    void StartManager() {
        // The address is set before Initialize so that the manager has the loopback source from
        // its start.
        ConstantSetting::Instance()->timeServer = source.Url();
        TimeManager::Initialize();
        ASSERT_NE(TimeManager::inst.Get(), nullptr);
    }
    // Frames until the refresh writes Now (cleared first); call it while no request is in flight.
    // Real frames, since the loopback answer needs real time; the cap only guards a broken run.
    bool AwaitRefresh() {
        // MinValue marks "not written yet". An answer already in flight could overwrite it with
        // the previous case's time and end the wait too early, hence the precondition above.
        TimeManager::SetNow(DateTime::MinValue());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (TimeManager::Now() == DateTime::MinValue()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    TimeSource source;

private:
    std::optional<std::string> _savedTz;
};

TEST_F(TimeManagerTest, EachAnswerSetsNowFromItsDateHeaderOrTheDeviceClock) {
    using Answer = TimeSource::Answer;
    // Expected times are local ones, 8 hours ahead of universal time.
    struct Case {
        const char* what;
        Answer answer;
        std::optional<DateTime> now;  // nullopt: the device clock
        bool down = false;
    };
    // Worked rows: 23:59:30 at +0000 is 07:59:30 the next day, so the date moves too. 06:07:08 at
    // -0500 is 11:07:08 universal and 19:07:08 local. 15:59:30 at +08:00 is already local and
    // stays as it is, as does a text without a zone. 1 January 2024 was a Monday, so the row that
    // says Tuesday falls back to the device clock.
    const Case cases[] = {
        {"GMT form", {200, "Date", "Mon, 01 Jan 2024 00:00:30 GMT"}, DateTime{2024, 1, 1, 8, 0, 30}},
        {"offset form moves Today",
         {200, "Date", "Mon, 01 Jan 2024 23:59:30 +0000"},
         DateTime{2024, 1, 2, 7, 59, 30}},
        {"GMT dropped before an offset",
         {200, "Date", "Mon, 01 Jan 2024 15:59:30 GMT+08:00"},
         DateTime{2024, 1, 1, 15, 59, 30}},
        {"header name in another case",
         {200, "date", "Sun, 06 Nov 1994 08:49:37 GMT"},
         DateTime{1994, 11, 6, 16, 49, 37}},
        {"general form without zone", {200, "Date", "2024-03-05T06:07:08"}, DateTime{2024, 3, 5, 6, 7, 8}},
        {"general form with a western zone",
         {200, "Date", "Tue, 05 Mar 2024 06:07:08 -0500"},
         DateTime{2024, 3, 5, 19, 7, 8}},
        {"missing header", {200, "Date", std::nullopt}, std::nullopt},
        {"garbage header", {200, "Date", "yesterday-ish"}, std::nullopt},
        {"empty header", {200, "Date", ""}, std::nullopt},
        {"day name not that date's", {200, "Date", "Tue, 01 Jan 2024 00:00:30 GMT"}, std::nullopt},
        {"offset pattern not matched", {200, "Date", "01 Jan 2024 00:00:30 +0000"}, std::nullopt},
        {"failed answer", {500, "Date", "Mon, 01 Jan 2024 00:00:30 GMT"}, std::nullopt},
        {"source down", {}, std::nullopt, true},
    };
    RefusingPort downPort;
    StartManager();
    // One run, as in the game: every case is the next refresh of the same routine.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.Set(c.answer);
        // Changing the answer and the address here affects only the coming request: the previous
        // AwaitRefresh returned once its answer was written, and the routine pauses before asking
        // again.
        ConstantSetting::Instance()->timeServer = c.down ? "http://127.0.0.1:" + std::to_string(downPort.Port()) + "/" : source.Url();
        engine::LogCapture log;
        // The device clock's value can't be predicted, so it is bracketed: a fallback time must
        // lie between a reading before the refresh and one after it.
        const DateTime before = DateTime::LocalNow();
        ASSERT_TRUE(AwaitRefresh());
        const DateTime after = DateTime::LocalNow();
        const DateTime now = TimeManager::Now();
        if (c.now) {
            EXPECT_EQ(now, *c.now);
        } else {
            EXPECT_LE(before, now);
            EXPECT_LE(now, after);
        }
        EXPECT_EQ(TimeManager::Today(), now.Date());
        EXPECT_EQ(DailyClock::Today(), now.Date());
        // The message belongs only to a successful answer without the header. Empty and garbage
        // dates do have a value, and the 500 case fails on status. The down case carries a default
        // Answer, status 200 and no date, so it needs its own exclusion.
        EXPECT_EQ(log.Contains("DATE is null"), !c.answer.date && !c.down && c.answer.status == 200);
    }
}

TEST_F(TimeManagerTest, AsksAgainOneSecondOfRealTimeAfterEachAnswer) {
    source.Set({200, "Date", "Mon, 01 Jan 2024 00:00:30 GMT"});
    StartManager();
    ASSERT_TRUE(AwaitRefresh());
    // Game time stands still; the refresh must not.
    Engine().clock.timeScale = 0;
    source.Set({200, "Date", "Mon, 01 Jan 2024 00:00:31 GMT"});
    // AwaitRefresh returned on the frame that wrote Now, so the count starts at the answer. The
    // cap of 200 ends the loop if no request ever comes, and the upper bound below then fails.
    int framesUntilAsked = 0;
    while (engine::Application::Http().InFlight() == 0 && framesUntilAsked < 200) {
        Frames(1);
        ++framesUntilAsked;
    }
    // One second at 60 frames per second, with one frame of leeway on either side.
    EXPECT_GE(framesUntilAsked, 59);
    EXPECT_LE(framesUntilAsked, 61);
    EXPECT_EQ(engine::Application::Http().InFlight(), 1);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (engine::Application::Http().InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    Frames(1);  // the routine resumes in the frame after the answer came in
    // The second answer is one second later than the first, so a leftover 08:00:30 can't pass for
    // the new value. The extra parentheses keep the braces' commas from splitting the macro's
    // arguments.
    EXPECT_EQ(TimeManager::Now(), (DateTime{2024, 1, 1, 8, 0, 31}));
}

TEST_F(TimeManagerTest, DayRuleReadsTodayOnlyWhileTheManagerLives) {
    // Far from the device's own date, so the checks can tell which of the two clocks DailyClock
    // used.
    const DateTime future{2031, 5, 6, 23, 0, 0};
    const char* const endings[] = {"manager destroyed", "singletons reset"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        // Each ending takes the manager away, so each pass starts from a fresh runtime.
        Restart();
        StartManager();
        TimeManager::SetNow(future);
        EXPECT_EQ(DailyClock::Today(), future.Date());
        // This compares pointers, not text, which works because the loop variable is a copy of the
        // array's own element.
        if (ending == endings[0]) {
            engine::Destroy(TimeManager::inst->GetGameObject());
            Frames(1);
        } else {
            SingletonRegistry::ResetAll();
        }
        // SetNow still works without a manager. Setting the future date again shows that
        // DailyClock has stopped reading it, not merely that the value was cleared.
        TimeManager::SetNow(future);
        EXPECT_EQ(DailyClock::Today(), DateTime::LocalNow().Date());
    }
}

// These functions are static and need no runtime or manager. The reset after each test keeps
// singleton state from reaching the next one.
class TimeManagerFunctionsTest : public ::testing::Test {
protected:
    void TearDown() override { SingletonRegistry::ResetAll(); }
};

TEST_F(TimeManagerFunctionsTest, WeekRunsFromMondayToSundayKeepingTheTimeOfDay) {
    struct Case {
        DateTime day, monday, sunday;
    };
    // Sunday closes the week: from 7 January 2024 Monday is six days back, not one day ahead. From
    // Saturday 2 March it is five days back, across 29 February to the 26th.
    const Case cases[] = {
        {{2024, 1, 7, 15, 20, 5}, {2024, 1, 1, 15, 20, 5}, {2024, 1, 7, 15, 20, 5}},  // Sunday
        {{2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}, {2024, 1, 7, 0, 0, 0}},        // Monday
        {{2024, 3, 2, 9, 0, 0}, {2024, 2, 26, 9, 0, 0}, {2024, 3, 3, 9, 0, 0}},  // Saturday, leap February
        {{2023, 12, 31, 1, 2, 3}, {2023, 12, 25, 1, 2, 3}, {2023, 12, 31, 1, 2, 3}},  // Sunday ending a year
        {{2025, 12, 31, 8, 0, 0}, {2025, 12, 29, 8, 0, 0}, {2026, 1, 4, 8, 0, 0}},    // Wednesday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.ToString());
        EXPECT_EQ(TimeManager::GetMondayDate(c.day), c.monday);
        EXPECT_EQ(TimeManager::GetSundayDate(c.day), c.sunday);
        // The overloads without an argument work from Now, so it is set to the same day and must
        // give the same results.
        TimeManager::SetNow(c.day);
        EXPECT_EQ(TimeManager::GetMondayDate(), c.monday);
        EXPECT_EQ(TimeManager::GetSundayDate(), c.sunday);
    }
}

TEST_F(TimeManagerFunctionsTest, SecondsFormatAsClockTexts) {
    struct Case {
        int64_t seconds;
        const char* short_;
        const char* full;
    };
    // The short form shows hours only from 3600 seconds on. Hours don't wrap at 24: 360000 seconds
    // is 100 hours and takes three digits.
    const Case cases[] = {
        {0, "00:00", "00:00:00"},       {125, "02:05", "00:02:05"},     {3599, "59:59", "00:59:59"},
        {3600, "01:00:00", "01:00:00"}, {3725, "01:02:05", "01:02:05"}, {360000, "100:00:00", "100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeManager::ConvertSecondsToHmsTimeString(c.seconds), c.short_);
        EXPECT_EQ(TimeManager::ConvertSecondsToHms(c.seconds), c.full);
    }
}

TEST_F(TimeManagerFunctionsTest, LeftTimeCountsWholeSecondsToTheEndAndNeverBelowZero) {
    TimeManager::SetNow({2024, 1, 1, 8, 0, 0});
    struct Case {
        const char* end;
        int32_t left;
    };
    // An end one second in the past would give -1 and is held at 0. Empty and unreadable texts
    // give 0 as well.
    const Case cases[] = {
        {"", 0},
        {"2024-01-01T08:00:30", 30},
        {"2024-01-02T08:00:00", 86400},
        {"2024-01-01T07:59:59", 0},
        {"not a time", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(TimeManager::GetLeftTime(c.end), c.left);
    }
}

}  // namespace
}  // namespace VexFramework
