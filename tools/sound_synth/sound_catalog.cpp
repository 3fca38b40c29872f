#include "tools/sound_synth/sound_catalog.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "tools/sound_synth/noise.h"
#include "tools/sound_synth/synth.h"

namespace synth {
namespace {

// Levels (peak dBFS). Frequent small sounds sit lowest, rewards highest; the music stays under
// every effect so the effects always read over it.
constexpr double kTickDb = -8;
constexpr double kButtonDb = -7;
constexpr double kCueDb = -6;
constexpr double kRewardDb = -5;
constexpr double kBigRewardDb = -4;
constexpr double kBigDb = -3;
constexpr double kGameMusicDb = -9;
constexpr double kMenuMusicDb = -10;

// The C major pentatonic from C6 up: chimes and sparkles only ever pick from it, so any mix of
// them is consonant.
constexpr std::array<int, 11> kBright = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105, 108};

Voice WithBend(Voice v, double bend, double time) {
    v.bend = bend;
    v.bendTime = time;
    return v;
}

// Notes one after another, `spacing` seconds apart.
void Run(Clip& clip, const Voice& voice, double start, double spacing, std::initializer_list<int> midis,
         double length, double gain) {
    double at = start;
    for (int midi : midis) {
        clip.Note(voice, at, NoteHz(midi), length, gain);
        at += spacing;
    }
}

Voice SoftPad(double attack, double release) {
    Voice v = Pad();
    v.attack = attack;
    v.release = release;
    return v;
}

// ---- Buttons: a pitched tap with a breath of noise, over in a tenth of a second.

Clip Btn() {
    Clip clip(0.09);
    Noise noise(1);
    clip.Note(Tap(0.012, 0.7), 0, 1100, 0.05, 1);
    clip.AddHiss({.fromHz = 3200, .toHz = 2400, .q = 0.8, .attack = 0.001, .decay = 0.004}, 0, 0.03, 0.25,
                 noise);
    clip.Finish(kButtonDb);
    return clip;
}

Clip BtnNegative() {
    // Two lower taps stepping down, with a muffled breath: "no".
    Clip clip(0.17);
    Noise noise(2);
    clip.Note(Tap(0.018, 0.8), 0, 520, 0.06, 1);
    clip.Note(Tap(0.02, 0.8), 0.07, 400, 0.07, 0.9);
    clip.AddHiss({.fromHz = 900, .toHz = 600, .q = 0.7, .attack = 0.001, .decay = 0.006}, 0, 0.03, 0.2,
                 noise);
    clip.Finish(kButtonDb);
    return clip;
}

Clip BtnStart() {
    // A bright tap and a ping a fifth above it: the one button that starts something.
    Clip clip(0.3);
    Noise noise(3);
    clip.Note(Tap(0.015, 0.85), 0, 1500, 0.05, 0.9);
    clip.Note(Chime(0.04), 0.045, 2250, 0.2, 0.7);
    clip.AddHiss({.fromHz = 5000, .toHz = 4000, .q = 0.8, .attack = 0.001, .decay = 0.004}, 0, 0.03, 0.2,
                 noise);
    clip.Finish(kButtonDb);
    return clip;
}

// ---- Pieces: picked up with a soft pluck, put down with a low thud.

Clip PuzzlesCatch() {
    Clip clip(0.45);
    clip.Note(WithBend(Pluck(0.08), 1.04, 0.03), 0, NoteHz(79), 0.35, 1);
    clip.Finish(kButtonDb);
    return clip;
}

Clip PuzzlesPut() {
    Clip clip(0.35);
    Noise noise(4);
    clip.Note(Tap(0.06, 0.4), 0, 140, 0.2, 1);
    clip.AddHiss({.fromHz = 400, .toHz = 150, .q = 0.6, .attack = 0.001, .decay = 0.025}, 0, 0.12, 0.6,
                 noise);
    clip.Finish(kRewardDb);
    return clip;
}

// ---- Clearing lines: chimes rising up the bright scale; more lines, more notes, longer ring.

Clip RisingChime(int notes, double spacing, double ring, double peakDb) {
    constexpr std::array<int, 6> kRise = {84, 88, 91, 96, 100, 103};  // C E G up two octaves
    const double last = (notes - 1) * spacing;
    Clip clip(last + 6 * ring);
    for (int i = 0; i < notes; ++i) {
        const double noteRing = i == notes - 1 ? ring : ring * 0.6;
        clip.Note(Chime(noteRing), i * spacing, NoteHz(kRise[std::size_t(i)]), 6 * noteRing,
                  0.8 + 0.2 * i / notes);
    }
    clip.Finish(peakDb);
    return clip;
}

Clip EliminateSingle() {
    Clip clip(0.42);
    clip.Note(Chime(0.07), 0, NoteHz(91), 0.4, 1);
    clip.Finish(kCueDb);
    return clip;
}
Clip Eliminate1() {
    return RisingChime(3, 0.08, 0.12, kRewardDb);
}
Clip Eliminate2() {
    return RisingChime(4, 0.08, 0.15, kBigRewardDb);
}
Clip Eliminate3() {
    return RisingChime(6, 0.075, 0.18, kBigDb);
}

// ---- Big clears: a chord struck once, then a rising scatter of sparkles over a shimmer.

Clip Sparkles(int level) {
    const int pings = 8 + 8 * level;
    const double span = 0.45 + 0.3 * level;
    Clip clip(span + 0.6);
    Noise noise(100 + static_cast<uint64_t>(level));
    for (int midi : {84, 88, 91}) clip.Note(Chime(0.25), 0, NoteHz(midi), 1.5, 0.45);
    for (int i = 0; i < pings; ++i) {
        const double at = span * i / pings + noise.Between(0, span / pings);
        const int step = 6 * i / pings + noise.Below(4);  // climbs, but never in a straight line
        const double gain = (0.35 + 0.35 * noise.Between(0, 1)) * (1 - 0.5 * i / pings);
        clip.Note(Chime(noise.Between(0.06, 0.1)), at, NoteHz(kBright[std::size_t(step)]), 0.4, gain);
    }
    clip.AddHiss({.fromHz = 5000, .toHz = 9000, .q = 2, .attack = 0.1, .decay = span * 0.6}, 0, span + 0.3,
                 0.12, noise);
    clip.Finish(level == 3 ? kBigDb : level == 2 ? kBigRewardDb : kRewardDb);
    return clip;
}
Clip LotsEliminate1() {
    return Sparkles(1);
}
Clip LotsEliminate2() {
    return Sparkles(2);
}
Clip LotsEliminate3() {
    return Sparkles(3);
}

// ---- The end of a game: G, E flat, C falling, then a low C minor chord that sighs down.

Clip GameOver() {
    Clip clip(2.3);
    Run(clip, Mellow(0.6), 0, 0.3, {67, 63, 60}, 0.28, 0.8);
    for (int midi : {48, 55, 63}) clip.Note(WithBend(Mellow(1.2), 0.985, 0.8), 0.9, NoteHz(midi), 1.0, 0.5);
    clip.Finish(kRewardDb);
    return clip;
}

// ---- Fanfares: soft brass climbing a C major chord, with chimes on top.

Clip RefreshTopScore() {
    Clip clip(1.5);
    Run(clip, Brass(), 0, 0.11, {67, 72, 76}, 0.09, 0.8);
    clip.Note(Brass(), 0.33, NoteHz(79), 0.7, 1);
    for (int midi : {72, 76}) clip.Note(Brass(), 0.33, NoteHz(midi), 0.7, 0.4);
    Run(clip, Chime(0.08), 0.4, 0.08, {96, 100, 103}, 0.5, 0.3);
    clip.Finish(kBigDb);
    return clip;
}

Clip BgmWin() {
    // A longer phrase: up the chord, a turn (A, B) and a held C major chord under a chime run.
    Clip clip(3.1);
    Run(clip, Brass(), 0, 0.12, {72, 76, 79}, 0.1, 0.8);
    clip.Note(Brass(), 0.36, NoteHz(84), 0.35, 1);
    clip.Note(Brass(), 0.8, NoteHz(81), 0.15, 0.8);
    clip.Note(Brass(), 0.98, NoteHz(83), 0.15, 0.8);
    clip.Note(Brass(), 1.16, NoteHz(84), 1.2, 1);
    for (int midi : {72, 76, 79}) clip.Note(Brass(), 1.16, NoteHz(midi), 1.2, 0.35);
    clip.Note(Bass(), 1.16, NoteHz(48), 1.2, 0.6);
    Run(clip, Chime(0.12), 1.2, 0.1, {91, 93, 96, 98, 100, 103}, 0.7, 0.25);
    clip.Finish(kBigRewardDb);
    return clip;
}

// ---- Cash: metal pings a fourth apart, the way a coin sounds.

Clip GetRed() {
    Clip clip(0.8);
    clip.Note(Chime(0.04), 0, NoteHz(83), 0.06, 0.8);
    clip.Note(Chime(0.12), 0.07, NoteHz(88), 0.72, 1);
    clip.Finish(kCueDb);
    return clip;
}

Clip ScoreAdd() {
    Clip clip(0.12);
    clip.Note(Chime(0.02), 0, NoteHz(96), 0.1, 1);
    clip.Finish(kTickDb);
    return clip;
}

Clip CommonGetItem() {
    Clip clip(1.3);
    clip.Note(Chime(0.1), 0, NoteHz(88), 0.6, 0.8);
    clip.Note(Chime(0.2), 0.08, NoteHz(93), 1.2, 1);
    clip.Note(Chime(0.06), 0.18, NoteHz(96), 0.4, 0.35);
    clip.Note(Chime(0.06), 0.24, NoteHz(100), 0.4, 0.3);
    clip.Finish(kRewardDb);
    return clip;
}

Clip RedFly() {
    // A whoosh upwards, ticks climbing with it and a ding where it lands.
    Clip clip(0.86);
    Noise noise(5);
    clip.AddHiss({.fromHz = 700, .toHz = 4500, .q = 1.2, .attack = 0.12}, 0, 0.4, 0.5, noise);
    Run(clip, Chime(0.03), 0.1, 0.08, {86, 90, 93}, 0.2, 0.5);
    clip.Note(Chime(0.08), 0.36, NoteHz(98), 0.5, 0.9);
    clip.Finish(kButtonDb);
    return clip;
}

// ---- Short cues.

Clip GameContinue() {
    Clip clip(1.2);
    Run(clip, Pluck(0.15), 0, 0.1, {72, 76, 79}, 0.9, 0.8);
    clip.Note(Chime(0.15), 0.3, NoteHz(84), 0.9, 0.6);
    clip.Finish(kCueDb);
    return clip;
}

Clip GameExtraScore() {
    Clip clip(0.8);
    Run(clip, Chime(0.1), 0, 0.05, {88, 91, 96}, 0.6, 0.8);
    Run(clip, Pluck(0.1), 0, 0.05, {76, 79, 84}, 0.6, 0.4);  // the same an octave down, for body
    clip.Finish(kRewardDb);
    return clip;
}

Clip GameBlockChange() {
    // A quick swish and two plucks that swap places.
    Clip clip(0.5);
    Noise noise(6);
    clip.AddHiss({.fromHz = 1500, .toHz = 3500, .q = 1, .attack = 0.02}, 0, 0.12, 0.3, noise);
    clip.Note(Pluck(0.06), 0, NoteHz(81), 0.4, 0.8);
    clip.Note(Pluck(0.06), 0.07, NoteHz(86), 0.4, 0.9);
    clip.Finish(kButtonDb);
    return clip;
}

Clip BeginBorder() {
    // A soft swell of open fifths under a shimmer.
    Clip clip(0.9);
    Noise noise(7);
    for (int midi : {72, 79, 88}) clip.Note(SoftPad(0.15, 0.4), 0, NoteHz(midi), 0.25, 0.4);
    clip.AddHiss({.fromHz = 4000, .toHz = 7000, .q = 3, .attack = 0.15}, 0, 0.6, 0.1, noise);
    clip.Note(Chime(0.12), 0.2, NoteHz(91), 0.6, 0.4);
    clip.Finish(kButtonDb);
    return clip;
}

Clip NewGame() {
    Clip clip(1.5);
    Run(clip, Pluck(0.2), 0, 0.09, {72, 76, 79, 84}, 1.1, 0.8);
    for (int midi : {60, 64, 67}) clip.Note(SoftPad(0.08, 0.5), 0.27, NoteHz(midi), 0.5, 0.3);
    clip.Note(Chime(0.15), 0.36, NoteHz(96), 0.9, 0.4);
    clip.Finish(kRewardDb);
    return clip;
}

// ---- Music. A loop is a whole number of bars, so the beat carries straight on over the join. The
// last bar's pad fades out just as the first bar's fades in and everything else has rung out, so
// the join is a soft dip through silence, never a click.

struct Bar {
    std::array<int, 3> chord;
    int bass;
};

// A melody note, timed in beats from the start of its phrase.
struct Line {
    double beat;
    int midi;
    double beats;
};

// Pad and bass under every bar; the last bar's pad lets go early enough to be silent at the end.
void Accompany(Clip& clip, const std::vector<Bar>& bars, double beat, const Voice& pad, double padGain,
               double bassGain, bool bassTwice) {
    const double bar = 4 * beat;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = bar * static_cast<double>(b);
        const bool last = b + 1 == bars.size();
        for (int midi : bars[b].chord)
            clip.Note(pad, at, NoteHz(midi), last ? bar - pad.release - 0.05 : bar, padGain);
        clip.Note(Bass(), at, NoteHz(bars[b].bass), (last ? 1 : 1.5) * beat, bassGain);
        if (bassTwice && !last)
            clip.Note(Bass(), at + 2 * beat, NoteHz(bars[b].bass), 1.5 * beat, bassGain * 0.8);
    }
}

// Broken chords, `perBar` notes a bar, rolling up to the root an octave higher (and back, at 8).
void Arpeggiate(Clip& clip, const Bar& bar, double at, double beat, int perBar, int count, double gain) {
    const std::array<int, 8> order = {0, 1, 2, 3, 2, 1, 2, 1};
    const double step = 4 * beat / perBar;
    for (int i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(order[static_cast<std::size_t>(i % 8)]);
        const int midi = (k == 3 ? bar.chord[0] + 12 : bar.chord[k]) + 12;
        clip.Note(Pluck(0.35), at + step * i, NoteHz(midi), step, i == 0 ? gain * 1.2 : gain);
    }
}

void Sing(Clip& clip, const std::vector<Line>& lines, double at, double beat, const Voice& voice, double gain,
          int transpose = 0) {
    for (const Line& l : lines)
        clip.Note(voice, at + l.beat * beat, NoteHz(l.midi + transpose), l.beats * beat * 0.9, gain);
}

Clip BgmGaming() {
    // C major at 98 bpm, 32 bars: an intro of broken chords, the tune, a bridge on A minor and a
    // last verse that ends on G, so the loop falls back home to C.
    constexpr double kBeat = 60.0 / 98;
    constexpr double kBar = 4 * kBeat;
    const Bar C{{60, 64, 67}, 48}, Am{{60, 64, 69}, 45}, F{{60, 65, 69}, 41}, G{{59, 62, 67}, 43};
    const Bar Em{{59, 64, 67}, 40}, Dm{{62, 65, 69}, 38};
    const std::vector<Bar> bars = {C,  Am, F, G, C,  Em, F,  G, C, Am, F,  G,  C,  Em, F, G,
                                   Am, F,  C, G, Am, F,  Dm, G, F, G,  Em, Am, Dm, G,  C, G};
    const std::vector<Line> tune = {{0, 76, 1},  {1, 79, 1},  {2, 84, 2},  {4, 83, 1},  {5, 81, 1},
                                    {6, 76, 2},  {8, 77, 1},  {9, 81, 1},  {10, 84, 1}, {11, 81, 1},
                                    {12, 79, 3}, {15, 74, 1}, {16, 76, 1}, {17, 79, 1}, {18, 84, 1},
                                    {19, 86, 1}, {20, 88, 2}, {22, 83, 2}, {24, 81, 1}, {25, 79, 1},
                                    {26, 77, 1}, {27, 81, 1}, {28, 79, 4}};
    const std::vector<Line> bridge = {{0, 81, 2},  {2, 84, 1},  {3, 83, 1},  {4, 81, 2},  {6, 77, 2},
                                      {8, 79, 1},  {9, 76, 1},  {10, 79, 1}, {11, 84, 1}, {12, 83, 3},
                                      {15, 79, 1}, {16, 84, 1}, {17, 83, 1}, {18, 81, 1}, {19, 76, 1},
                                      {20, 77, 2}, {22, 81, 2}, {24, 86, 1}, {25, 84, 1}, {26, 81, 1},
                                      {27, 77, 1}, {28, 79, 4}};
    const std::vector<Line> ending = {{0, 81, 1},  {1, 84, 1},  {2, 81, 2},  {4, 83, 1},  {5, 86, 1},
                                      {6, 83, 2},  {8, 79, 1},  {9, 83, 1},  {10, 88, 2}, {12, 84, 2},
                                      {14, 81, 2}, {16, 77, 1}, {17, 81, 1}, {18, 86, 2}, {20, 86, 1},
                                      {21, 84, 1}, {22, 83, 2}, {24, 84, 3}, {28, 79, 2}};

    Clip clip(32 * kBar);
    Noise noise(98);
    Accompany(clip, bars, kBeat, Pad(), 0.16, 0.3, true);
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = kBar * static_cast<double>(b);
        const bool last = b + 1 == bars.size();
        const bool tuneSection = b >= 8 && b < 16;
        if (!tuneSection) Arpeggiate(clip, bars[b], at, kBeat, 8, last ? 4 : 8, b < 8 ? 0.12 : 0.08);
        if ((tuneSection || b >= 24) && !last)  // a soft shaker on the off-beats under the tune
            for (int k = 0; k < 4; ++k)
                clip.AddHiss({.fromHz = 7000, .toHz = 7000, .q = 1.5, .attack = 0.001, .decay = 0.015},
                             at + (k + 0.5) * kBeat, 0.06, 0.05, noise);
    }
    Sing(clip, tune, 8 * kBar, kBeat, Pluck(0.5), 0.3);
    Sing(clip, bridge, 16 * kBar, kBeat, Chime(0.5), 0.25);
    Sing(clip, ending, 24 * kBar, kBeat, Pluck(0.5), 0.3);
    Sing(clip, ending, 24 * kBar, kBeat, Chime(0.4), 0.08, 12);
    clip.Finish(kGameMusicDb, 0.0015, 0.05);
    return clip;
}

Clip Bgm() {
    // The menu: F major at 64 bpm, 8 bars (30 s), slow pads, one bass note a bar and a sparse
    // chime tune; it ends on C and loops back to F.
    constexpr double kBeat = 60.0 / 64;
    constexpr double kBar = 4 * kBeat;
    const Bar F{{60, 65, 69}, 41}, Dm{{62, 65, 69}, 38}, Bb{{62, 65, 70}, 46}, C{{60, 64, 67}, 48};
    const Bar Am{{60, 64, 69}, 45};
    const std::vector<Bar> bars = {F, Dm, Bb, C, F, Am, Bb, C};
    const std::vector<Line> tune = {{0, 81, 2},  {2, 84, 2},  {4, 86, 3},  {7, 84, 1},  {8, 82, 2},
                                    {10, 77, 2}, {12, 79, 4}, {16, 81, 2}, {18, 77, 1}, {19, 81, 1},
                                    {20, 84, 2}, {22, 88, 2}, {24, 86, 2}, {26, 82, 2}, {28, 79, 2}};
    Clip clip(8 * kBar);
    Accompany(clip, bars, kBeat, SoftPad(0.8, 0.9), 0.18, 0.3, false);
    for (std::size_t b = 0; b < bars.size(); ++b)
        Arpeggiate(clip, bars[b], kBar * static_cast<double>(b), kBeat, 4, b + 1 == bars.size() ? 2 : 4, 0.1);
    Sing(clip, tune, 0, kBeat, Chime(0.8), 0.22);
    clip.Finish(kMenuMusicDb, 0.0015, 0.05);
    return clip;
}

// Each listed sound with the function that makes it, in the list's order (checked below, so a
// sound added to assets/sound_keys.def does not build until it is made here).
constexpr Sound kSounds[] = {
    {"btn", Btn},
    {"btn_negative", BtnNegative},
    {"btn_start", BtnStart},
    {"BGM_win", BgmWin},
    {"BGM", Bgm},
    {"BGM_gaming", BgmGaming},
    {"game_over", GameOver},
    {"game_continue", GameContinue},
    {"common_getItem", CommonGetItem},
    {"game_puzzlesCatch", PuzzlesCatch},
    {"game_puzzlesPut", PuzzlesPut},
    {"game_eliminate1", Eliminate1},
    {"game_eliminate2", Eliminate2},
    {"game_eliminate3", Eliminate3},
    {"game_extraScore", GameExtraScore},
    {"game_blockChange", GameBlockChange},
    {"beginBorder", BeginBorder},
    {"game_eliminateSingle", EliminateSingle},
    {"lotsEliminate1", LotsEliminate1},
    {"lotsEliminate2", LotsEliminate2},
    {"lotsEliminate3", LotsEliminate3},
    {"refreshTopScore", RefreshTopScore},
    {"redFly", RedFly},
    {"getRed", GetRed},
    {"score_add", ScoreAdd},
    {"new_game", NewGame},
};

constexpr std::string_view kListed[] = {
#define SOUND_KEY(key, value) #key,
#include "assets/sound_keys.def"
#undef SOUND_KEY
};

consteval bool MakesTheListedSounds() {
    if (std::size(kSounds) != std::size(kListed)) return false;
    for (size_t i = 0; i < std::size(kSounds); ++i)
        if (std::string_view(kSounds[i].key) != kListed[i]) return false;
    return true;
}
static_assert(MakesTheListedSounds(), "the catalogue makes exactly the sounds of assets/sound_keys.def, in order");

}  // namespace

const std::vector<Sound>& Catalog() {
    static const std::vector<Sound> sounds(std::begin(kSounds), std::end(kSounds));
    return sounds;
}

}  // namespace synth
