// Long clips (the music) stream from their file as the mixer's music; short ones decode on their
// first play. Both go through the same AudioSource calls, so the music keeps mute, volume, pause,
// loop and stop exactly as a decoded clip does.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer_api.h"
#include "engine/core/background_library.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace engine {
namespace {

class AudioStreamTest : public AudioTest {
protected:
    // Long enough to stream (22050 samples of 2 bytes a second) and never to end during a test.
    std::shared_ptr<AudioClip> Music(const std::string& name) {
        if (AudioSystem* system = AudioSystem::Current()) system->WaitForDevice();
        auto clip = Tone(name, 30);
        EXPECT_GE(std::filesystem::file_size(PathOf(name + ".wav")), static_cast<uintmax_t>(AudioClip::STREAM_BYTES));
        return clip;
    }
    static int MusicVolume() { return Mix_VolumeMusic(-1); }
};

TEST_F(AudioStreamTest, LongClipsStreamAndShortOnesDecodeWhole) {
    auto music = Music("music");
    auto pop = Tone("pop", 1);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(music->Streamed());
    EXPECT_NE(music->Music(), nullptr);
    EXPECT_FALSE(pop->Streamed());
    EXPECT_NE(pop->Chunk(), nullptr);

    AudioSource* board = AddSource("board", music, true);
    board->Play();
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(MixerPlaying(), 0) << "the stream holds no mixer channel";
    EXPECT_EQ(Audio().BusyChannels(), 1);
    // A one-shot of the same long clip decodes it and plays beside the stream.
    board->PlayOneShot(music);
    board->PlayOneShot(pop);
    EXPECT_EQ(MixerPlaying(), 2);
    EXPECT_EQ(Audio().BusyChannels(), 3);
    EXPECT_EQ(Audio().PlaybackLog().size(), 3u);
    EXPECT_TRUE(Audio().PlaybackLog()[0].loop);
}

// Until SDL_mixer has loaded in the background, music is held and starts, as the source has left it,
// when the device opens at the start of a frame; a sound effect waits for the device instead.
TEST_F(AudioStreamTest, MusicAskedForBeforeTheMixerHasLoadedStartsWhenItHas) {
    struct Hold {
        Hold() { BackgroundLibrary::HoldBackForTests(true); }
        ~Hold() { BackgroundLibrary::HoldBackForTests(false); }
    };
    auto hold = std::make_unique<Hold>();
    auto music = Tone("music", 30);
    ASSERT_TRUE(music->Streamed());
    AudioSource* board = AddSource("board", music, true);
    board->SetVolume(0.5f);
    board->Play();
    EXPECT_TRUE(board->IsPlaying()) << "held, to start with the device";
    board->Pause();
    EXPECT_FALSE(board->IsPlaying());
    Frames(3);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "no device yet";
    EXPECT_EQ(Audio().BusyChannels(), 1);

    hold.reset();
    ASSERT_NE(MixerApi::Get(), nullptr);  // loaded: the next frame opens the device
    Frames(1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "paused as the source left it";
    EXPECT_EQ(MusicVolume(), 64);
    board->UnPause();
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_EQ(Audio().PlaybackLog().size(), 1u) << "asked for once, logged once";
}

TEST_F(AudioStreamTest, AnEffectAskedForBeforeTheMixerHasLoadedWaitsForTheDevice) {
    BackgroundLibrary::HoldBackForTests(true);
    auto pop = Tone("pop", 1);
    AudioSource* board = AddSource("board", pop);
    board->Play();
    BackgroundLibrary::HoldBackForTests(false);
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_EQ(ChannelsPlaying(*pop).size(), 1u);
}

TEST_F(AudioStreamTest, StreamedMusicKeepsMuteVolumePauseAndStop) {
    auto music = Music("music");
    AudioSource* board = AddSource("board", music, true);
    board->SetVolume(0.5f);
    board->Play();
    EXPECT_EQ(MusicVolume(), 64);

    board->SetMute(true);
    Frames(30);
    EXPECT_TRUE(board->IsPlaying()) << "muted music goes on, silently";
    EXPECT_EQ(MusicVolume(), 0);
    board->SetVolume(0.25f);
    EXPECT_EQ(MusicVolume(), 0);
    board->SetMute(false);
    EXPECT_EQ(MusicVolume(), 32);

    board->Pause();
    EXPECT_FALSE(board->IsPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Audio().BusyChannels(), 1) << "held, not given away";
    board->UnPause();
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_EQ(Audio().PlaybackLog().size(), 1u) << "it went on; it never started again";

    board->Stop();
    EXPECT_FALSE(board->IsPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Audio().BusyChannels(), 0);

    // Muted from the start: it starts at volume 0.
    board->SetMute(true);
    board->Play();
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_EQ(MusicVolume(), 0);
}

TEST_F(AudioStreamTest, TheStreamIsOneAndEndsLikeAnyOtherSound) {
    auto first = Music("first");
    auto second = Music("second");
    AudioSource* menu = AddSource("menu", first, true);
    AudioSource* game = AddSource("game", second, true);
    menu->Play();
    game->SetMute(true);
    game->Play();  // takes the stream over
    EXPECT_FALSE(menu->IsPlaying());
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_EQ(MusicVolume(), 0) << "the new owner's mute applies";
    EXPECT_EQ(Audio().BusyChannels(), 1);
    menu->Stop();  // no longer its stream: must not stop the game's
    EXPECT_TRUE(game->IsPlaying());

    // Halting from outside looks to the system just like a stream that played to its end.
    std::weak_ptr<AudioClip> weak = second;
    game->clip.reset();
    second.reset();
    EXPECT_FALSE(weak.expired()) << "held while it plays";
    Mix_HaltMusic();
    EXPECT_FALSE(game->IsPlaying());
    Frames(1);
    EXPECT_EQ(Audio().BusyChannels(), 0);
    EXPECT_TRUE(weak.expired());

    // Destroying the source silences its stream.
    menu->Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Destroy(menu->GetGameObject());
    Frames(1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(AudioStreamTest, AClosingSystemSilencesItsStreamAndFreesIt) {
    std::shared_ptr<AudioClip> kept;
    {
        Engine own;
        kept = Music("music");
        AudioSource* board = AddSource("board", kept, true);
        board->Play();
        ASSERT_EQ(Mix_PlayingMusic(), 1);
    }
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(kept->Music(), nullptr);
    EXPECT_FALSE(kept->Usable());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
}

TEST_F(AudioStreamTest, AtTheProcessEndTheDeviceIsLeftOpenButEverySoundIsHaltedAndFreed) {
    std::shared_ptr<AudioClip> kept;
    std::shared_ptr<AudioClip> pop;
    {
        Engine own;
        kept = Music("music");
        pop = Tone("pop");
        AudioSource* board = AddSource("board", kept, true);
        board->Play();
        board->PlayOneShot(pop);
        AudioSystem::LeaveDeviceOpenAtClose(true);
    }
    AudioSystem::LeaveDeviceOpenAtClose(false);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(MixerPlaying(), 0);
    EXPECT_FALSE(kept->Usable());
    EXPECT_EQ(pop->Chunk(), nullptr);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1) << "left for the process's end";
    // What the process's end would do, so the next test finds the mixer closed.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace engine
