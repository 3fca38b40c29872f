#include "puzzle/close_animation.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/pool_manager.h"

void CloseAnimation::Start() {
    // The animation is on this very object, so its callback cannot outlive it; a raw pointer also
    // stays good when a pool re-issues the object's handles (a Ref would read empty then).
    engine::GameObject* object = GetGameObject();
    const CloseType type = closeType;
    auto close = [object, type](const std::string&) {
        engine::GameObject* target = object;
        if (!target || target->IsDestroyPending()) return;
        if (type == CloseType::Hide) {
            target->SetActive(false);
        } else if (type == CloseType::Recycle) {
            if (VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance())
                pool->RecycleLater(target);
            else
                engine::Destroy(target);
        } else {
            engine::Destroy(target);
        }
    };
    if (auto* world = GetComponent<engine::SkeletonAnimation>()) world->OnComplete(close);
    if (auto* ui = GetComponent<engine::SkeletonGraphic>()) ui->OnComplete(close);
}
