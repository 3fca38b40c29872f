/*
 * Checks what the audio system keeps on behalf of its sources: the log of starts and the hold on
 * the sound device. Entries carry the frame and game time of the start, so the tests step frames
 * between plays to get known stamps. Only one engine at a time can hold the device; the closing
 * test therefore nests engines, then asks SDL whether the device was given back and lets the
 * fixture's engine take it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/audio/audio_test_fixture.h"

namespace engine {
namespace {

using AudioSystemTest = AudioTest;

// Counts lines, not occurrences: the comparison adds 1 for a line holding the fragment, however
// often it appears there.
size_t LinesWith(const LogCapture& log, const std::string& fragment) {
    size_t n = 0;
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

TEST_F(AudioSystemTest, PlaybackLogRecordsEveryStartInOrder) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    AudioSource* board = AddSource("board", music, true);
    AudioSource* piece = AddSource("piece");
    Frames(3);
    board->Play();
    Frames(2);
    piece->SetMute(true);
    piece->PlayOneShot(pop);
    piece->PlayOneShot(pop);
    Frames(1);
    // An entry keeps the loop setting as it stood at the start, so the first one still says true
    // after this change while the restart logs false.
    board->loop = false;
    board->Play();

    struct Want {
        const char* clip;
        const char* source;
        uint64_t frame;
        bool oneShot, loop, muted;
    };
    const std::vector<Want> wants = {
        {"music", "board", 3, false, true, false},
        {"pop", "piece", 5, true, false, true},
        {"pop", "piece", 5, true, false, true},
        {"music", "board", 6, false, false, false},
    };
    const std::vector<PlaybackEntry> entries = Audio().PlaybackLog();
    ASSERT_EQ(entries.size(), wants.size());
    for (size_t i = 0; i < wants.size(); ++i) {
        SCOPED_TRACE(i);
        const PlaybackEntry& e = entries[i];
        EXPECT_EQ(e.clip, wants[i].clip);
        EXPECT_EQ(e.source, wants[i].source);
        EXPECT_EQ(e.frame, wants[i].frame);
        EXPECT_NEAR(e.gameTime, wants[i].frame * DT, 1e-9);
        EXPECT_EQ(e.oneShot, wants[i].oneShot);
        EXPECT_EQ(e.loop, wants[i].loop);
        EXPECT_EQ(e.muted, wants[i].muted);
    }
}

TEST_F(AudioSystemTest, PlaybackLogKeepsTheLatestStarts) {
    AudioSource* board = AddSource("board", Tone("music", 1), true);
    // One start a frame, beginning at frame 0, makes 44 more than the log holds, so frames 0 to 43
    // drop out and the oldest one kept is 44.
    const uint64_t total = AudioSystem::LOG_CAPACITY + 44;
    for (uint64_t i = 0; i < total; ++i) {
        board->Play();
        Frames(1);
    }
    std::vector<PlaybackEntry> entries = Audio().PlaybackLog();
    ASSERT_EQ(entries.size(), AudioSystem::LOG_CAPACITY);
    EXPECT_EQ(entries.front().frame, 44u);
    EXPECT_EQ(entries.back().frame, total - 1);
    // Neighbours must be exactly one frame apart; a gap or a swap would mean that dropping old
    // entries disturbed the rest.
    for (size_t i = 1; i < entries.size(); ++i) ASSERT_EQ(entries[i].frame, entries[i - 1].frame + 1) << i;

    Audio().ClearPlaybackLog();
    EXPECT_TRUE(Audio().PlaybackLog().empty());
    board->Play();
    ASSERT_EQ(Audio().PlaybackLog().size(), 1u);
    EXPECT_EQ(Audio().PlaybackLog()[0].frame, total);
}

TEST_F(AudioSystemTest, WithoutADeviceEveryPlayIsSilentButStillLogged) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "an earlier system left SDL audio running";
    // Replaces the dummy driver chosen in SetUp while SDL audio is not yet running, as the
    // assertion above made sure. The next test's SetUp forces the dummy driver again.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(Audio().HasDevice());
    EXPECT_EQ(LinesWith(log, "no sound device"), 1u);

    // Files are still checked, so a broken one fails here as it would with sound.
    auto music = Tone("music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Chunk(), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(WriteFile("bad.wav", "RIFF\x24\0\0\0WAVE")), nullptr);
    EXPECT_TRUE(log.Contains("bad.wav"));

    AudioSource* board = AddSource("board", music, true);
    board->Play();
    board->SetMute(true);
    board->PlayOneShot(music);
    board->SetVolume(0.3f);
    board->Pause();
    board->UnPause();
    Frames(3);
    board->PlayOneShot(music);
    board->Stop();
    EXPECT_FALSE(board->IsPlaying());
    EXPECT_EQ(Audio().BusyChannels(), 0);

    const std::vector<PlaybackEntry> entries = Audio().PlaybackLog();
    // Play and the two one-shots; unpausing and changes of mute or volume are not starts.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].loop);
    EXPECT_FALSE(entries[0].oneShot);
    EXPECT_TRUE(entries[1].oneShot);
    EXPECT_TRUE(entries[1].muted);
    EXPECT_EQ(entries[2].frame, 3u);
    EXPECT_EQ(entries[2].source, "board");
    EXPECT_EQ(LinesWith(log, "no sound device"), 1u);
    EXPECT_EQ(log.Lines().size(), 2u) << "only the device and the bad file are worth a line";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioSystemTest, ClosingFreesEverythingSoTheNextEngineGetsTheMixer) {
    std::shared_ptr<AudioClip> kept;
    {
        Engine first;
        kept = Tone("music", 1);
        ASSERT_TRUE(AudioSystem::Current()->HasDevice());
        AudioSource* board = AddSource("board", kept, true);
        board->Play();
        board->PlayOneShot(Tone("pop"));
        {
            // The mixer is one per process: a second engine meanwhile must not take it over.
            Engine second;
            EXPECT_FALSE(AudioSystem::Current()->HasDevice());
            EXPECT_TRUE(log.Contains("held by another engine"));
        }
        // The second engine has closed without owning the device, so its end must not shut the
        // mixer under the first.
        EXPECT_TRUE(board->IsPlaying());
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the device is open, so 0 means fully closed.
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A clip kept past its engine lost its sound while the mixer could still free it.
    EXPECT_EQ(kept->Chunk(), nullptr);
    EXPECT_FALSE(kept->Usable());

    ASSERT_TRUE(Audio().HasDevice());
    AudioSource* piece = AddSource("piece", kept);
    log.Clear();
    piece->Play();
    EXPECT_TRUE(log.Contains("closed"));
    EXPECT_EQ(MixerPlaying(), 0);
    EXPECT_TRUE(Audio().PlaybackLog().empty());
    auto reloaded = AudioClip::LoadFile(kept->Path());
    ASSERT_NE(reloaded, nullptr);
    // The closed clip for this path is still alive in kept, so LoadFile has to load anew and not
    // hand back that object.
    EXPECT_NE(reloaded, kept);
    piece->clip = reloaded;
    piece->Play();
    EXPECT_TRUE(piece->IsPlaying());
}

}  // namespace
}  // namespace engine
