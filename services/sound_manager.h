#pragma once
// Plays the music and the sound effects by name: one looping source for music, one for overlapping
// one-shots. It lives in the scene it was first used in (a scene change makes a new one, silent
// until the next PlayMusic). Muting keeps playback going, silently.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "framework/scene_singleton.h"
#include "services/sound_type.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundManager : public VexFramework::SceneSingleton<SoundManager> {
public:
    ENGINE_COMPONENT(SoundManager)
    using SoundMap = std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>;

    // Its own creation step: no registration, no surviving the scene; makes both sources.
    void Awake() override;

    void PlayMusic(std::string_view key);
    void PlayMusic(SoundType key) { PlayMusic(SoundKey(key)); }
    void PlaySound(std::string_view key);
    void PlaySound(SoundType key) { PlaySound(SoundKey(key)); }
    // PlaySound on the scene's manager (made on first use); nothing without an engine.
    static void Play(SoundType key);

    bool IsTurnOnMusic() const;
    void SetIsTurnOnMusic(bool on);
    bool IsTurnOnSound() const;
    void SetIsTurnOnSound(bool on);

    engine::AudioSource* MusicSource();
    engine::AudioSource* SoundSource();
    const SoundMap& Sounds();

private:
    engine::AudioSource* MakeSource(const char* name, bool loop);
    std::shared_ptr<engine::AudioClip> ClipFor(std::string_view key);

    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<engine::AudioSource> _soundSource;
    const SoundMap* _sounds = nullptr;
};
