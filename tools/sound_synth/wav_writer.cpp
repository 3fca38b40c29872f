/*
 * Builds the whole file image in one string, then writes it out in a single call.
 */
#include "tools/sound_synth/wav_writer.h"

#include <fstream>

namespace synth {
namespace {

// Appends the low byte first: 0x1234 with bytes = 2 gives 0x34, then 0x12.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, int channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<uint32_t>(channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8, plus the samples.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, static_cast<uint32_t>(channels), 2);
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
    Put(out, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (int16_t s : samples) Put(out, static_cast<uint16_t>(s), 2);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes buffered bytes, so a late write error still reaches the result, as does a
    // failed open.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace synth
