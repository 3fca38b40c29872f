#pragma once
// A value that belongs to one day: `key` is the day, `value` the value. A new one belongs to no day.

#include "framework/date_time.h"

namespace VexFramework {

class RecordArchive;

template <class T>
struct TimeValue {
    DateTime key = DateTime::MinValue();
    T value{};

    void Visit(RecordArchive& a);
};

}  // namespace VexFramework

#include "framework/record_archive.h"

template <class T>
void VexFramework::TimeValue<T>::Visit(RecordArchive& a) {
    a("key", key);
    a("value", value);
}
