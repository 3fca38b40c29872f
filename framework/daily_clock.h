#pragma once
// The time and today's date for values that restart every calendar day or count down to a moment.
// Both read the device's local clock until the network clock takes over (it points the providers at
// its own "now" and "today").

#include <functional>

#include "framework/date_time.h"
#include "framework/time_value.h"

namespace VexFramework {

class DailyClock {
public:
    static DateTime Today();
    static DateTime Now();
    // nullptr puts the device's local clock back.
    static void SetTodayProvider(std::function<DateTime()> provider);
    static void SetNowProvider(std::function<DateTime()> provider);

    // The day rule: a value whose day is not today restarts at `start` (and belongs to today from
    // this read on); then its value.
    template <class T>
    static T& Read(TimeValue<T>& daily, T start) {
        const DateTime today = Today().Date();
        if (daily.key != today) {
            daily.key = today;
            daily.value = start;
        }
        return daily.value;
    }
    // What Read would give, without moving the value to today (for views that must not write).
    template <class T>
    static T Peek(const TimeValue<T>& daily, T start) {
        return daily.key == Today().Date() ? daily.value : start;
    }
};

}  // namespace VexFramework
