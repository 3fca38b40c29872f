#include "puzzle/close_animation.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/ui/skeleton_graphic.h"

void CloseAnimation::Start() {
    engine::Ref<engine::GameObject> object(GetGameObject());
    const CloseType type = closeType;
    auto close = [object, type](const std::string&) {
        engine::GameObject* target = object.Get();
        if (!target) return;
        if (type == CloseType::Hide)
            target->SetActive(false);
        else
            engine::Destroy(target);
    };
    if (auto* world = GetComponent<engine::SkeletonAnimation>()) world->OnComplete(close);
    if (auto* ui = GetComponent<engine::SkeletonGraphic>()) ui->OnComplete(close);
}
