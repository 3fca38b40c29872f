#pragma once
// Writes 16-bit PCM WAV files: a plain RIFF header and the samples, little-endian whatever the host.

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Interleaved samples; false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, int channels);

}  // namespace synth
