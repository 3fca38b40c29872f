#pragma once
// The root of a user interface. Overlay canvases are drawn over every camera by sorting order;
// camera canvases are drawn by their camera at a plane distance in front of it, sorted with the
// world's renderers. A canvas's root rectangle is the screen in canvas units (screen / scale factor).

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/renderable.h"

namespace engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Renderable {
public:
    ENGINE_COMPONENT(Canvas)

    // Makes a canvas object (with a RectTransform root) in the loaded scene.
    static Canvas* Create(std::string name, CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay,
                          Camera* camera = nullptr);

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;    // camera mode: the camera that draws it (none: drawn as an overlay)
    float planeDistance = 100;  // camera mode: distance in front of the camera
    float scaleFactor = 1;      // canvas units to screen pixels (the scaler sets it)
    bool holdsDialogs = false;  // its active children are dialogs (the harness lists them)

    bool IsOverlay() const;
    bool IsRootCanvas() const;
    RectTransform* Rect() const;
    // Places the root rectangle for the current screen size and scale (done before drawing and
    // before pointer hits; cheap).
    void UpdateLayout();
    // World space of this canvas's objects <-> screen pixels (origin top left).
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;

    void OnHandlesReissued(const HandleRemap& remap) override { remap(worldCamera); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw(const Camera& camera) override;
    // Draws the whole tree (the UI system's overlay pass calls it for overlay canvases).
    void DrawTree();
};

}  // namespace engine
