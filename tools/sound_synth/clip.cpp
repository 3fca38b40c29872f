/*
 * Mixes notes and filtered noise into one mono buffer of doubles, then fades, levels and converts
 * it to 16-bit samples. A note first gets a gate curve and a pitch curve, which its partials
 * share; hiss is drawn, filtered and shaped sample by sample. Both only add to the buffer, so
 * layers may overlap and exceed full scale along the way. Finish brings the sum to its level, so
 * it must follow the last layer and precede Pcm16.
 */
#include "tools/sound_synth/clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sound_synth/noise.h"

namespace synth {
namespace {

// 0 → 1 with zero slope at both ends: ramps built from it never click.
double Smooth(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Rounds to the nearest sample: 0.0015 s is 66.15, so 66.
long ToSamples(double seconds) {
    return std::lround(seconds * kSampleRate);
}

// Attack, hold and release of one note, sample by sample.
std::vector<double> GateOf(const Voice& voice, long count, double length) {
    std::vector<double> gate(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double rise = Smooth(t / voice.attack);
        // Smooth gives 0 for negative input, so fall stays 1 until the length is over. A note
        // shorter than its attack goes on rising while it is released. The attack must be above
        // zero, or the first sample would be 0/0.
        const double fall = 1 - Smooth((t - length) / voice.release);
        gate[static_cast<std::size_t>(i)] = rise * fall;
    }
    return gate;
}

// The pitch multiplier of one note (bend and vibrato), sample by sample.
std::vector<double> PitchOf(const Voice& voice, long count) {
    std::vector<double> pitch(static_cast<std::size_t>(count), 1.0);
    if (voice.bendTime <= 0 && voice.vibratoDepth <= 0) return pitch;
    double vibrato = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The glide covers equal ratios in equal times: a bend of 0.7 is at 0.7^0.5, about 0.84,
        // halfway through, and then stays at 0.7.
        double p = t < voice.bendTime ? std::pow(voice.bend, t / voice.bendTime) : voice.bend;
        if (voice.vibratoDepth > 0) {
            // The vibrato fades in so it never wobbles the attack.
            p *= 1 + voice.vibratoDepth * Smooth(t / 0.3) * Sine(vibrato);
            vibrato += voice.vibratoHz / kSampleRate;
            // Sine reads its table for phases in [0, 1) only, so the phase is wrapped after each
            // step.
            vibrato -= std::floor(vibrato);
        }
        pitch[static_cast<std::size_t>(i)] = p;
    }
    return pitch;
}

}  // namespace

Clip::Clip(double seconds) : _samples(static_cast<std::size_t>(ToSamples(seconds)), 0.0) {}

void Clip::Note(const Voice& voice, double start, double hz, double length, double gain) {
    const long first = ToSamples(start);
    const long size = static_cast<long>(_samples.size());
    // Negative when the note starts past the clip's end; the return below must come before GateOf
    // sizes a vector with it.
    const long count = std::min(ToSamples(length + voice.release), size - first);
    if (count <= 0) return;
    const std::vector<double> gate = GateOf(voice, count, length);
    const std::vector<double> pitch = PitchOf(voice, count);
    // The highest multiplier PitchOf can reach, so one test per partial covers the whole note. A
    // falling bend counts as 1, where it starts.
    const double highest = std::max(voice.bend, 1.0) * (1 + voice.vibratoDepth);
    for (const Partial& partial : voice.partials) {
        const double step = hz * partial.ratio / kSampleRate;
        if (step * highest >= 0.45) continue;  // above what the file can hold: it would fold back down
        // Multiplying by this once a sample brings amp to 1/e after decay seconds. The loop stops
        // at 1e-6 (-120 dB), so a short ring costs little even in a long note.
        const double fall = partial.decay > 0 ? std::exp(-1 / (partial.decay * kSampleRate)) : 1;
        double amp = gain * partial.gain;
        double phase = 0;
        for (long i = 0; i < count && amp > 1e-6; ++i) {
            // With a negative start the samples before the clip are skipped, but phase and decay
            // still advance through them.
            const long at = first + i;
            if (at >= 0)
                _samples[static_cast<std::size_t>(at)] +=
                    amp * gate[static_cast<std::size_t>(i)] * Sine(phase);
            phase += step * pitch[static_cast<std::size_t>(i)];
            if (phase >= 1) phase -= 1;  // a step is always under half a cycle
            amp *= fall;
        }
    }
}

void Clip::AddHiss(const Hiss& hiss, double start, double length, double gain, Noise& noise) {
    const long first = ToSamples(start);
    const long size = static_cast<long>(_samples.size());
    const long count = std::min(ToSamples(length), size - first);
    const double k = 1 / hiss.q;
    // The last 5 ms, or half of a very short hiss, fade to zero whatever the decay has left.
    const double tail = std::min(0.005, length / 2);
    double ic1 = 0, ic2 = 0;  // the filter's two integrators (a zero-delay state-variable band-pass)
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The centre also moves by equal ratios: from 700 to 4500 Hz it passes about 1775 Hz
        // halfway. Both ends must be above zero.
        const double centre = hiss.fromHz * std::pow(hiss.toHz / hiss.fromHz, t / length);
        // The cap keeps tan away from half the sample rate, where it runs to infinity.
        const double g = std::tan(std::numbers::pi * std::min(centre, 0.45 * kSampleRate) / kSampleRate);
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        // Takes one draw per sample, so a change of length shifts everything drawn later from the
        // same generator.
        const double v3 = noise.Next() - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        double env = Smooth(t / hiss.attack) * (1 - Smooth((t - (length - tail)) / tail));
        if (hiss.decay > 0) env *= std::exp(-t / hiss.decay);
        const long at = first + i;
        // The band-pass peaks at q; multiplying by k = 1/q brings the centre back to unity, so q
        // changes the width and not the peak gain.
        if (at >= 0) _samples[static_cast<std::size_t>(at)] += gain * env * k * v1;
    }
}

void Clip::Finish(double peakDb, double fadeIn, double fadeOut) {
    const long size = static_cast<long>(_samples.size());
    const long in = std::min(ToSamples(fadeIn), size);
    const long out = std::min(ToSamples(fadeOut), size);
    for (long i = 0; i < in; ++i)
        _samples[static_cast<std::size_t>(i)] *= Smooth(static_cast<double>(i) / in);
    for (long i = 0; i < out; ++i)
        _samples[static_cast<std::size_t>(size - 1 - i)] *= Smooth(static_cast<double>(i) / out);
    // Measured after the fades, so a peak they softened does not hold the level down.
    double loudest = 0;
    for (double s : _samples) loudest = std::max(loudest, std::abs(s));
    // A silent clip stays silent instead of being divided by zero.
    if (loudest == 0) return;
    const double scale = DbToGain(peakDb) / loudest;
    for (double& s : _samples) s *= scale;
}

std::vector<int16_t> Clip::Pcm16() const {
    std::vector<int16_t> pcm;
    pcm.reserve(_samples.size());
    // Clamping first keeps the cast in range. A peak of -3 dB comes out as about 23197.
    for (double s : _samples)
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767)));
    return pcm;
}

}  // namespace synth
