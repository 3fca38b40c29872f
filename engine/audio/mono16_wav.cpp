/*
 * Walks the chunks of a WAV file up to its samples and reads them into one SDL_malloc buffer owned
 * by a move-only object. Read fills that object only as its last step, so each earlier return
 * gives back an empty one, and the file handle closes itself on every path.
 */
#include "engine/audio/mono16_wav.h"

#include <SDL_endian.h>
#include <SDL_stdinc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {
namespace {

uint32_t LittleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    // Starts from the last byte, the highest: 44 AC gives 0xAC, then 0xAC44, which is 44100.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

Mono16Wav::~Mono16Wav() { SDL_free(_samples); }

Mono16Wav::Mono16Wav(Mono16Wav&& other) noexcept
    : _samples(std::exchange(other._samples, nullptr)),
      _count(std::exchange(other._count, 0)),
      _frequency(std::exchange(other._frequency, 0)) {}

Mono16Wav& Mono16Wav::operator=(Mono16Wav&& other) noexcept {
    if (this != &other) {
        // The old buffer is freed first, which is why self-assignment is kept out: it would free
        // the very samples being moved.
        SDL_free(_samples);
        _samples = std::exchange(other._samples, nullptr);
        _count = std::exchange(other._count, 0);
        _frequency = std::exchange(other._frequency, 0);
    }
    return *this;
}

int16_t* Mono16Wav::Release() {
    _count = 0;
    _frequency = 0;
    return std::exchange(_samples, nullptr);
}

Mono16Wav Mono16Wav::Read(const std::string& path) {
    Mono16Wav wav;
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return wav;  // the samples are little-endian on disk
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return wav;
    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof riff, file.get()) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return wav;
    bool monoPcm16 = false;
    int frequency = 0;
    for (int chunks = 0; chunks < 16; ++chunks) {
        unsigned char header[8];
        if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return wav;
        const uint32_t size = LittleEndian(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || std::fread(fmt, 1, sizeof fmt, file.get()) != sizeof fmt) return wav;
            // In order: PCM format, one channel, two bytes a frame, 16 bits a sample.
            monoPcm16 = LittleEndian(fmt, 2) == 1 && LittleEndian(fmt + 2, 2) == 1 && LittleEndian(fmt + 12, 2) == 2 &&
                        LittleEndian(fmt + 14, 2) == 16;
            frequency = static_cast<int>(LittleEndian(fmt + 4, 4));
            // Skips what is left of the chunk, plus the pad byte that follows an odd size: 18
            // skips 2, while 19 skips 3 and the pad.
            if (std::fseek(file.get(), static_cast<long>(size - sizeof fmt + (size & 1)), SEEK_CUR) != 0) return wav;
            continue;
        }
        if (std::memcmp(header, "data", 4) != 0) {
            if (std::fseek(file.get(), static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) return wav;
            continue;
        }
        // An odd last byte is dropped: 7 bytes give 3 samples.
        const size_t count = size / sizeof(int16_t);
        // This also refuses samples that come before the format chunk, since monoPcm16 is still
        // false then.
        if (!monoPcm16 || count == 0 || frequency <= 0) return wav;
        auto* samples = static_cast<int16_t*>(SDL_malloc(count * sizeof(int16_t)));
        if (!samples) return wav;
        // A data chunk longer than the file is left to the mixer's loader and its rules for cut files.
        if (std::fread(samples, sizeof(int16_t), count, file.get()) != count) {
            SDL_free(samples);
            return wav;
        }
        wav._samples = samples;
        wav._count = count;
        wav._frequency = frequency;
        return wav;
    }
    return wav;
}

}  // namespace engine
