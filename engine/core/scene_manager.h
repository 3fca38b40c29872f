#pragma once
// Scenes by build position. A load asked for during a frame happens at the end of that frame:
// the loaded scene's objects are destroyed (persistent ones stay) and the new scene is built.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;
    // What a scene hands to the next one. A launcher that shows, for its one frame, the background the
    // next scene opens on keeps its art: what it had loaded stays loaded until the next scene is built,
    // so the art both show is read once (the login's background, read twice, was a seventh of the start).
    enum class Handover { Nothing, Art };
    // Keeps the art loaded now (the render layer's sprites) for as long as the holder it gives lives.
    using ArtHold = std::function<std::shared_ptr<void>()>;

    // Appends a scene at the next build position.
    void AddScene(std::string name, Builder build, Handover handover = Handover::Nothing);
    // Set by the render layer; without one a scene hands nothing over.
    void SetArtHold(ArtHold hold) { _artHold = std::move(hold); }
    int SceneCount() const { return static_cast<int>(_scenes.size()); }
    // Index of a scene by name, or -1.
    int IndexOf(std::string_view name) const;

    // Queues a load for the end of the frame; an unknown index logs and does nothing.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads at once (between frames: the first scene, tests).
    void LoadSceneNow(int buildIndex);
    bool IsLoadPending() const { return _pending >= 0; }
    // Carried out by the frame loop at the very end of a frame.
    void ApplyPendingLoad();

    int ActiveSceneIndex() const { return _active; }
    const std::string& ActiveSceneName() const;
    // Called after each scene has been built (the application hangs its after-load hooks here).
    void SetOnLoaded(std::function<void(int)> onLoaded) { _onLoaded = std::move(onLoaded); }

private:
    struct Entry {
        std::string name;
        Builder build;
        Handover handover = Handover::Nothing;
    };
    std::vector<Entry> _scenes;
    int _active = -1;
    int _pending = -1;
    std::function<void(int)> _onLoaded;
    ArtHold _artHold;
};

}  // namespace engine
