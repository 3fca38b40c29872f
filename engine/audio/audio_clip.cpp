#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

// The clips are 16-bit mono at the mixer's rate and the mixer plays 16-bit stereo. The mixer's loader takes
// such a clip through floats in a buffer four times its size; doubling each sample gives the same sound (its
// float round trip moves a loud sample by a last bit at most) at a fraction of the cost, which counts
// because a clip decodes on its first play, in the middle of a frame. Anything else (nullptr here) goes to
// the mixer's loader, which also says what is wrong with a file.
Mix_Chunk* LoadMonoAsStereo(const std::string& path) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels != 2) return nullptr;
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &samples, &length)) return nullptr;
    Mix_Chunk* chunk = nullptr;
    const size_t count = length / sizeof(Sint16);
    if (spec.format == AUDIO_S16SYS && spec.channels == 1 && spec.freq == frequency && count > 0 &&
        length <= UINT32_MAX / 2) {
        const auto* mono = reinterpret_cast<const Sint16*>(samples);
        if (auto* stereo = static_cast<Sint16*>(SDL_malloc(count * 2 * sizeof(Sint16)))) {
            for (size_t i = 0; i < count; ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
            chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo), static_cast<Uint32>(count * 2 * sizeof(Sint16)));
            if (chunk)
                chunk->allocated = 1;  // Mix_FreeChunk frees the samples with it
            else
                SDL_free(stereo);
        }
    }
    SDL_FreeWAV(samples);
    return chunk;
}

}  // namespace

AudioClip::AudioClip(AudioSystem* system, std::string path, Mix_Music* music)
    : _system(system), _path(std::move(path)), _name(std::filesystem::path(_path).stem().string()), _music(music) {}

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_music) Mix_FreeMusic(_music);
    if (_system) _system->ForgetClip(_path);
}

void AudioClip::Detach() {
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_music) Mix_FreeMusic(_music);
    _chunk = nullptr;
    _music = nullptr;
    _system = nullptr;
}

Mix_Chunk* AudioClip::Chunk() const {
    if (_chunk || _undecodable || !_system || !_system->HasDevice()) return _chunk;
    _chunk = LoadMonoAsStereo(_path);
    if (!_chunk) _chunk = Mix_LoadWAV(_path.c_str());
    if (!_chunk) {
        _undecodable = true;
        Log::Warning("audio: cannot decode " + _path + ": " + Mix_GetError());
    }
    return _chunk;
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
