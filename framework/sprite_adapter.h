#pragma once
// Scales background sprites to the view of the camera on its object: cover it, show all of it, or
// fit one side. Runs at creation and again after every frame's updates; a fitted sprite stays put.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace VexFramework {

enum class EFillModel {
    ShowAll = 0,     // the whole sprite stays visible
    Full = 1,        // the sprite covers the whole view
    WithHeight = 2,  // the sprite's height matches the view's
    WithWidth = 3    // the sprite's width matches the view's
};

struct SpriteInfo {
    engine::Ref<engine::SpriteRenderer> Value;
    EFillModel Model = EFillModel::ShowAll;
};

class SpriteAdapter : public engine::Component {
public:
    ENGINE_COMPONENT(SpriteAdapter)

    std::vector<SpriteInfo> Members;
    engine::Ref<engine::Camera> Viewport;

    // Viewport = the camera of this object, then UpdateAll().
    void Awake() override;
    void OnHandlesReissued(const engine::HandleRemap& remap) override {
        for (SpriteInfo& m : Members) remap(m.Value);
        remap(Viewport);
    }
    void LateUpdate() override;
    // Adapts every member in order. Members without a sprite, and everything without a camera,
    // are left alone.
    void UpdateAll();

private:
    void Adapt(const SpriteInfo& member) const;
};

}  // namespace VexFramework
