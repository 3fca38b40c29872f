#pragma once
// The pop-in and pop-out that dialog templates share. Install gives the dialog root an animation
// controller ("IsOpen" default true; states "Open" 0.25 s, entered when shown, and "Close" 0.15 s,
// entered when "IsOpen" turns false) and this component, which plays the states on a card: it grows
// from 0.85 to 1 with a back-out ease while the dimmed screen and the card fade in, and fades out on
// closing.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AnimationController;
class OpacityGroup;
}  // namespace engine

namespace VexFramework {

class DialogPopAnimation : public engine::Component {
public:
    ENGINE_COMPONENT(DialogPopAnimation)
    static constexpr float OPEN_TIME = 0.25f;
    static constexpr float CLOSE_TIME = 0.15f;
    static constexpr float START_SCALE = 0.85f;

    // Adds the controller and this component to `dialogRoot`; `card` (a child) is what pops.
    static DialogPopAnimation* Install(engine::GameObject& dialogRoot, engine::Transform* card);

    void Awake() override;
    void OnHandlesReissued(const engine::HandleRemap& remap) override {
        remap(_controller);
        remap(_card);
        remap(_group);
    }
    void LateUpdate() override;

    std::string cardPath;  // path of the card below the root, found again in each clone

private:
    engine::Ref<engine::AnimationController> _controller;
    engine::Ref<engine::Transform> _card;
    engine::Ref<engine::OpacityGroup> _group;
};

}  // namespace VexFramework
