/*
 * Converts note numbers and decibels, fills the sine table and builds the voices as plain data for
 * a renderer to play. The presets differ in their partials, envelope, bend and vibrato.
 */
#include "tools/sound_synth/synth.h"

#include <array>
#include <cmath>
#include <numbers>

namespace synth {

double NoteHz(double midi) {
    // Twelve notes double the frequency: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

double DbToGain(double db) {
    // 20 dB is a factor of ten; -6 dB gives about 0.5.
    return std::pow(10.0, db / 20);
}

// The extra last entry lets Sine read i + 1 when i is 4095. The table is filled at start-up, so
// other files' static initialisers must not rely on it.
const std::array<double, kSineSize + 1> kSineTable = [] {
    std::array<double, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i)
        t[static_cast<std::size_t>(i)] = std::sin(2 * std::numbers::pi * i / kSineSize);
    return t;
}();

Voice Chime(double ring) {
    Voice v;
    // The 4.2 partial is off the harmonic series, which gives the bell its metallic edge; it also
    // dies first.
    v.partials = {{1, 1, ring}, {2, 0.32, ring * 0.5}, {3, 0.12, ring * 0.3}, {4.2, 0.05, ring * 0.15}};
    v.attack = 0.002;
    v.release = 0.05;
    return v;
}

Voice Pluck(double ring) {
    Voice v;
    // Higher harmonics are weaker and shorter: the third has gain 0.21 and rings about 0.42 times
    // as long.
    for (int n = 1; n <= 6; ++n)
        v.partials.push_back({double(n), 1 / std::pow(n, 1.4), ring / std::pow(n, 0.8)});
    v.attack = 0.003;
    v.release = 0.06;
    return v;
}

Voice Bass() {
    Voice v;
    v.partials = {{1, 1, 0.9}, {2, 0.35, 0.4}, {3, 0.1, 0.25}};
    v.attack = 0.008;
    v.release = 0.12;
    return v;
}

Voice Pad() {
    Voice v;
    // Two fundamentals a few cents apart beat slowly: the chorus that makes it a pad.
    v.partials = {{1, 0.5, 0}, {1.004, 0.5, 0}, {2, 0.16, 0}, {2.997, 0.06, 0}};
    v.attack = 0.5;
    v.release = 0.9;
    v.vibratoHz = 4.5;
    v.vibratoDepth = 0.0015;
    return v;
}

Voice Brass() {
    Voice v;
    // Upper harmonics fade sooner, so each note opens bright and settles warm.
    for (int n = 1; n <= 8; ++n) v.partials.push_back({double(n), 1.0 / n, n <= 2 ? 0 : 0.6 / n});
    v.attack = 0.025;
    v.release = 0.12;
    v.vibratoHz = 5.5;
    v.vibratoDepth = 0.003;
    return v;
}

Voice Mellow(double ring) {
    Voice v;
    v.partials = {{1, 1, ring}, {2, 0.12, ring * 0.6}, {3, 0.11, ring * 0.5}, {5, 0.04, ring * 0.3}};
    v.attack = 0.02;
    v.release = 0.2;
    v.vibratoHz = 5;
    v.vibratoDepth = 0.002;
    return v;
}

Voice Tap(double ring, double bend) {
    Voice v;
    v.partials = {{1, 1, ring}, {2, 0.25, ring * 0.6}};
    v.attack = 0.0015;
    v.release = 0.01;
    v.bend = bend;
    // The drop ends after two decay times, when the fundamental is down to about 0.14.
    v.bendTime = ring * 2;
    return v;
}

}  // namespace synth
