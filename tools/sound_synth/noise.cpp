/*
 * Steps a 64-bit state once per draw and scrambles it, so the seed and the order of draws fix
 * every value.
 */
#include "tools/sound_synth/noise.h"

namespace synth {

uint64_t Noise::Bits() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Noise::Between(double lo, double hi) {
    // The top 53 bits fit a double exactly, which keeps unit below 1.
    const double unit = static_cast<double>(Bits() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

int Noise::Below(int n) {
    return static_cast<int>(Bits() % static_cast<uint64_t>(n));
}

}  // namespace synth
