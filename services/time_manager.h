#pragma once
// Network time: `Now` comes from the Date header of an HTTPS time source, refreshed about once a
// second of real time for the whole run, and falls back to the device clock whenever the source
// cannot be read. The daily counters use its date (`Today`), the envelope timers `Now`.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/net/http_response.h"
#include "framework/date_time.h"
#include "framework/scene_singleton.h"

namespace VexFramework {

class TimeManager : public SceneSingleton<TimeManager> {
public:
    ENGINE_COMPONENT(TimeManager)

    // The last time obtained (local time zone); it does not advance between refreshes.
    static DateTime Now();
    static void SetNow(DateTime now);
    // The date part of Now (midnight of that day).
    static DateTime Today();

    // Run once at start before the first scene: makes the manager and calls Init; from then on the
    // framework's day rule reads Today.
    static void Initialize();
    void Init() override;
    void OnStart() override;

    // The device's own date (local midnight), not the network time.
    static DateTime GetToday();
    static DateTime GetMondayDate();
    static DateTime GetMondayDate(DateTime someDate);
    static DateTime GetSundayDate();
    static DateTime GetSundayDate(DateTime someDate);
    // Whole seconds from Now to the moment in the text (Now when empty), 0 when past.
    static int32_t GetLeftTime(std::string_view timeEndStr);
    // "mm:ss" below an hour, "hh:mm:ss" from an hour on.
    static std::string ConvertSecondsToHmsTimeString(int64_t seconds);
    // Always "hh:mm:ss".
    static std::string ConvertSecondsToHms(int64_t seconds);

    void OnDestroy() override;

private:
    engine::Routine Refresh();
    static void TakeAnswer(const engine::HttpResponse& answer);
    static void RegisterForReset();

    static inline DateTime _now = DateTime::LocalNow();
    // One wait, reused by every round of the refresh.
    engine::WaitSecondsAwaiter _refreshWait = engine::WaitRealtime(1);
};

}  // namespace VexFramework
