#include "engine/audio/audio_clip.h"

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

// Only reached once the device is open, which needs the mixer.
const MixerApi& Mix() { return *MixerApi::Get(); }

}  // namespace

AudioClip::AudioClip(AudioSystem* system, std::string path, bool streamed)
    : _system(system), _path(std::move(path)), _name(std::filesystem::path(_path).stem().string()), _streamed(streamed) {}

AudioClip::~AudioClip() {
    if (_chunk) Mix().FreeChunk(_chunk);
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
    _chunk = Mix().LoadWAV(_path.c_str());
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
