#pragma once
// AudioSystem: the engine's sound service over SDL_mixer, one per engine (engine.Service<AudioSystem>(),
// or made by the first clip load or play). It opens the mixer at 44.1 kHz mono (every sound of ours is
// mono; SDL spreads the one channel over the device's speakers) with CHANNELS channels, hands channels to
// sources (and the one music stream to whichever plays a streamed clip), releases the ones that finished
// at the start of each frame and logs every sound it starts. Without a sound device it stays silent: plays
// do nothing but are logged all the same, so the game and its tests behave alike on a machine with no sound.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

// One started sound, as the playback log keeps it.
struct PlaybackEntry {
    std::string clip;    // the clip's name
    std::string source;  // the name of the source's object
    double gameTime = 0;
    uint64_t frame = 0;
    bool oneShot = false;
    bool loop = false;
    bool muted = false;  // muted when it started
};

class AudioSystem {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int OUTPUT_CHANNELS = 1;
    static constexpr int CHANNELS = 32;
    static constexpr size_t LOG_CAPACITY = 256;
    // What a source holds while it plays the music stream, in place of a mixer channel.
    static constexpr int MUSIC_CHANNEL = CHANNELS;

    // Joins the current engine's frames and opens the mixer (starting SDL's audio if it is not
    // running) as soon as SDL_mixer has loaded in the background: at once when it has, else at the
    // start of a later frame. Music asked for before that starts when the device opens; any other
    // sound waits for the device. No device, or the mixer already held by another engine: one
    // warning, then silent.
    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    // Halts every channel, frees every clip's sound (clips held elsewhere go silent), closes the
    // mixer and stops SDL's audio if it started it.
    ~AudioSystem();

    // Set when the process ends with the next close: the system then halts and frees every sound but
    // leaves the device open, for the process's end to take, instead of waiting for it to drain.
    static void LeaveDeviceOpenAtClose(bool leave);

    // The current engine's system, made on first use; nullptr outside a run.
    static AudioSystem* Current();
    // The current engine's system if it has one; never makes one.
    static AudioSystem* Existing();

    // False when silent; waits for the device to open if it has not yet.
    bool HasDevice();
    // Opens the device now if it is still waiting for SDL_mixer.
    void WaitForDevice();
    // Channels held by a sound, playing or paused (the music stream counts as one). One that ends on its own is let go at the
    // start of the next frame.
    int BusyChannels() const;

    // The sounds started, oldest first: the last LOG_CAPACITY of them.
    std::vector<PlaybackEntry> PlaybackLog() const;
    void ClearPlaybackLog();

private:
    friend class AudioClip;
    friend class AudioSource;

    struct Channel {
        const AudioSource* owner = nullptr;  // nullptr: free
        std::shared_ptr<AudioClip> clip;     // held while it plays, so a dropped clip plays out
        float scale = 1;
        bool oneShot = false;
    };

    void Open();
    void OpenNow();
    void StartHeldMusic();
    int HoldMusic(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop);
    void ReleaseFinished();
    void Release(int channel);
    void ReleaseMusic();
    int StartMusic(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop, bool record = true);
    int FreeChannel() const;
    void Record(const AudioSource& source, const AudioClip& clip, bool oneShot, bool loop);

    // For AudioSource. Start returns the channel used, or -1 (silent, refused or no channel free);
    // a main sound goes on `reuse` when that is still the source's own.
    int Start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float scale, int reuse);
    bool IsPlaying(const AudioSource& source, int channel) const;
    void StopAll(const AudioSource& source);
    void PauseAll(const AudioSource& source, bool paused);
    void ApplyVolume(const AudioSource& source);

    // For AudioClip.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    void ForgetClip(const std::string& path);

    Engine* _engine = nullptr;
    int _hookId = 0;
    // The sounds (clip and source) skipped and noted since a channel was last free.
    std::vector<std::string> _busyNoted;
    bool _device = false;
    bool _waiting = true;  // for SDL_mixer, before the device opens
    bool _audioStarted = false;
    // Music asked for while waiting: held in _music, started when the device opens.
    bool _musicHeld = false;
    bool _heldLoop = false;
    bool _heldPaused = false;
    std::array<Channel, CHANNELS> _channels;
    Channel _music;
    std::unordered_map<std::string, std::weak_ptr<AudioClip>> _clips;
    std::vector<PlaybackEntry> _log;  // a ring of LOG_CAPACITY entries, made up front
    size_t _logStart = 0;
    size_t _logCount = 0;
};

}  // namespace engine
