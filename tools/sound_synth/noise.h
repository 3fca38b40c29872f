#pragma once
// Our own fixed-seed generator (splitmix64): the standard library's distributions may differ from
// one toolchain to the next, and every build must make the same bytes.

#include <cstdint>

namespace synth {

class Noise {
public:
    explicit Noise(uint64_t seed) : _state(seed) {}

    // Evenly over [-1, 1).
    double Next() { return Between(-1, 1); }
    // Evenly over [lo, hi).
    double Between(double lo, double hi);
    // One of 0 .. n-1.
    int Below(int n);

private:
    uint64_t Bits();

    uint64_t _state;
};

}  // namespace synth
