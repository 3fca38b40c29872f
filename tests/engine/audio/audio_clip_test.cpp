#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/clip_prefetch.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace engine {
namespace {

using AudioClipTest = AudioTest;

TEST_F(AudioClipTest, OneFileGivesOneSharedClipWhileItIsHeld) {
    const std::string path = WriteFile("pop.wav", ToneWav(0.2));
    std::shared_ptr<AudioClip> first = AudioClip::LoadFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "pop");
    EXPECT_NE(first->Chunk(), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(PathOf("sub/../pop.wav")), first);

    // The cache must not keep a clip alive on its own, nor hand out a dead one.
    std::weak_ptr<AudioClip> weak = first;
    first.reset();
    EXPECT_TRUE(weak.expired());
    std::shared_ptr<AudioClip> again = AudioClip::LoadFile(path);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Chunk(), nullptr);
}

TEST_F(AudioClipTest, MissingOrBrokenFilesGiveNoneAndNameTheFile) {
    std::string unknownFormat = ToneWav(0.1);
    unknownFormat[20] = 0x34;  // the format tag: no such encoding
    unknownFormat[21] = 0x12;
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file at all
        size_t size;
    };
    const std::vector<Case> cases = {
        {"missing.wav", nullptr, 0},
        {"empty.wav", "", 0},
        {"text.wav", "not a sound at all\n", 19},
        {"header_only.wav", "RIFF\x24\0\0\0WAVE", 12},
        {"unknown_format.wav", unknownFormat.data(), unknownFormat.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const std::string path = c.bytes ? WriteFile(c.name, std::string(c.bytes, c.size)) : PathOf(c.name);
        EXPECT_EQ(AudioClip::LoadFile(path), nullptr);
        EXPECT_TRUE(log.Contains(c.name));
    }
    log.Clear();
    EXPECT_EQ(AudioClip::Load("sounds/not_there.wav"), nullptr);
    EXPECT_TRUE(log.Contains("sounds/not_there.wav"));
}

// The mono samples of a WAV written by ToneWav (its data follows a 44-byte header).
std::vector<int16_t> SamplesOf(const std::string& wav) {
    std::vector<int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    return samples;
}

// ToneWav with a chunk the decoder must step over put in before the samples.
std::string WithChunkBeforeData(std::string wav, const std::string& chunk) {
    wav.insert(36, chunk);
    return wav;
}

// The open mixer's rate and channels; false when it is not open.
bool MixerSpec(int& rate, int& channels) {
    Uint16 format = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

TEST_F(AudioClipTest, MonoClipsAtTheMixersRateLoadSampleForSample) {
    Audio().WaitForDevice();
    int rate = 0, channels = 0;
    ASSERT_TRUE(MixerSpec(rate, channels));
    ASSERT_EQ(channels, 1) << "every sound of ours is mono, and so is the mixer";
    const std::string tone = ToneWav(0.05, rate);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"plain.wav", tone},
        {"odd_chunk.wav", WithChunkBeforeData(tone, std::string("LIST\x03\0\0\0abc\0", 12))},
        {"long_fmt.wav", [&] {
             std::string wav = tone;
             wav[16] = 18;  // a format chunk of 18 bytes, its extra two bytes zero
             wav.insert(36, std::string(2, '\0'));
             return wav;
         }()},
    };
    const std::vector<int16_t> mono = SamplesOf(tone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::LoadFile(WriteFile(c.name, c.bytes));
        ASSERT_NE(clip, nullptr);
        const Mix_Chunk* chunk = clip->Chunk();
        ASSERT_NE(chunk, nullptr);
        ASSERT_EQ(chunk->alen, mono.size() * 2);
        EXPECT_EQ(std::memcmp(chunk->abuf, mono.data(), chunk->alen), 0);
    }
}

TEST_F(AudioClipTest, ShortClipsAreReadAheadSoTheirFirstPlayReadsNoFile) {
    Audio().WaitForDevice();
    int rate = 0, channels = 0;
    ASSERT_TRUE(MixerSpec(rate, channels));
    const std::string tone = ToneWav(0.05, rate);
    const std::string path = WriteFile("ahead.wav", tone);
    auto clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    while (ClipPrefetch::Busy()) std::this_thread::yield();
    std::filesystem::remove(path);
    const Mix_Chunk* chunk = clip->Chunk();
    ASSERT_NE(chunk, nullptr) << "decoded from what was read ahead, the file being gone";
    const std::vector<int16_t> mono = SamplesOf(tone);
    ASSERT_EQ(chunk->alen, mono.size() * 2);
    EXPECT_EQ(std::memcmp(chunk->abuf, mono.data(), chunk->alen), 0);

    // A clip let go before it ever played frees what was read for it.
    auto unplayed = AudioClip::LoadFile(WriteFile("unplayed.wav", tone));
    ASSERT_NE(unplayed, nullptr);
    const std::string unplayedPath = unplayed->Path();
    while (ClipPrefetch::Busy()) std::this_thread::yield();
    unplayed.reset();
    EXPECT_FALSE(ClipPrefetch::Take(unplayedPath));
}

TEST_F(AudioClipTest, OtherWavsDecodeAsTheMixersLoaderDecodesThem) {
    Audio().WaitForDevice();
    std::string cut = ToneWav(0.05, 44100);
    cut.resize(cut.size() - 100);  // the data chunk runs past the end of the file
    std::string stereo = ToneWav(0.05, 44100);
    stereo[22] = 2;  // two channels, each frame four bytes
    stereo[32] = 4;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {{"other_rate.wav", ToneWav(0.05, 22050)}, {"stereo.wav", stereo}, {"cut.wav", cut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name, c.bytes);
        auto clip = AudioClip::LoadFile(path);
        ASSERT_NE(clip, nullptr);
        Mix_Chunk* expected = Mix_LoadWAV(path.c_str());
        const Mix_Chunk* chunk = clip->Chunk();
        ASSERT_EQ(chunk != nullptr, expected != nullptr);
        if (!expected) continue;
        ASSERT_EQ(chunk->alen, expected->alen);
        EXPECT_EQ(std::memcmp(chunk->abuf, expected->abuf, expected->alen), 0);
        Mix_FreeChunk(expected);
    }
}

}  // namespace
}  // namespace engine
