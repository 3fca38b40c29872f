#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_prefetch.h"
#include "engine/core/engine.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Only reached once the device is open, which needs the mixer.
const MixerApi& Mix() { return *MixerApi::Get(); }

// About 23 ms at 44.1 kHz: short enough that a tap and its click feel like one thing.
constexpr int CHUNK_SAMPLES = 1024;

// SDL_mixer is one per process; the first system to open it owns it until it closes.
AudioSystem* s_mixerOwner = nullptr;
// See LeaveDeviceOpenAtClose.
bool s_leaveDeviceOpen = false;

// The channels whose sound ended since the frame last looked, one bit each, set by the mixer on its own thread.
// A frame then asks the mixer (under its lock) only about those, not about every channel it holds.
static_assert(AudioSystem::CHANNELS <= 64);
std::atomic<uint64_t> s_finishedChannels{0};

void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < AudioSystem::CHANNELS)
        s_finishedChannels.fetch_or(uint64_t{1} << channel, std::memory_order_relaxed);
}

int MixerLevel(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

uint32_t Le(const unsigned char* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

// Walks the RIFF chunks up to the sound data without decoding anything: a WAV that SDL can decode
// has a "fmt " chunk of an encoding it knows before its "data". Empty when the file looks good,
// else what is wrong with it.
std::string CheckWav(SDL_RWops* file) {
    unsigned char head[12];
    if (SDL_RWread(file, head, 1, sizeof head) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    bool format = false;
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char at[8];
        if (SDL_RWread(file, at, 1, sizeof at) != sizeof at) break;
        const uint32_t size = Le(at + 4, 4);
        Sint64 skip = static_cast<Sint64>(size) + (size & 1);
        if (std::memcmp(at, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || SDL_RWread(file, fmt, 1, sizeof fmt) != sizeof fmt) return "a broken format chunk";
            const uint32_t encoding = Le(fmt, 2);
            // PCM, MS ADPCM, IEEE float, A-law, mu-law, IMA ADPCM, extensible: what SDL_LoadWAV reads.
            constexpr uint32_t KNOWN[] = {0x0001, 0x0002, 0x0003, 0x0006, 0x0007, 0x0011, 0xfffe};
            if (std::find(std::begin(KNOWN), std::end(KNOWN), encoding) == std::end(KNOWN))
                return "unknown encoding " + std::to_string(encoding);
            if (Le(fmt + 2, 2) == 0 || Le(fmt + 4, 4) == 0) return "no channels or no sample rate";
            format = true;
            skip -= sizeof fmt;
        } else if (std::memcmp(at, "data", 4) == 0) {
            return format ? std::string() : "sound data before its format";
        }
        if (SDL_RWseek(file, skip, RW_SEEK_CUR) < 0) break;
    }
    return "no sound data";
}

const std::string& ObjectName(const AudioSource& source) {
    static const std::string none;
    return source.GetGameObject() ? source.GetGameObject()->Name() : none;
}

}  // namespace

AudioSystem::AudioSystem() : _engine(Engine::Current()), _log(LOG_CAPACITY) {
    if (_engine)
        _hookId = _engine->AddFrameHook(FramePhase::Input, [this] {
            if (_waiting && MixerApi::Ready()) OpenNow();
            ReleaseFinished();
        });
    MixerApi::Preload();
    if (MixerApi::Ready()) OpenNow();
}

AudioSystem::~AudioSystem() {
    if (_engine) _engine->RemoveFrameHook(_hookId);
    if (_device) {
        Mix().HaltChannel(-1);
        Mix().HaltMusic();
    }
    for (int i = 0; i < CHANNELS; ++i) Release(i);
    ReleaseMusic();
    // Clips still held by someone lose their sound now, while the mixer can still free it.
    auto clips = std::move(_clips);
    _clips.clear();
    for (auto& [path, weak] : clips)
        if (auto clip = weak.lock()) clip->Detach();
    ClipPrefetch::Clear();
    if (_device && s_leaveDeviceOpen) {
        // The process is ending: closing the device would wait for SDL's audio thread to drain
        // (two buffers, some 50 ms). Everything is halted and freed; the thread plays silence
        // until the process ends.
        Mix().Pause(-1);
        s_mixerOwner = nullptr;
        return;
    }
    if (_device) {
        Mix().ChannelFinished(nullptr);
        Mix().CloseAudio();
        s_mixerOwner = nullptr;
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::LeaveDeviceOpenAtClose(bool leave) { s_leaveDeviceOpen = leave; }

bool AudioSystem::HasDevice() {
    WaitForDevice();
    return _device;
}

void AudioSystem::WaitForDevice() {
    if (_waiting) OpenNow();
}

void AudioSystem::OpenNow() {
    _waiting = false;
    Open();
    if (_musicHeld) StartHeldMusic();
}

int AudioSystem::HoldMusic(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop) {
    ReleaseMusic();
    _music.owner = &source;
    _music.clip = clip;
    _musicHeld = true;
    _heldLoop = loop;
    _heldPaused = false;
    Record(source, *clip, false, loop);
    return MUSIC_CHANNEL;
}

void AudioSystem::StartHeldMusic() {
    _musicHeld = false;
    const AudioSource* source = _music.owner;
    std::shared_ptr<AudioClip> clip = _music.clip;
    ReleaseMusic();
    if (!source || !_device) return;
    if (StartMusic(*source, clip, _heldLoop, false) == MUSIC_CHANNEL && _heldPaused) Mix().PauseMusic();
}

void AudioSystem::Open() {
    if (s_mixerOwner) {
        Log::Warning("audio: the mixer is held by another engine; this one stays silent");
        return;
    }
    // Opened in the background since the engine booted; by now it is usually ready.
    if (!MixerApi::Get()) {
        Log::Warning("audio: sounds stay silent");
        return;
    }
    // Counted by SDL, so this never takes audio away from whoever started it before us.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); sounds stay silent");
        return;
    }
    _audioStarted = true;
    // Exactly this format (no allowed changes): SDL converts for the device, so the clips load as they are
    // stored whatever the device plays.
    if (Mix().OpenAudioDevice(FREQUENCY, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, CHUNK_SAMPLES, nullptr, 0) != 0) {
        Log::Warning(std::string("audio: no sound device (") + Mix_GetError() + "); sounds stay silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioStarted = false;
        return;
    }
    Mix().AllocateChannels(CHANNELS);
    s_finishedChannels.store(0, std::memory_order_relaxed);
    Mix().ChannelFinished(&OnChannelFinished);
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
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.owner; })) +
           (_music.owner ? 1 : 0);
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
    // A bit may be stale (the channel was started again since, or was halted and released here): the mixer
    // is asked before a channel is let go. A sound that ends after the exchange sets its bit again.
    if (_device) {
        uint64_t finished = s_finishedChannels.exchange(0, std::memory_order_relaxed);
        for (; finished != 0; finished &= finished - 1) {
            const int i = std::countr_zero(finished);
            if (_channels[i].owner && !Mix().Playing(i)) Release(i);
        }
    }
    if (_music.owner && !_musicHeld && !Mix().PlayingMusic()) ReleaseMusic();
}

void AudioSystem::ReleaseMusic() {
    _music.owner = nullptr;
    _music.clip.reset();
}

int AudioSystem::StartMusic(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop, bool record) {
    // One stream at a time: a source that starts music takes the stream from whoever had it.
    if (_music.owner && _music.owner != &source)
        Log::Info("audio: '" + clip->Name() + "' on '" + ObjectName(source) + "' takes the music stream from '" +
                  ObjectName(*_music.owner) + "'");
    Mix().HaltMusic();
    ReleaseMusic();
    Mix().VolumeMusic(MixerLevel(source.Mute() ? 0 : source.Volume()));
    if (Mix().PlayMusic(clip->Music(), loop ? -1 : 1) < 0) {
        Log::Warning("audio: cannot play '" + clip->Name() + "': " + Mix_GetError());
        return -1;
    }
    _music.owner = &source;
    _music.clip = clip;
    if (record) Record(source, *clip, false, loop);
    return MUSIC_CHANNEL;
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
    if (_waiting) {
        // The scene's music is asked for before the first frame; it need not hold the frame up.
        if (!oneShot && clip->Streamed()) return HoldMusic(source, clip, loop);
        WaitForDevice();
    }
    if (!_device) {
        Record(source, *clip, oneShot, loop);
        return -1;
    }
    if (!oneShot && clip->Streamed()) return StartMusic(source, clip, loop);
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return -1;  // the decode has said why
    const bool ownMain = reuse >= 0 && reuse < CHANNELS && _channels[reuse].owner == &source && !_channels[reuse].oneShot;
    const int channel = ownMain ? reuse : FreeChannel();
    if (channel < 0) {
        // Cutting a sound that is playing sounds worse than dropping the new one. Each sound and source is
        // named once while the channels stay full: a game running faster than its sounds (the harness)
        // skips on every drop, and a line each time was most of what it wrote.
        std::string key = clip->Name() + '\n' + ObjectName(source);
        if (std::find(_busyNoted.begin(), _busyNoted.end(), key) == _busyNoted.end()) {
            Log::Warning("audio: all " + std::to_string(CHANNELS) + " channels are busy; '" + clip->Name() +
                         "' on '" + ObjectName(source) + "' skipped");
            _busyNoted.push_back(std::move(key));
        }
        return -1;
    }
    Mix().Volume(channel, MixerLevel(source.Mute() ? 0 : source.Volume() * scale));
    if (Mix().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play '" + clip->Name() + "': " + Mix_GetError());
        Mix().HaltChannel(channel);
        Release(channel);
        return -1;
    }
    Channel& c = _channels[channel];
    c.owner = &source;
    c.clip = clip;
    c.scale = scale;
    c.oneShot = oneShot;
    _busyNoted.clear();  // a channel was free: the next full spell names its skips again
    Record(source, *clip, oneShot, loop);
    return channel;
}

bool AudioSystem::IsPlaying(const AudioSource& source, int channel) const {
    if (channel == MUSIC_CHANNEL)
        return _music.owner == &source && (_musicHeld ? !_heldPaused : Mix().PlayingMusic() && !Mix().PausedMusic());
    if (channel < 0 || channel >= CHANNELS) return false;
    const Channel& c = _channels[channel];
    return c.owner == &source && !c.oneShot && Mix().Playing(channel) && !Mix().Paused(channel);
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner == &source) {
            Mix().HaltChannel(i);
            Release(i);
        }
    if (_music.owner == &source) {
        if (!_musicHeld) Mix().HaltMusic();
        _musicHeld = false;
        ReleaseMusic();
    }
}

void AudioSystem::PauseAll(const AudioSource& source, bool paused) {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner == &source) {
            if (paused)
                Mix().Pause(i);
            else
                Mix().Resume(i);
        }
    if (_music.owner != &source) return;
    if (_musicHeld)
        _heldPaused = paused;
    else
        paused ? Mix().PauseMusic() : Mix().ResumeMusic();
}

void AudioSystem::ApplyVolume(const AudioSource& source) {
    for (int i = 0; i < CHANNELS; ++i)
        if (_channels[i].owner == &source)
            Mix().Volume(i, MixerLevel(source.Mute() ? 0 : source.Volume() * _channels[i].scale));
    if (_music.owner == &source && !_musicHeld) Mix().VolumeMusic(MixerLevel(source.Mute() ? 0 : source.Volume()));
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    const std::string key = std::filesystem::path(path).lexically_normal().string();
    if (auto it = _clips.find(key); it != _clips.end())
        if (auto alive = it->second.lock()) return alive;
    // Opened here rather than by SDL_mixer, whose message for a missing file names no file.
    SDL_RWops* file = SDL_RWFromFile(key.c_str(), "rb");
    if (!file) {
        Log::Warning("audio: cannot open " + key + ": " + SDL_GetError());
        return nullptr;
    }
    // Only the header is read now: a short clip's samples are read ahead on a thread for its first play, a long
    // one streams.
    const Sint64 size = SDL_RWsize(file);
    if (const std::string fault = CheckWav(file); !fault.empty()) {
        SDL_RWclose(file);
        Log::Warning("audio: cannot load " + key + ": " + fault);
        return nullptr;
    }
    SDL_RWclose(file);
    std::shared_ptr<AudioClip> clip(new AudioClip(this, key, size >= AudioClip::STREAM_BYTES));
    // A system known to be silent never decodes, so it reads nothing ahead.
    if (!clip->Streamed() && (_waiting || _device)) ClipPrefetch::Start(key);
    _clips[key] = clip;
    return clip;
}

void AudioSystem::ForgetClip(const std::string& path) {
    // Only an expired entry is this clip's: a live one is a newer load of the same file.
    if (auto it = _clips.find(path); it != _clips.end() && it->second.expired()) _clips.erase(it);
}

}  // namespace engine
