#pragma once
// The samples of a 16-bit mono PCM WAV file, read straight into a buffer the mixer can take over (the
// mixer plays such samples as they are; see AudioClip). Reading needs no mixer, so it may run on
// any thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Mono16Wav {
public:
    // The file's samples; empty when it cannot be read, is not such a WAV (a file of more than a
    // handful of chunks before its samples is not one of ours) or has none.
    static Mono16Wav Read(const std::string& path);

    Mono16Wav() = default;
    ~Mono16Wav();
    Mono16Wav(Mono16Wav&& other) noexcept;
    Mono16Wav& operator=(Mono16Wav&& other) noexcept;
    Mono16Wav(const Mono16Wav&) = delete;
    Mono16Wav& operator=(const Mono16Wav&) = delete;

    bool Empty() const { return _samples == nullptr; }
    int Frequency() const { return _frequency; }
    size_t Bytes() const { return _count * sizeof(int16_t); }
    // Hands the buffer over, to be freed with SDL_free; empty afterwards.
    int16_t* Release();

private:
    int16_t* _samples = nullptr;
    size_t _count = 0;
    int _frequency = 0;
};

}  // namespace engine
