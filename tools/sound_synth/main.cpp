// sound_synth OUTPUT_DIR: makes every sound of the game as OUTPUT_DIR/<key>.wav. Quiet on success;
// a build step runs it, so only failures are worth a line.

#include <filesystem>
#include <iostream>
#include <system_error>

#include "tools/sound_synth/sound_catalog.h"
#include "tools/sound_synth/wav_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound_synth OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << "sound_synth: cannot make folder " << dir.string() << "\n";
        return 1;
    }
    for (const synth::Sound& sound : synth::Catalog()) {
        const std::string path = (dir / (std::string(sound.key) + ".wav")).string();
        if (!synth::WriteWav(path, sound.make().Pcm16(), synth::kSampleRate, 1)) {
            std::cerr << "sound_synth: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
