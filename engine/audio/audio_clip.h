#pragma once
// A sound loaded from a WAV file, shared by everything that plays it and cached by path for as
// long as someone holds it. Loading only checks the file's header; a short clip is decoded on its
// first play and kept, and a long one (STREAM_BYTES or more: the music) is streamed from its file
// as the mixer's music, so it never sits in memory whole. Clips belong to the current engine's AudioSystem: when it closes, a
// clip still held elsewhere keeps its name but goes silent for good.

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioSystem;

class AudioClip {
public:
    static constexpr long STREAM_BYTES = 1L << 20;

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    // Frees the sound (the mixer is still open: the system frees what outlives it first).
    ~AudioClip();

    // The clip of an asset path (relative to the assets folder); nullptr with a log line when the
    // file is missing or not a readable WAV, or outside a run.
    static std::shared_ptr<AudioClip> Load(std::string_view relativePath);
    // Same, for a path on disk; the same file gives the same clip while one is held.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);

    // The file name without folder and extension ("pop" for sounds/pop.wav).
    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    // The mixer's sound, decoded on the first call (a streamed clip decodes whole only here, for a
    // one-shot); nullptr when the system is silent or has closed, or the file does not decode.
    Mix_Chunk* Chunk() const;
    // The stream of a long clip, opened on the first call; nullptr for a short one, when silent or
    // closed, or when the file does not stream.
    Mix_Music* Music() const;
    // A long clip, played as the mixer's music.
    bool Streamed() const { return _streamed; }
    // False once the system that loaded the clip has closed; such a clip is refused by Play.
    bool Usable() const { return _system != nullptr; }

private:
    friend class AudioSystem;
    AudioClip(AudioSystem* system, std::string path, bool streamed);
    // Frees the sound now and forgets the system (it is closing).
    void Detach();

    AudioSystem* _system;
    std::string _path;
    std::string _name;
    mutable Mix_Chunk* _chunk = nullptr;
    mutable bool _undecodable = false;  // the decode failed once; not tried again
    bool _streamed;
    mutable Mix_Music* _music = nullptr;
    mutable bool _unstreamable = false;  // opening the stream failed once; not tried again
};

}  // namespace engine
