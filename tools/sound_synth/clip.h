#pragma once
// One sound being made: a mono buffer notes and noise are mixed into, then finished (faded at both
// ends and brought to its level) and handed out as 16-bit samples.

#include <cstdint>
#include <vector>

#include "tools/sound_synth/synth.h"

namespace synth {

class Noise;

class Clip {
public:
    explicit Clip(double seconds);

    // Mixes in a note of `voice` starting at `start` seconds, held for `length` seconds and then
    // released. Anything past the clip's end is dropped.
    void Note(const Voice& voice, double start, double hz, double length, double gain);
    // Mixes in `length` seconds of filtered noise from `noise`; it always ends at silence.
    void AddHiss(const Hiss& hiss, double start, double length, double gain, Noise& noise);
    // Fades in over `fadeIn` and out over `fadeOut` seconds, then scales so the loudest sample
    // sits at `peakDb` dBFS. Call once, last.
    void Finish(double peakDb, double fadeIn = 0.0015, double fadeOut = 0.02);

    // Full scale is ±32767.
    std::vector<int16_t> Pcm16() const;

private:
    std::vector<double> _samples;
};

}  // namespace synth
