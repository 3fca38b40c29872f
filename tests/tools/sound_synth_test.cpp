// The sounds as the build makes them: the real tool runs into a temporary folder and the files
// are read back byte by byte, the way the game and SDL_mixer will read them.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// The game's one list of sounds.
const std::vector<std::string> kKeys = {
#define SOUND_KEY(key, value) #key,
#include "assets/sound_keys.def"
#undef SOUND_KEY
};
// The level test counts a key in this set as music and every other key as an effect.
const std::set<std::string> kLoops = {"BGM", "BGM_gaming"};
// The magnitude of the lowest 16-bit sample, so fractions run from -1 up to 32767/32768, just
// under 1.
constexpr double kFullScale = 32768;
// 10^(-3/20) is 0.70795, rounded up here so that a peak at exactly -3 dB still passes.
constexpr double kMinus3dB = 0.708;

// A file that cannot be opened gives an empty string rather than an error; ParseWav then turns
// that down as too short.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads `size` bytes, at most 4, as a little-endian number, last byte first: 44 AC 00 00 gives
// 0xAC44, or 44100. The caller makes sure the bytes are there. The cast to uint8_t matters where
// char is signed: a byte such as AC would otherwise widen to a negative value and set all the
// higher bits.
uint32_t Le(const std::string& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

struct Wav {
    int channels = 0;
    std::vector<double> mono;  // first channel, as a fraction of full scale
    double peak = 0;           // over every channel
    // Right for stereo too, since mono gets one sample per frame. The rate can be fixed because
    // ParseWav accepts no other.
    double Seconds() const { return static_cast<double>(mono.size()) / 44100; }
};

// A 44.1 kHz 16-bit PCM WAV with consistent sizes, walking its chunks; nullopt otherwise.
std::optional<Wav> ParseWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    // The RIFF size leaves out the first 8 bytes: a file of 88244 bytes must say 88236. A
    // truncated file and one with bytes left over both fail here.
    if (Le(b, 4, 4) != b.size() - 8) return std::nullopt;
    Wav wav;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // Refusing a chunk that claims more than the file holds keeps every later read of its body
        // in range.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16) return std::nullopt;
            wav.channels = static_cast<int>(Le(b, body + 2, 2));
            const uint32_t rate = Le(b, body + 4, 4), byteRate = Le(b, body + 8, 4);
            const uint32_t align = Le(b, body + 12, 2), bits = Le(b, body + 14, 2);
            // Format tag 1 is plain PCM. The derived fields must agree with the others: stereo
            // needs an align of 4 and a byte rate of 176400, mono 2 and 88200.
            if (Le(b, body, 2) != 1 || (wav.channels != 1 && wav.channels != 2) || rate != 44100 ||
                bits != 16 || align != 2u * static_cast<uint32_t>(wav.channels) || byteRate != rate * align)
                return std::nullopt;
            format = true;
        } else if (id == "data") {
            // The format has to come first, as the channel count is needed to split the data;
            // testing it first also keeps the remainder from dividing by zero channels. Data
            // ending in the middle of a frame is refused.
            if (!format || size % (2u * static_cast<size_t>(wav.channels)) != 0) return std::nullopt;
            // i counts interleaved samples, not frames. In stereo, samples 0, 2, 4 and so on go to
            // mono, while both channels count towards the peak.
            for (size_t i = 0; i < size / 2; ++i) {
                // The narrowing to int16_t brings back the sign: 0x8000 becomes -32768, which is
                // -1.0.
                const double s = static_cast<int16_t>(Le(b, body + 2 * i, 2)) / kFullScale;
                wav.peak = std::max(wav.peak, std::abs(s));
                if (i % static_cast<size_t>(wav.channels) == 0) wav.mono.push_back(s);
            }
            return wav;
        }
        // Chunks start at even offsets, and the pad byte is not part of the stated size: a chunk
        // of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Runs the tool; its exit code, with everything it printed in `output`.
int RunTool(const std::string& args, std::string& output) {
    // The log has a folder of its own, away from the tool's output folder, so it never shows up
    // among the generated clips. It is deleted on return, after its text has been copied to
    // `output`.
    testsupport::TempFolder scratch("synth-out");
    const std::string log = scratch.PathOf("log.txt");
    const int status =
        std::system((std::string("'") + SOUND_SYNTH + "' " + args + " >'" + log + "' 2>&1").c_str());
    output = ReadBytes(log);
    // A shell that could not be started or did not exit normally gives -1, which no caller can
    // mistake for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A rough pitch: zero crossings per second / 2, over the span where the clip is above a tenth of its peak.
double Brightness(const Wav& w, double fromSeconds = 0, double toSeconds = 1e9) {
    // The default end of 1e9 seconds is 4.41e13 samples, which fits a 64-bit size_t and is then
    // cut to the clip's length.
    const size_t from = static_cast<size_t>(fromSeconds * 44100);
    const size_t to = std::min(w.mono.size(), static_cast<size_t>(toSeconds * 44100));
    // Starting the two bounds crossed over means that a span with no sample loud enough leaves
    // last at or below first, and the result is 0.
    size_t first = to, last = from;
    for (size_t i = from; i < to; ++i)
        if (std::abs(w.mono[i]) >= 0.1 * w.peak) {
            first = std::min(first, i);
            last = i;
        }
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i) crossings += (w.mono[i - 1] < 0) != (w.mono[i] < 0);
    // A tone crosses zero twice per cycle: 880 crossings in one second make 440 Hz.
    return last > first ? crossings / 2.0 / (static_cast<double>(last - first) / 44100) : 0;
}

// The tool runs once for the whole suite, and the tests share its status, its printed text and the
// parsed clips. SetUp checks these again before each test, so a failed run or a malformed clip
// stops the test before Clip dereferences an empty optional.
class SoundSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new testsupport::TempFolder("synth");
        // Neither folder is created here, so the tool has to make the missing parents itself. The
        // engine test later uses "generated" as an asset root with "sounds" below it.
        s_dir = s_folder->Path() / "generated" / "sounds";
        s_status = RunTool("'" + s_dir.string() + "'", s_output);
        s_wavs = new std::map<std::string, std::optional<Wav>>;
        // Every key gets an entry, even when its file is missing: the empty read parses to
        // nullopt, and SetUp reports it by name.
        for (const std::string& key : kKeys) (*s_wavs)[key] = ParseWav(ReadBytes(s_dir / (key + ".wav")));
    }
    static void TearDownTestSuite() {
        delete s_wavs;
        delete s_folder;
    }
    void SetUp() override {
        ASSERT_EQ(s_status, 0) << s_output;
        for (const auto& [key, wav] : *s_wavs)
            ASSERT_TRUE(wav) << key << ".wav is not a 44.1 kHz 16-bit PCM WAV";
    }
    static const Wav& Clip(const std::string& key) { return *s_wavs->at(key); }

    static inline testsupport::TempFolder* s_folder = nullptr;
    static inline fs::path s_dir;
    static inline int s_status = -1;
    static inline std::string s_output;
    static inline std::map<std::string, std::optional<Wav>>* s_wavs = nullptr;
};

TEST_F(SoundSynthTest, MakesExactlyTheGameClipsSilentlyAndTheSameBytesEveryRun) {
    EXPECT_EQ(s_output, "") << "a build step prints nothing when it works";
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(s_dir)) made.insert(entry.path().filename().string());
    std::set<std::string> wanted;
    for (const std::string& key : kKeys) wanted.insert(key + ".wav");
    // Comparing whole sets catches a stray or leftover file as well as a missing clip.
    EXPECT_EQ(made, wanted);

    // The second run writes to a different folder, so the bytes may depend on neither the run nor
    // the path.
    testsupport::TempFolder again("synth-again");
    std::string output;
    ASSERT_EQ(RunTool("'" + again.PathOf("sounds") + "'", output), 0) << output;
    for (const std::string& key : kKeys) {
        SCOPED_TRACE(key);
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
        EXPECT_TRUE(ReadBytes(s_dir / (key + ".wav")) == ReadBytes(again.Path() / "sounds" / (key + ".wav")));
    }
}

TEST_F(SoundSynthTest, RefusesBadInvocationsWithAMessage) {
    testsupport::TempFolder scratch("synth-bad");
    std::ofstream(scratch.PathOf("a-file")) << "not a folder";
    // No argument, one too many, and an output path already taken by a regular file. The paths
    // carry their own quotes because RunTool hands the arguments to a shell as they are.
    for (const std::string& args :
         std::vector<std::string>{"", "one two", "'" + scratch.PathOf("a-file") + "'"}) {
        SCOPED_TRACE(args);
        std::string output;
        EXPECT_NE(RunTool(args, output), 0);
        EXPECT_NE(output, "");
    }
}

TEST_F(SoundSynthTest, EveryClipHasASensibleLengthAndStartsAndEndsAtSilence) {
    for (const std::string& key : kKeys) {
        SCOPED_TRACE(key);
        const Wav& w = Clip(key);
        const double s = w.Seconds();
        if (key == "BGM_gaming")
            EXPECT_GE(s, 60);
        else if (key == "BGM")
            EXPECT_TRUE(s >= 25 && s <= 40) << s;
        else if (key == "BGM_win")
            EXPECT_TRUE(s > Clip("refreshTopScore").Seconds() && s < 6) << s;
        else
            EXPECT_TRUE(s >= 0.05 && s < 3) << s;

        EXPECT_LE(w.peak, kMinus3dB);
        // A thousandth of full scale is about 32 steps of a 16-bit sample.
        EXPECT_LE(std::abs(w.mono.front()), 0.001);
        EXPECT_LE(std::abs(w.mono.back()), 0.001);
        // A ramp, not a step: nothing loud in the first quarter millisecond...
        for (size_t i = 0; i < 11; ++i) ASSERT_LE(std::abs(w.mono[i]), 0.1 * w.peak) << "sample " << i;
        // ...and the tail has died away on its own rather than being cut off by the fade.
        for (size_t i = w.mono.size() - 441; i < w.mono.size(); ++i)
            ASSERT_LE(std::abs(w.mono[i]), 0.05 * w.peak) << "sample " << i;
    }
}

TEST_F(SoundSynthTest, LevelsTopOutAtMinus3dBAndTheMusicSitsUnderEveryEffect) {
    // The two maxima start at 0 and the minimum at 1, which no peak can exceed, so the first clip
    // of each kind replaces them.
    double loudest = 0, loudestMusic = 0, quietestEffect = 1;
    for (const std::string& key : kKeys) {
        const double peak = Clip(key).peak;
        loudest = std::max(loudest, peak);
        if (kLoops.contains(key))
            loudestMusic = std::max(loudestMusic, peak);
        else
            quietestEffect = std::min(quietestEffect, peak);
    }
    // Together with the upper limit checked for each clip, this puts the loudest one between 0.70
    // and 0.708, so a set that is too quiet overall fails as well.
    EXPECT_GE(loudest, 0.70);
    EXPECT_LT(loudestMusic, quietestEffect);
    EXPECT_LE(loudestMusic, 0.5) << "about -6 dBFS or lower";
}

TEST_F(SoundSynthTest, LengthsAndPitchesFollowWhatTheSoundsMean) {
    struct Order {
        const char* less;
        const char* more;
        bool byPitch;  // less is lower in pitch; else shorter
    };
    const std::vector<Order> orders = {
        {"game_eliminateSingle", "game_eliminate1", false},
        {"game_eliminate1", "game_eliminate2", false},
        {"game_eliminate2", "game_eliminate3", false},
        {"lotsEliminate1", "lotsEliminate2", false},
        {"lotsEliminate2", "lotsEliminate3", false},
        {"btn_negative", "btn", true},
        {"btn", "btn_start", true},
        {"game_puzzlesPut", "game_puzzlesCatch", true},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.less) + " < " + o.more);
        if (o.byPitch)
            EXPECT_LT(Brightness(Clip(o.less)), Brightness(Clip(o.more)));
        else
            EXPECT_LT(Clip(o.less).Seconds(), Clip(o.more).Seconds());
    }
    const Wav& over = Clip("game_over");
    // The first quarter second is compared with everything from 0.9 s on. If the end measures 200
    // Hz, the start must be above 240 Hz.
    EXPECT_GT(Brightness(over, 0, 0.25), 1.2 * Brightness(over, 0.9, over.Seconds())) << "game over falls";
}

TEST_F(SoundSynthTest, EveryClipIsListedInTheResourceRegistryUnderItsKey) {
    const std::optional<engine::Json> registry =
        engine::ParseJson(ReadBytes(fs::path(BLOCKPUZZLE_SOURCE_ASSETS) / "config" / "ResManager.json"));
    ASSERT_TRUE(registry);
    std::map<std::string, std::string> listed;
    for (const engine::Json& entry : (*registry)["resDic"]["AudioClip"])
        if (entry.is_object()) listed[entry.value("name", "")] = entry.value("path", "");
    for (const std::string& key : kKeys) {
        SCOPED_TRACE(key);
        // A key absent from the registry reads as an empty path here and fails the comparison.
        EXPECT_EQ(listed[key], "sounds/" + key + ".wav");
    }
}

// The registry and the sound map name exactly the listed sounds: a sound missing from one of them
// is silent in the game, one too many names a clip nobody makes.
TEST(SoundListTest, TheRegistryAndTheSoundMapNameExactlyTheListedSounds) {
    const std::set<std::string> listed(kKeys.begin(), kKeys.end());
    // The set merges repeated keys, so a duplicate makes it smaller than the list. The number has
    // to change whenever a sound is added or removed.
    ASSERT_EQ(listed.size(), 26u) << "no key twice";
    const auto read = [](const char* name) {
        std::optional<engine::Json> json = engine::ParseJson(ReadBytes(fs::path(BLOCKPUZZLE_SOURCE_ASSETS) / "config" / name));
        return json ? *json : engine::Json();
    };
    struct Case {
        const char* file;
        // Only a reference, so registry and soundMap must stay alive for as long as the cases are
        // used.
        const engine::Json& entries;
        const char* member;
    };
    const engine::Json registry = read("ResManager.json"), soundMap = read("SoundDataService.json");
    const Case cases[] = {{"ResManager.json AudioClip", registry["resDic"]["AudioClip"], "name"},
                          {"SoundDataService.json sounds", soundMap["sounds"], "key"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(c.entries.is_array());
        // A multiset keeps repeats, so a sound named twice fails where a plain set would hide it.
        // An entry that is not an object counts as an empty name and fails too.
        std::multiset<std::string> named;
        for (const engine::Json& entry : c.entries) named.insert(entry.is_object() ? entry.value(c.member, "") : "");
        EXPECT_EQ(named, std::multiset<std::string>(listed.begin(), listed.end()));
    }
    // This goes one way only: several entries may share a clip, but each must name a listed one.
    for (const engine::Json& entry : soundMap["sounds"]) {
        const std::string clip = entry.is_object() ? entry.value("clip", "") : "";
        EXPECT_TRUE(listed.count(clip)) << "the sound map plays a clip nobody makes: " << clip;
    }
}

TEST_F(SoundSynthTest, TheEngineFindsAndLoadsGeneratedClipsAndPrefersTheAssetsFolder) {
    // SDL's dummy driver gives the engine an audio device on machines without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempFolder assets("synth-assets");
    fs::create_directories(assets.Path() / "config");
    fs::create_directories(assets.Path() / "sounds");
    // btn.wav now exists under both roots, so the path returned for it shows which one wins.
    // getRed.wav exists only among the generated clips.
    fs::copy_file(s_dir / "btn_start.wav", assets.Path() / "sounds" / "btn.wav");
    setenv("ENGINE_ASSETS", assets.Path().c_str(), 1);
    setenv("ENGINE_GENERATED_ASSETS", s_dir.parent_path().c_str(), 1);
    engine::Resources::Init("");

    EXPECT_EQ(engine::Resources::PathOf("sounds/btn.wav"), (assets.Path() / "sounds" / "btn.wav").string());
    EXPECT_EQ(engine::Resources::PathOf("sounds/getRed.wav"), (s_dir / "getRed.wav").string());
    // A file found under neither root resolves to its place in the assets folder.
    EXPECT_EQ(engine::Resources::PathOf("sounds/nothing.wav"),
              (assets.Path() / "sounds" / "nothing.wav").string());
    {
        engine::LogCapture log;
        engine::Engine engine;
        ASSERT_TRUE(engine.Service<engine::AudioSystem>().HasDevice());
        // Declared after the engine, so this reference to the clip is released before the engine
        // is torn down.
        std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load("sounds/getRed.wav");
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->Chunk(), nullptr);
        EXPECT_EQ(clip->Name(), "getRed");
    }
    unsetenv("ENGINE_ASSETS");
    unsetenv("ENGINE_GENERATED_ASSETS");
    // Runs once the variables are gone, so that Resources does not go on pointing at a temporary
    // folder that is deleted when this test returns.
    engine::Resources::Init("");
}

}  // namespace
