/*
 * Sets up a dialog's pop animation and plays it by turning the controller's state and progress
 * into an opacity and a card scale. Install stores the card as a path, and Awake resolves that
 * path on the object it runs on, so a clone animates its own card. LateUpdate works both values
 * out afresh and keeps nothing between frames.
 */
#include "framework/dialog_pop_animation.h"

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/opacity_group.h"

namespace VexFramework {

DialogPopAnimation* DialogPopAnimation::Install(engine::GameObject& dialogRoot, engine::Transform* card) {
    auto* controller = dialogRoot.AddComponent<engine::AnimationController>();
    controller->AddBool("IsOpen", true);
    controller->AddState("Open", OPEN_TIME, false);
    controller->AddState("Close", CLOSE_TIME, false);
    controller->AddTransition("", "Close", "IsOpen", false);
    controller->AddTransition("Close", "Open", "IsOpen", true);
    if (!dialogRoot.GetComponent<engine::OpacityGroup>()) dialogRoot.AddComponent<engine::OpacityGroup>();
    auto* pop = dialogRoot.AddComponent<DialogPopAnimation>();
    if (card && card != dialogRoot.GetTransform()) {
        std::string path = card->GetGameObject()->Name();
        // Built from the card upwards: "Card" inside "Panel" gives "Panel/Card". The root's own
        // name is left out because Awake searches from the root.
        for (engine::Transform* t = card->Parent(); t && t != dialogRoot.GetTransform(); t = t->Parent())
            path = t->GetGameObject()->Name() + "/" + path;
        pop->cardPath = path;
    }
    pop->Awake();  // a template is never awake; find the parts now for its own use
    return pop;
}

void DialogPopAnimation::Awake() {
    _controller = GetComponent<engine::AnimationController>();
    _group = GetComponent<engine::OpacityGroup>();
    // With no path the scale step is skipped and only the opacity changes.
    _card = cardPath.empty() ? nullptr : GetTransform()->Find(cardPath);
}

void DialogPopAnimation::LateUpdate() {
    const engine::AnimationController* c = _controller.Get();
    if (!c) return;
    const float t = std::clamp(c->NormalizedTime(), 0.0f, 1.0f);
    float alpha = 1, scale = 1;
    if (c->IsInState("Open")) {
        alpha = engine::Evaluate(engine::Ease::OutQuad, t);
        // Back-out easing passes 1 before it settles, so the card briefly grows beyond full size.
        scale = START_SCALE + (1 - START_SCALE) * engine::Evaluate(engine::Ease::OutBack, t);
    } else if (c->IsInState("Close")) {
        alpha = 1 - engine::Evaluate(engine::Ease::InQuad, t);
    }
    if (engine::OpacityGroup* g = _group.Get()) g->alpha = alpha;
    if (engine::Transform* card = _card.Get()) card->SetLocalScale({scale, scale, 1});
}

}  // namespace VexFramework
