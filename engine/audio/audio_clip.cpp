#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_prefetch.h"
#include "engine/audio/mono16_wav.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

// Only reached once the device is open, which needs the mixer.
const MixerApi& Mix() { return *MixerApi::Get(); }

// The clips are 16-bit mono PCM at the mixer's rate, which is what the mixer plays (see AudioSystem), so a clip's
// samples go straight into the chunk: no conversion and nothing the size of the clip but the clip (the mixer's own
// loader goes through floats in a buffer four times its size). They are read ahead on a thread when the clip is
// loaded (ClipPrefetch), since a clip decodes on its first play, in the middle of a frame. Anything else, a file
// that is not quite such a WAV or a mixer someone else opened in another format included, gives nullptr and goes
// to the mixer's loader, which converts and also says what is wrong with a file.
Mix_Chunk* LoadMono16(const std::string& path) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The host's byte order is Mono16Wav's to check: it reads the samples as they lie in the file.
    if (!Mix().QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16LSB || channels != 1) return nullptr;
    std::optional<Mono16Wav> wav = ClipPrefetch::Take(path);
    if (!wav) wav = Mono16Wav::Read(path);
    if (wav->Empty() || wav->Frequency() != frequency) return nullptr;
    const auto bytes = static_cast<Uint32>(wav->Bytes());
    int16_t* samples = wav->Release();
    Mix_Chunk* chunk = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(samples), bytes);
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples with it
    return chunk;
}

}  // namespace

AudioClip::AudioClip(AudioSystem* system, std::string path, bool streamed)
    : _system(system), _path(std::move(path)), _name(std::filesystem::path(_path).stem().string()), _streamed(streamed) {}

AudioClip::~AudioClip() {
    if (_chunk) Mix().FreeChunk(_chunk);
    if (!_chunk && !_streamed) ClipPrefetch::Take(_path);  // samples read ahead for a clip never played
    if (_music) Mix().FreeMusic(_music);
    if (_system) _system->ForgetClip(_path);
}

void AudioClip::Detach() {
    if (_chunk) Mix().FreeChunk(_chunk);
    if (_music) Mix().FreeMusic(_music);
    _chunk = nullptr;
    _music = nullptr;
    _system = nullptr;
}

Mix_Chunk* AudioClip::Chunk() const {
    if (_chunk || _undecodable || !_system || !_system->HasDevice()) return _chunk;
    _chunk = LoadMono16(_path);
    if (!_chunk) _chunk = Mix().LoadWAV(_path.c_str());
    if (!_chunk) {
        _undecodable = true;
        Log::Warning("audio: cannot decode " + _path + ": " + Mix_GetError());
    }
    return _chunk;
}

Mix_Music* AudioClip::Music() const {
    if (_music || !_streamed || _unstreamable || !_system || !_system->HasDevice()) return _music;
    // Opened here rather than by Mix_LoadMUS, whose message for a missing file names no file.
    if (SDL_RWops* file = SDL_RWFromFile(_path.c_str(), "rb")) {
        _music = Mix().LoadMUSType_RW(file, MUS_WAV, 1);  // the stream keeps the file open
        if (!_music) Log::Warning("audio: cannot stream " + _path + ": " + Mix_GetError());
    } else {
        Log::Warning("audio: cannot open " + _path + ": " + SDL_GetError());
    }
    _unstreamable = !_music;
    return _music;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view relativePath) {
    return LoadFile(Resources::PathOf(relativePath));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    AudioSystem* system = AudioSystem::Current();
    if (!system) {
        Log::Warning("audio: no engine to load " + path);
        return nullptr;
    }
    return system->LoadClip(path);
}

}  // namespace engine
