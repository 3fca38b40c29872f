#pragma once
// Scenes by build position. A load asked for during a frame happens at the end of that frame:
// the loaded scene's objects are destroyed (persistent ones stay) and the new scene is built.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Appends a scene at the next build position.
    void AddScene(std::string name, Builder build);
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
    };
    std::vector<Entry> _scenes;
    int _active = -1;
    int _pending = -1;
    std::function<void(int)> _onLoaded;
};

}  // namespace engine
