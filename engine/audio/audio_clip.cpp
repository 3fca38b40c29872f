#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

AudioClip::AudioClip(AudioSystem* system, std::string path, Mix_Chunk* chunk)
    : _system(system), _path(std::move(path)), _name(std::filesystem::path(_path).stem().string()), _chunk(chunk) {}

AudioClip::~AudioClip() {
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_system) _system->ForgetClip(_path);
}

void AudioClip::Detach() {
    if (_chunk) Mix_FreeChunk(_chunk);
    _chunk = nullptr;
    _system = nullptr;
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
