#pragma once
// Today's date for values that restart every calendar day. It reads the device's local date until
// the network clock takes over (it points the provider at its own "today").

#include <functional>

#include "framework/date_time.h"
#include "framework/time_value.h"

namespace VexFramework {

class DailyClock {
public:
    static DateTime Today();
    // nullptr puts the device's local date back.
    static void SetTodayProvider(std::function<DateTime()> provider);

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
};

}  // namespace VexFramework
