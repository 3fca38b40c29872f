#pragma once
// AudioSource: plays a clip from a game object, plus any number of overlapping one-shots.
// Its clip has a mixer channel of its own; each one-shot takes another free channel and never
// cuts a sound that is playing (with every channel busy, the new sound is skipped with a log line).
// Stop, disabling, deactivating and destroying all silence everything the source plays, one-shots
// included. A copy takes the settings, never the sounds: it plays nothing until told to.

#include <memory>

#include "engine/core/component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    ENGINE_COMPONENT(AudioSource)
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // What Play plays, and whether it loops; a change takes effect at the next Play.
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    // Plays the clip each time the source becomes active and enabled.
    bool playOnAwake = false;

    float Volume() const { return _volume; }
    // Clamped to 0..1; applies at once to everything the source plays.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    // Muted sounds go on at volume 0, so unmuting picks them up where they are now.
    void SetMute(bool mute);

    // Starts the clip from the beginning, restarting it if it was playing or paused. Refused with a
    // log line without a clip or while the source is not active and enabled.
    void Play();
    // Silences the clip and the one-shots.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // True while the clip is playing (muted counts, paused does not). Always false when silent.
    bool IsPlaying() const;
    // Plays `oneShot` once at Volume() × volumeScale on a channel of its own, alongside the clip
    // and earlier one-shots. Refused like Play.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* operation, const AudioClip* what) const;

    float _volume = 1;
    bool _mute = false;
    int _channel = -1;  // the clip's channel while the system still gives it to this source
};

}  // namespace engine
