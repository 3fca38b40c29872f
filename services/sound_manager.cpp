/*
 * Plays clips by key through two child audio sources and keeps their muting in step with the
 * profile's switches. Awake builds the sources; each play call looks its key up in
 * SoundDataService's map and does nothing if the clip or the source is missing. The setters change
 * both source and profile, so the next manager's Awake picks the choice up again.
 */
#include "services/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "services/sound_data_service.h"
#include "player/user_game_data_manager.h"

void SoundManager::Awake() {
    // Its own creation step: it neither registers itself nor survives the scene.
    MakeSource("MusicSource", true)->SetMute(!IsTurnOnMusic());
    MakeSource("SoundAudio", false)->SetMute(!IsTurnOnSound());
}

// The loop flag also picks the field to fill: true sets _musicSource, false _soundSource.
engine::AudioSource* SoundManager::MakeSource(const char* name, bool loop) {
    engine::GameObject* object = engine::GameObject::Create(name, GetTransform());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    (loop ? _musicSource : _soundSource) = source;
    return source;
}

engine::AudioSource* SoundManager::MusicSource() { return _musicSource.Get(); }
engine::AudioSource* SoundManager::SoundSource() { return _soundSource.Get(); }

const SoundManager::SoundMap& SoundManager::Sounds() {
    // Keeps a pointer into the map SoundDataService owns, so that map must outlive this manager.
    if (!_sounds) _sounds = &SoundDataService::Instance()->sounds();
    return *_sounds;
}

std::shared_ptr<engine::AudioClip> SoundManager::ClipFor(std::string_view key) {
    const SoundMap& sounds = Sounds();
    auto it = sounds.find(key);
    // An unknown key and a key without a clip look the same to callers.
    return it == sounds.end() ? nullptr : it->second;
}

void SoundManager::PlayMusic(std::string_view key) {
    std::shared_ptr<engine::AudioClip> clip = ClipFor(key);
    engine::AudioSource* source = MusicSource();
    if (!clip || !source || source->clip == clip) return;  // the same track goes on
    // Reached only with a different clip, so an unknown key leaves the current track playing.
    source->clip = clip;
    source->loop = true;
    source->Play();
}

void SoundManager::Play(SoundType key) {
    if (SoundManager* sound = Instance()) sound->PlaySound(key);
}

void SoundManager::PlaySound(std::string_view key) {
    std::shared_ptr<engine::AudioClip> clip = ClipFor(key);
    engine::AudioSource* source = SoundSource();
    if (clip && source) source->PlayOneShot(clip);
}

bool SoundManager::IsTurnOnMusic() const {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    // Without a profile, music counts as on.
    return !profile || profile->data.isMusicOn;
}

void SoundManager::SetIsTurnOnMusic(bool on) {
    if (engine::AudioSource* source = MusicSource()) source->SetMute(!on);
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) profile->data.isMusicOn = on;
}

bool SoundManager::IsTurnOnSound() const {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    return !profile || profile->data.isSoundOn;
}

void SoundManager::SetIsTurnOnSound(bool on) {
    if (engine::AudioSource* source = SoundSource()) source->SetMute(!on);
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) profile->data.isSoundOn = on;
}
