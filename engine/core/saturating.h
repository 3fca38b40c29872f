#pragma once
// Counters and scores that saturate: a sum past the type's range stays at its end instead of wrapping
// (signed overflow is undefined, and a score that turns negative is worse than one that stops).

#include <concepts>
#include <limits>

namespace engine {

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b < T{} ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace engine
