#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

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
    _chunk = Mix_LoadWAV(_path.c_str());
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
