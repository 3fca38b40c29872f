#pragma once
// A sound loaded from a WAV file, shared by everything that plays it and cached by path for as
// long as someone holds it. Clips belong to the current engine's AudioSystem: when it closes, a
// clip still held elsewhere keeps its name but goes silent for good.

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioSystem;

class AudioClip {
public:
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
    // The mixer's sound; nullptr when the system is silent or has closed.
    Mix_Chunk* Chunk() const { return _chunk; }
    // False once the system that loaded the clip has closed; such a clip is refused by Play.
    bool Usable() const { return _system != nullptr; }

private:
    friend class AudioSystem;
    AudioClip(AudioSystem* system, std::string path, Mix_Chunk* chunk);
    // Frees the sound now and forgets the system (it is closing).
    void Detach();

    AudioSystem* _system;
    std::string _path;
    std::string _name;
    Mix_Chunk* _chunk;
};

}  // namespace engine
