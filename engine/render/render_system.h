#pragma once
// Draws the frame: every camera by depth, and for each the active renderables by sorting order,
// then z (farther first), then hierarchy order. Headless runs draw only when asked to. The frame's
// draws go through the display's FrameComposer, which keeps what stays the same in a retained layer.

#include <functional>
#include <vector>

namespace engine {

class Camera;
class Renderable;

class RenderSystem {
public:
    RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem();

    // Draw every frame (windowed play) or only on RenderNow (headless).
    void SetRenderEveryFrame(bool every) { _everyFrame = every; }
    // Draws and presents the current state of the scene at once.
    void RenderNow();
    int FramesDrawn() const { return _framesDrawn; }
    // On (the default): the unchanged part of the picture is kept composed between frames. Off:
    // every frame draws its whole picture call by call (the reference the retained one must match).
    void SetRetainedLayer(bool on) { _retained = on; }
    bool RetainedLayer() const { return _retained; }
    // Drawn over every camera's picture (screen-overlay canvases); one pass, set by the UI layer.
    void SetOverlayPass(std::function<void()> pass) { _overlayPass = std::move(pass); }
    // What the last frame drew, for tests: renderables in drawing order (all cameras).
    const std::vector<const Renderable*>& LastDrawOrder() const { return _lastOrder; }

private:
    void Collect();

    int _hookId = 0;
    bool _everyFrame = true;
    bool _retained = true;
    int _framesDrawn = 0;
    std::vector<Renderable*> _drawList;  // reused every frame
    std::vector<Camera*> _cameras;
    std::vector<const Renderable*> _lastOrder;
    std::function<void()> _overlayPass;
};

}  // namespace engine
