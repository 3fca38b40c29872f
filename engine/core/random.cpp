#include "engine/core/random.h"

namespace engine {
namespace {

struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

// One generator per thread: the game draws on its main thread only, and the balancing simulator
// plays one game at a time on each of its worker threads, each from its own seed.
Pcg32& Generator() {
    thread_local Pcg32 generator;
    return generator;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Pcg32& g = Generator();
    g.state = 0;
    g.inc = (seed << 1u) | 1u;
    g.Next();
    g.state += seed;
    g.Next();
}

uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without a modulo's bias towards small values.
    const uint64_t scaled = (static_cast<uint64_t>(NextUInt()) * span) >> 32u;
    return static_cast<int>(minInclusive + static_cast<int64_t>(scaled));
}

float Random::Value() { return static_cast<float>(NextUInt() >> 8u) / 16777215.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
