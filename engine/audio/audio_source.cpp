/*
 * Checks play requests and passes them to the audio system, which finds a source's sounds by its
 * address. Starting a sound goes through Current; stopping, pausing and volume changes go through
 * Existing and do nothing when it gives null.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// The channel is left out and stays -1, as it belongs to the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      _volume(other._volume),
      _mute(other._mute) {}

AudioSource::~AudioSource() {
    // OnDisable has normally done this; a source torn down without it must not leave a channel
    // pointing at freed memory.
    if (AudioSystem* system = AudioSystem::Existing()) system->StopAll(*this);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // The system keeps each channel's scale: a one-shot started at 0.5 drops to 0.25 when the
    // volume becomes 0.5.
    if (AudioSystem* system = AudioSystem::Existing()) system->ApplyVolume(*this);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (AudioSystem* system = AudioSystem::Existing()) system->ApplyVolume(*this);
}

bool AudioSource::CanPlay(const char* operation, const AudioClip* what) const {
    const std::string name = GetGameObject() ? GetGameObject()->Name() : std::string("?");
    if (!what) {
        Log::Warning(std::string("audio: ") + operation + " on '" + name + "' without a clip");
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("audio: ") + operation + " refused, '" + name + "' is not active");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play", clip.get())) return;
    // Passing the old channel restarts the clip there if this source still holds it for its clip;
    // otherwise a free one is taken. A failed start stores -1.
    if (AudioSystem* system = AudioSystem::Current()) _channel = system->Start(*this, clip, false, 1, _channel);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot", oneShot.get())) return;
    // The result is dropped because one-shots are found by owner alone; -1 asks for a free
    // channel.
    if (AudioSystem* system = AudioSystem::Current()) system->Start(*this, oneShot, true, std::clamp(volumeScale, 0.0f, 1.0f), -1);
}

void AudioSource::Stop() {
    _channel = -1;
    if (AudioSystem* system = AudioSystem::Existing()) system->StopAll(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* system = AudioSystem::Existing()) system->PauseAll(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = AudioSystem::Existing()) system->PauseAll(*this, false);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = AudioSystem::Existing();
    // `_channel` is not cleared when the clip ends, so it may now carry another source's sound or
    // a one-shot; the system rules out both.
    return system && system->IsPlaying(*this, _channel);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
