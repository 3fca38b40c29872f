#pragma once
// The online red-envelope button of the HUD: it invites the player (hint and idle effect) while an
// envelope can be taken, looks grey otherwise, and shows the seconds of cool-down left. Pressing
// it explains why not (today's envelopes used up, cooling down) or opens the envelope; only a
// taken envelope starts the cool-down.

#include "engine/core/ref.h"
#include "framework/updatable_behaviour.h"

namespace engine {
class GameObject;
class Image;
class Label;
class SkeletonGraphic;
}  // namespace engine

class RedEnvelope : public VexFramework::UpdatableBehaviour {
public:
    ENGINE_COMPONENT(RedEnvelope)
    static constexpr const char* DAILY_MAX_TOAST = "今日已领取完毕，请明天再来";
    static constexpr const char* COOL_DOWN_TOAST = "冷却中，先玩会游戏吧~";
    static constexpr const char* ANIMATION = "animation";

    engine::Ref<engine::SkeletonGraphic> sgHint;
    engine::Ref<engine::Image> btnRedEnvelope;
    engine::Ref<engine::GameObject> effIdle;
    engine::Ref<engine::Label> countDown;

    void OnUpdate() override;
    void GetRedEnvelope();
    // Close listener of the online envelope.
    void FinishGet();
};
