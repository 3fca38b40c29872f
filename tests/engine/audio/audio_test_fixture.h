#pragma once
// Every audio test gets an engine of its own on SDL's dummy sound driver (it plays in real time
// and makes no noise), a quiet log it can read back and a folder for the WAV files it writes.
// Mixer state is read straight from SDL_mixer, so a test sees what is really playing.

#include "tests/support/temp_folder.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

class AudioTest : public ::testing::Test {
public:
    static constexpr double DT = 1.0 / 60;
    static constexpr int CHANNELS = AudioSystem::CHANNELS;

    // A 16-bit mono PCM WAV of a sine.
    static std::string ToneWav(double seconds, int rate = 22050, double hz = 440) {
        const auto samples = static_cast<uint32_t>(seconds * rate);
        std::string out;
        auto u32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&out](uint32_t v) {
            for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        out += "RIFF";
        u32(36 + samples * 2);
        out += "WAVEfmt ";
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(static_cast<uint32_t>(rate));
        u32(static_cast<uint32_t>(rate) * 2);
        u16(2);
        u16(16);
        out += "data";
        u32(samples * 2);
        for (uint32_t i = 0; i < samples; ++i) {
            const double v = 8000 * std::sin(2 * std::numbers::pi * hz * i / rate);
            u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
        return out;
    }

    // Mixer channels playing `clip` right now (paused ones included).
    static std::vector<int> ChannelsPlaying(const AudioClip& clip) {
        std::vector<int> out;
        for (int i = 0; i < CHANNELS; ++i)
            if (Mix_Playing(i) && Mix_GetChunk(i) == clip.Chunk()) out.push_back(i);
        return out;
    }
    static int MixerVolume(int channel) { return Mix_Volume(channel, -1); }
    static int MixerPlaying() { return Mix_Playing(-1); }

protected:
    void SetUp() override {
        // Forced, so the tests never reach a real sound card whatever the shell says.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(_folder.Made());
        Log::SetStderr(false);
    }

    void TearDown() override {
        Log::SetStderr(true);
    }

    std::string PathOf(const std::string& name) const { return _folder.PathOf(name); }

    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A loaded tone clip named `name`; long enough by default that it never ends during a test.
    std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds = 10) {
        auto clip = AudioClip::LoadFile(WriteFile(name + ".wav", ToneWav(seconds)));
        EXPECT_NE(clip, nullptr) << name;
        return clip;
    }

    AudioSource* AddSource(const std::string& objectName, std::shared_ptr<AudioClip> clip = nullptr, bool loop = false) {
        auto* source = GameObject::Create(objectName)->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        return source;
    }

    AudioSystem& Audio() { return engine.Service<AudioSystem>(); }
    void Frames(int n) { engine.StepFrames(n, DT); }

    LogCapture log;
    Engine engine;

private:
    testsupport::TempFolder _folder{"audio"};
};

}  // namespace engine
