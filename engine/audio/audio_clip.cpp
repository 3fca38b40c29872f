#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

// Only reached once the device is open, which needs the mixer.
const MixerApi& Mix() { return *MixerApi::Get(); }

// The clips are 16-bit mono PCM at the mixer's rate, which is what the mixer plays (see AudioSystem), so a clip's
// samples are read straight into the chunk's buffer: no conversion and nothing the size of the clip but the clip
// (the mixer's own loader goes through floats in a buffer four times its size). This counts because a clip
// decodes on its first play, in the middle of a frame. Anything else, a file that is not quite such a WAV or a
// mixer someone else opened in another format included, gives nullptr and goes to the mixer's loader, which
// converts and also says what is wrong with a file.
uint32_t LittleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

Mix_Chunk* LoadMono16(const std::string& path) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix().QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16LSB || AUDIO_S16SYS != AUDIO_S16LSB ||
        channels != 1)
        return nullptr;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return nullptr;
    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof riff, file.get()) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return nullptr;
    bool monoPcm16 = false;
    // Chunks up to the samples; a file of more than a handful before them is not one of ours.
    for (int chunks = 0; chunks < 16; ++chunks) {
        unsigned char header[8];
        if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return nullptr;
        const uint32_t size = LittleEndian(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || std::fread(fmt, 1, sizeof fmt, file.get()) != sizeof fmt) return nullptr;
            monoPcm16 = LittleEndian(fmt, 2) == 1 && LittleEndian(fmt + 2, 2) == 1 &&
                        LittleEndian(fmt + 4, 4) == static_cast<uint32_t>(frequency) && LittleEndian(fmt + 12, 2) == 2 &&
                        LittleEndian(fmt + 14, 2) == 16;
            if (std::fseek(file.get(), static_cast<long>(size - sizeof fmt + (size & 1)), SEEK_CUR) != 0) return nullptr;
            continue;
        }
        if (std::memcmp(header, "data", 4) != 0) {
            if (std::fseek(file.get(), static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) return nullptr;
            continue;
        }
        const size_t count = size / sizeof(Sint16);
        if (!monoPcm16 || count == 0) return nullptr;
        auto* samples = static_cast<Sint16*>(SDL_malloc(count * sizeof(Sint16)));
        if (!samples) return nullptr;
        // A data chunk longer than the file is left to the mixer's loader and its rules for cut files.
        if (std::fread(samples, sizeof(Sint16), count, file.get()) != count) {
            SDL_free(samples);
            return nullptr;
        }
        Mix_Chunk* chunk = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(samples), static_cast<Uint32>(count * sizeof(Sint16)));
        if (!chunk) {
            SDL_free(samples);
            return nullptr;
        }
        chunk->allocated = 1;  // Mix_FreeChunk frees the samples with it
        return chunk;
    }
    return nullptr;
}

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
