#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// About 23 ms at 44.1 kHz: short enough that a tap and its click feel like one thing.
constexpr int CHUNK_SAMPLES = 1024;

// SDL_mixer is one per process; the first system to open it owns it until it closes.
AudioSystem* s_mixerOwner = nullptr;

int MixerLevel(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

const std::string& ObjectName(const AudioSource& source) {
    static const std::string none;
    return source.GetGameObject() ? source.GetGameObject()->Name() : none;
}

}  // namespace

AudioSystem::AudioSystem() : _engine(Engine::Current()), _log(LOG_CAPACITY) {
    if (_engine) _hookId = _engine->AddFrameHook(FramePhase::Input, [this] { ReleaseFinished(); });
    Open();
}

AudioSystem::~AudioSystem() {
    if (_engine) _engine->RemoveFrameHook(_hookId);
    if (_device) Mix_HaltChannel(-1);
    for (int i = 0; i < CHANNELS; ++i) Release(i);
    // Clips still held by someone lose their sound now, while the mixer can still free it.
    auto clips = std::move(_clips);
    _clips.clear();
    for (auto& [path, weak] : clips)
        if (auto clip = weak.lock()) clip->Detach();
    if (_device) {
        Mix_CloseAudio();
        s_mixerOwner = nullptr;
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Open() {
    if (s_mixerOwner) {
        Log::Warning("audio: the mixer is held by another engine; this one stays silent");
        return;
    }
    // Counted by SDL, so this never takes audio away from whoever started it before us.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); sounds stay silent");
        return;
    }
    _audioStarted = true;
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, CHUNK_SAMPLES) != 0) {
        Log::Warning(std::string("audio: no sound device (") + Mix_GetError() + "); sounds stay silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioStarted = false;
        return;
    }
    Mix_AllocateChannels(CHANNELS);
    _device = true;
    s_mixerOwner = this;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: mixer open on ") + (driver ? driver : "?") + ", " + std::to_string(CHANNELS) +
              " channels");
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindService<AudioSystem>() : nullptr;
}

int AudioSystem::BusyChannels() const {
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.owner; }));
}

std::vector<PlaybackEntry> AudioSystem::PlaybackLog() const {
    std::vector<PlaybackEntry> out;
    out.reserve(_logCount);
    for (size_t i = 0; i < _logCount; ++i) out.push_back(_log[(_logStart + i) % LOG_CAPACITY]);
    return out;
}

void AudioSystem::ClearPlaybackLog() {
    _logStart = 0;
    _logCount = 0;
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, bool oneShot, bool loop) {
    size_t slot;
    if (_logCount < LOG_CAPACITY) {
        slot = (_logStart + _logCount++) % LOG_CAPACITY;
    } else {
        slot = _logStart;
        _logStart = (_logStart + 1) % LOG_CAPACITY;
    }
    // Assigning into the kept entries reuses their strings, so a busy game stops allocating here.
    PlaybackEntry& e = _log[slot];
    e.clip = clip.Name();
    e.source = ObjectName(source);
    e.gameTime = _engine ? _engine->clock.gameTime : 0;
    e.frame = _engine ? _engine->clock.frameCount : 0;
    e.oneShot = oneShot;
    e.loop = loop;
    e.muted = source.Mute();
}

void AudioSystem::ReleaseFinished() {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner && !Mix_Playing(i)) Release(i);
}

void AudioSystem::Release(int channel) {
    Channel& c = _channels[channel];
    c.owner = nullptr;
    c.clip.reset();  // may free the clip: the channel is quiet by now
}

int AudioSystem::FreeChannel() const {
    for (int i = 0; i < CHANNELS; ++i)
        if (!_channels[i].owner) return i;
    return -1;
}

int AudioSystem::Start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float scale,
                       int reuse) {
    if (clip->_system != this) {
        Log::Warning("audio: '" + clip->Name() + "' was loaded by an engine that has closed; load it again");
        return -1;
    }
    const bool loop = !oneShot && source.loop;
    if (!_device) {
        Record(source, *clip, oneShot, loop);
        return -1;
    }
    const bool ownMain = reuse >= 0 && reuse < CHANNELS && _channels[reuse].owner == &source && !_channels[reuse].oneShot;
    const int channel = ownMain ? reuse : FreeChannel();
    if (channel < 0) {
        // Cutting a sound that is playing sounds worse than dropping the new one.
        Log::Warning("audio: all " + std::to_string(CHANNELS) + " channels are busy; '" + clip->Name() + "' on '" +
                     ObjectName(source) + "' skipped");
        return -1;
    }
    Mix_Volume(channel, MixerLevel(source.Mute() ? 0 : source.Volume() * scale));
    if (Mix_PlayChannel(channel, clip->Chunk(), loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play '" + clip->Name() + "': " + Mix_GetError());
        Mix_HaltChannel(channel);
        Release(channel);
        return -1;
    }
    Channel& c = _channels[channel];
    c.owner = &source;
    c.clip = clip;
    c.scale = scale;
    c.oneShot = oneShot;
    Record(source, *clip, oneShot, loop);
    return channel;
}

bool AudioSystem::IsPlaying(const AudioSource& source, int channel) const {
    if (channel < 0 || channel >= CHANNELS) return false;
    const Channel& c = _channels[channel];
    return c.owner == &source && !c.oneShot && Mix_Playing(channel) && !Mix_Paused(channel);
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner == &source) {
            Mix_HaltChannel(i);
            Release(i);
        }
}

void AudioSystem::PauseAll(const AudioSource& source, bool paused) {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner == &source) {
            if (paused)
                Mix_Pause(i);
            else
                Mix_Resume(i);
        }
}

void AudioSystem::ApplyVolume(const AudioSource& source) {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner == &source)
            Mix_Volume(i, MixerLevel(source.Mute() ? 0 : source.Volume() * _channels[i].scale));
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    const std::string key = std::filesystem::path(path).lexically_normal().string();
    if (auto it = _clips.find(key); it != _clips.end())
        if (auto alive = it->second.lock()) return alive;
    // Opened here rather than by Mix_LoadWAV, whose message for a missing file names no file.
    SDL_RWops* file = SDL_RWFromFile(key.c_str(), "rb");
    if (!file) {
        Log::Warning("audio: cannot open " + key + ": " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    if (_device) {
        chunk = Mix_LoadWAV_RW(file, 1);
        if (!chunk) {
            Log::Warning("audio: cannot load " + key + ": " + Mix_GetError());
            return nullptr;
        }
    } else {
        // Nothing to decode for, but a bad file must fail here just as it does with sound.
        SDL_AudioSpec format;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(file, 1, &format, &samples, &length)) {
            Log::Warning("audio: cannot load " + key + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_FreeWAV(samples);
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(this, key, chunk));
    _clips[key] = clip;
    return clip;
}

void AudioSystem::ForgetClip(const std::string& path) {
    // Only an expired entry is this clip's: a live one is a newer load of the same file.
    if (auto it = _clips.find(path); it != _clips.end() && it->second.expired()) _clips.erase(it);
}

}  // namespace engine
