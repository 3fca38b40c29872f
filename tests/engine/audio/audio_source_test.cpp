/*
 * Drives AudioSource through play, volume, mute, pause, stop and copy, and checks the results
 * against SDL_mixer itself as well as the engine's own bookkeeping. A source uses one channel for
 * its clip and a further one for each one-shot; the tests find those channels by clip and read
 * their state from the mixer. BusyChannels counts what the audio system still holds, which can lag
 * behind the mixer until a frame is stepped. The playback log grows with each start, so its size
 * tells a resumed sound from a restarted one.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/audio/audio_test_fixture.h"

namespace engine {
namespace {

using AudioSourceTest = AudioTest;

// Mixer volumes run from 0 to 128, so 0.5 reads as 64 and 0.25 as 32. Mute has to silence the
// channel without stopping it or overwriting the volume: the 0.25 set while muted is what unmuting
// brings out.
TEST_F(AudioSourceTest, MutedLoopKeepsPlayingAndUnmutingRestoresItsVolume) {
    auto music = Tone("music", 1);
    AudioSource* source = AddSource("board", music, true);
    source->SetVolume(0.5f);
    source->Play();
    const std::vector<int> channels = ChannelsPlaying(*music);
    ASSERT_EQ(channels.size(), 1u);
    const int channel = channels[0];
    EXPECT_EQ(MixerVolume(channel), 64);

    source->SetMute(true);
    Frames(90);  // past the end of the one-second loop
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(ChannelsPlaying(*music), channels);
    EXPECT_EQ(MixerVolume(channel), 0);

    source->SetVolume(0.25f);  // remembered, still silent
    EXPECT_EQ(MixerVolume(channel), 0);
    source->SetMute(false);
    EXPECT_EQ(MixerVolume(channel), 32);
    EXPECT_EQ(ChannelsPlaying(*music), channels);
    EXPECT_EQ(Audio().PlaybackLog().size(), 1u);  // it went on; it never started again
}

TEST_F(AudioSourceTest, VolumeAppliesAtOnceToEverySoundOfThatSourceOnly) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    AudioSource* board = AddSource("board", music, true);
    AudioSource* other = AddSource("other", music, true);
    board->Play();
    const int boardChannel = ChannelsPlaying(*music).at(0);
    other->Play();
    // Both sources play the same clip, so the board's channel is noted before the other starts.
    // ChannelsPlaying lists channels in ascending order: with the board on channel 0, the other
    // source is the second entry.
    const int otherChannel = ChannelsPlaying(*music).at(boardChannel == 0 ? 1 : 0);
    board->PlayOneShot(pop, 0.5f);
    const int popChannel = ChannelsPlaying(*pop).at(0);
    // Expected mixer levels for one source volume. The one-shot was started at scale 0.5, so it
    // gets 128 * volume * 0.5: at volume 0.5 the clip stands at 64 and the one-shot at 32.
    struct Case {
        float volume;
        int clipLevel, oneShotLevel;
    };
    // Volumes outside 0 to 1 are clamped: 3.0 gives the same levels as 1.0, and -1.0 the same as
    // 0.0.
    for (const Case& c : {Case{0.5f, 64, 32}, Case{1.0f, 128, 64}, Case{0.0f, 0, 0}, Case{3.0f, 128, 64},
                          Case{-1.0f, 0, 0}}) {
        SCOPED_TRACE(c.volume);
        board->SetVolume(c.volume);
        EXPECT_EQ(MixerVolume(boardChannel), c.clipLevel);
        EXPECT_EQ(MixerVolume(popChannel), c.oneShotLevel);
        EXPECT_EQ(MixerVolume(otherChannel), 128);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutCuttingTheClipOrEachOther) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    AudioSource* source = AddSource("board", music, true);
    source->Play();
    const std::vector<int> clipChannel = ChannelsPlaying(*music);
    for (int i = 0; i < 5; ++i) source->PlayOneShot(pop);
    EXPECT_EQ(ChannelsPlaying(*pop).size(), 5u);
    EXPECT_EQ(ChannelsPlaying(*music), clipChannel);
    EXPECT_TRUE(source->IsPlaying());

    // Restarting the clip stays on its channel and leaves the one-shots alone.
    Frames(2);
    source->Play();
    EXPECT_EQ(ChannelsPlaying(*music), clipChannel);
    EXPECT_EQ(ChannelsPlaying(*pop).size(), 5u);
    EXPECT_EQ(Audio().BusyChannels(), 6);

    // A one-shot whose clip nobody else holds still plays out.
    source->PlayOneShot(AudioClip::LoadFile(WriteFile("spark.wav", ToneWav(10))));
    // The temporary pointer to the spark is gone by now, so the sound survives these frames only
    // because playing it keeps the clip alive. Seven is the clip, five pops and the spark.
    Frames(2);
    EXPECT_EQ(MixerPlaying(), 7);
}

TEST_F(AudioSourceTest, WithEveryChannelBusyNewSoundsAreSkippedNotCut) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    AudioSource* board = AddSource("board", music, true);
    AudioSource* piece = AddSource("piece");
    AudioSource* other = AddSource("other", music, true);
    board->Play();
    for (int i = 0; i < CHANNELS - 1; ++i) piece->PlayOneShot(pop);
    ASSERT_EQ(MixerPlaying(), CHANNELS);
    // Cleared so that the empty log below proves that a skipped sound is not recorded as a start.
    Audio().ClearPlaybackLog();

    piece->PlayOneShot(pop);
    other->Play();
    EXPECT_EQ(ChannelsPlaying(*pop).size(), static_cast<size_t>(CHANNELS - 1));
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_TRUE(log.Contains("'pop' on 'piece' skipped"));
    EXPECT_TRUE(log.Contains("'music' on 'other' skipped"));
    EXPECT_TRUE(Audio().PlaybackLog().empty());
    const size_t noted = log.Lines().size();
    piece->PlayOneShot(pop);
    EXPECT_EQ(log.Lines().size(), noted) << "the same sound skipped again while the channels stay full is not noted again";

    board->Play();  // its own channel needs no free one
    EXPECT_TRUE(board->IsPlaying());
    EXPECT_EQ(Audio().PlaybackLog().size(), 1u);

    // Stop ends one-shots too, so all CHANNELS - 1 of the piece's channels come back and only the
    // board's stays busy. The source refused above can then start.
    piece->Stop();
    EXPECT_EQ(Audio().BusyChannels(), 1);
    other->Play();
    EXPECT_TRUE(other->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsEverySoundOfTheSourceAndUnPauseGoesOn) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    AudioSource* source = AddSource("board", music, true);
    source->Play();
    source->PlayOneShot(pop);

    source->Pause();
    Frames(90);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_EQ(Audio().BusyChannels(), 2);  // held, not given away

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(MixerPlaying(), 2);

    // Play on a paused source must lift the pause, or the clip would sit silent on a channel it
    // holds.
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, EveryWayOfEndingASourceSilencesItsClipAndOneShots) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    // Loops the same clip as the sources under test, so a cleanup that halted sounds by clip
    // instead of by source would silence it and fail.
    AudioSource* bystander = AddSource("bystander", music, true);
    bystander->Play();
    struct Way {
        const char* name;
        std::function<void(AudioSource*)> end;
    };
    const std::vector<Way> ways = {
        {"Stop", [](AudioSource* s) { s->Stop(); }},
        {"disable the source", [](AudioSource* s) { s->SetEnabled(false); }},
        {"deactivate the parent", [](AudioSource* s) { s->GetGameObject()->ParentObject()->SetActive(false); }},
        {"destroy the source", [](AudioSource* s) { Destroy(s); }},
        {"destroy the object", [](AudioSource* s) { Destroy(s->GetGameObject()); }},
        {"destroy the parent", [](AudioSource* s) { Destroy(s->GetGameObject()->ParentObject()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way gets a fresh tray and piece, since some of them destroy the objects. The tray
        // is held by a Ref because the last way has already destroyed it when the cleanup below
        // asks for it; a raw pointer would dangle there.
        const Ref<GameObject> tray = GameObject::Create("tray");
        auto* source = GameObject::Create("piece", tray->GetTransform())->AddComponent<AudioSource>();
        source->clip = music;
        source->loop = true;
        source->Play();
        source->PlayOneShot(pop);
        source->PlayOneShot(pop);
        ASSERT_EQ(MixerPlaying(), 4);

        way.end(source);
        Frames(1);
        EXPECT_EQ(MixerPlaying(), 1);
        EXPECT_EQ(Audio().BusyChannels(), 1);
        EXPECT_TRUE(bystander->IsPlaying());
        Destroy(tray.Get());
        Frames(1);
    }
}

TEST_F(AudioSourceTest, ASoundThatEndsGivesBackItsChannelAndClipAtTheNextFrame) {
    auto music = Tone("music", 1);
    AudioSource* source = AddSource("board", music, true);
    source->Play();
    source->PlayOneShot(AudioClip::LoadFile(WriteFile("pop.wav", ToneWav(10))));
    // Loading the same path again yields the clip that is already playing, and only a weak
    // reference to it is kept. Were it a separate clip, it would expire at the end of this
    // statement and fail the assertion below.
    std::weak_ptr<AudioClip> pop = AudioClip::LoadFile(PathOf("pop.wav"));
    ASSERT_FALSE(pop.expired());

    // Halting from outside looks to the system just like a sound that played to its end.
    Mix_HaltChannel(-1);
    EXPECT_FALSE(source->IsPlaying());
    // IsPlaying turns false at once, but both channels count as busy until the next frame collects
    // them. That collection also drops the last hold on the one-shot's clip, which is what lets
    // the weak pointer expire.
    EXPECT_EQ(Audio().BusyChannels(), 2);
    Frames(1);
    EXPECT_EQ(Audio().BusyChannels(), 0);
    EXPECT_TRUE(pop.expired());

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButPlaysNothingUntilTold) {
    auto music = Tone("music", 1);
    auto pop = Tone("pop");
    GameObject* original = GameObject::Create("piece");
    auto* source = original->AddComponent<AudioSource>();
    source->clip = music;
    source->loop = true;
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(pop);
    const int originalChannel = ChannelsPlaying(*music).at(0);

    auto* copy = Instantiate(original)->GetComponent<AudioSource>();
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(MixerPlaying(), 2);
    EXPECT_EQ(copy->clip, music);
    EXPECT_TRUE(copy->loop);
    EXPECT_EQ(copy->Volume(), 0.5f);

    // The copy has no channel yet, so none of these calls may reach the original's sounds. They
    // would if copying carried over the channels along with the settings.
    copy->SetVolume(1);
    copy->Stop();
    copy->Pause();
    EXPECT_EQ(MixerVolume(originalChannel), 64);
    EXPECT_EQ(Mix_Paused(-1), 0);
    copy->Play();
    EXPECT_EQ(ChannelsPlaying(*music).size(), 2u);
    Destroy(copy->GetGameObject());
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(MixerPlaying(), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceComesAliveButNeverInATemplate) {
    auto pop = Tone("pop");
    GameObject* prefab = GameObject::CreateTemplate("sparkle");
    auto* templateSource = prefab->AddComponent<AudioSource>();
    templateSource->clip = pop;
    templateSource->playOnAwake = true;
    EXPECT_EQ(MixerPlaying(), 0);

    GameObject* sparkle = Instantiate(prefab);
    auto* source = sparkle->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    sparkle->SetActive(false);
    EXPECT_EQ(MixerPlaying(), 0);
    sparkle->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // One start comes from Instantiate and one from the reactivation; the template itself adds
    // none.
    EXPECT_EQ(Audio().PlaybackLog().size(), 2u);
}

TEST_F(AudioSourceTest, PlaysAreRefusedWithoutAClipOrWhileNotActive) {
    auto pop = Tone("pop");
    struct Case {
        const char* name;
        std::function<void(AudioSource*)> prepare;
        std::function<void(AudioSource*)> play;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"Play without a clip", [](AudioSource* s) { s->clip = nullptr; }, [](AudioSource* s) { s->Play(); },
         "without a clip"},
        {"PlayOneShot of nothing", [](AudioSource*) {}, [](AudioSource* s) { s->PlayOneShot(nullptr); },
         "without a clip"},
        {"Play while inactive", [](AudioSource* s) { s->GetGameObject()->SetActive(false); },
         [](AudioSource* s) { s->Play(); }, "not active"},
        {"PlayOneShot while disabled", [](AudioSource* s) { s->SetEnabled(false); },
         [&pop](AudioSource* s) { s->PlayOneShot(pop); }, "not active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = AddSource("piece", pop);
        c.prepare(source);
        // Cleared after prepare, so the messages checked below can come only from the play call.
        log.Clear();
        c.play(source);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("'piece'"));
        EXPECT_EQ(MixerPlaying(), 0);
        // A refused play leaves no entry, unlike a play without a sound device, which is silent
        // but still logged.
        EXPECT_TRUE(Audio().PlaybackLog().empty());
        Destroy(source->GetGameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace engine
