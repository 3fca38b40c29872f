#pragma once

#include <SDL_mixer.h>

namespace engine {

// The sound mixer's functions, taken from SDL_mixer opened in the background (see
// BackgroundLibrary): the game links no codec at start, and audio opens a moment later than the
// window.
#define ENGINE_MIXER_FUNCTIONS(X) \
    X(OpenAudioDevice, Mix_OpenAudioDevice) \
    X(CloseAudio, Mix_CloseAudio)           \
    X(AllocateChannels, Mix_AllocateChannels) \
    X(HaltChannel, Mix_HaltChannel)         \
    X(HaltMusic, Mix_HaltMusic)             \
    X(Pause, Mix_Pause)                     \
    X(Resume, Mix_Resume)                   \
    X(PauseMusic, Mix_PauseMusic)           \
    X(ResumeMusic, Mix_ResumeMusic)         \
    X(Playing, Mix_Playing)                 \
    X(PlayingMusic, Mix_PlayingMusic)       \
    X(Paused, Mix_Paused)                   \
    X(PausedMusic, Mix_PausedMusic)         \
    X(Volume, Mix_Volume)                   \
    X(VolumeMusic, Mix_VolumeMusic)         \
    X(PlayMusic, Mix_PlayMusic)             \
    X(PlayChannel, Mix_PlayChannel)         \
    X(LoadMUSType_RW, Mix_LoadMUSType_RW)   \
    X(LoadWAV, Mix_LoadWAV)                 \
    X(QuerySpec, Mix_QuerySpec)             \
    X(QuickLoad_RAW, Mix_QuickLoad_RAW)     \
    X(FreeChunk, Mix_FreeChunk)             \
    X(FreeMusic, Mix_FreeMusic)             \
    X(ChannelFinished, Mix_ChannelFinished)

struct MixerApi {
#define ENGINE_MIXER_MEMBER(member, function) decltype(&function) member = nullptr;
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_MEMBER)
#undef ENGINE_MIXER_MEMBER

    // Starts opening the library; the engine does so as it boots.
    static void Preload();
    // Whether the opening has ended (either way); never waits.
    static bool Ready();
    // Waits for the library; null (logged once) when it or one of its functions is missing.
    static const MixerApi* Get();
};

}  // namespace engine
