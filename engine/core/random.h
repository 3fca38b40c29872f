#pragma once
// The random generator (PCG32): the same seed gives the same sequence on every machine. Each thread
// has its own, seeded by InitState on that thread.

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    static uint32_t NextUInt();
};

}  // namespace engine
