#pragma once
// The building blocks every clip is made of: pitches, levels and the voices notes are played with.
// A voice is a few sine partials, each with its own decay, so one small renderer gives chimes,
// plucks, pads and soft brass. Everything is plain arithmetic: a build always makes the same bytes.

#include <array>
#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);
// Linear gain of a level in dB relative to full scale.
double DbToGain(double db);
// sin(2π·cycles) for cycles in [0, 1), from a table: the music alone needs ~10^8 of them.
inline constexpr int kSineSize = 4096;
extern const std::array<double, kSineSize + 1> kSineTable;
inline double Sine(double cycles) {
    const double at = cycles * kSineSize;
    const int i = static_cast<int>(at);
    return kSineTable[static_cast<std::size_t>(i)] +
           (kSineTable[static_cast<std::size_t>(i) + 1] - kSineTable[static_cast<std::size_t>(i)]) * (at - i);
}

struct Partial {
    double ratio = 1;  // times the note's pitch
    double gain = 1;
    double decay = 0;  // seconds to fall to 1/e; 0 holds for the note's length
};

struct Voice {
    std::vector<Partial> partials;
    double attack = 0.004;  // seconds from silence to full: short, but never a click
    double release = 0.04;  // seconds back to silence once the note's length is over
    double bend = 1;        // pitch ratio glided to over bendTime (thuds fall, swishes rise)
    double bendTime = 0;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // pitch ratio; 0.003 is about 5 cents
};

// Filtered noise: a band whose centre sweeps from fromHz to toHz, for taps, thuds and whooshes.
struct Hiss {
    double fromHz = 1000;
    double toHz = 1000;
    double q = 0.7;  // narrower band as it grows
    double attack = 0.002;
    double decay = 0;  // seconds to 1/e; 0 holds until the end (which is always faded)
};

// Glassy bell: chimes, sparkles and coins. `ring` is the fundamental's decay in seconds.
Voice Chime(double ring);
// Soft plucked string, a little like a muted harp.
Voice Pluck(double ring);
// Round bass pluck for the music.
Voice Bass();
// Slow, slightly detuned chord voice for the music.
Voice Pad();
// Soft synth brass for the fanfares.
Voice Brass();
// Hollow, breathy tone (odd partials) for the end of a game.
Voice Mellow(double ring);
// A short tap whose pitch drops: the body of clicks and thuds.
Voice Tap(double ring, double bend);

}  // namespace synth
