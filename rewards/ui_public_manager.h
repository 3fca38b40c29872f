#pragma once
// The shared reward effect: an envelope opens where the reward was given and counts its amount
// up, then small packs fly from the middle of the screen to the HUD's cash counter, and the HUD
// floats the added amount. On a scene object of the game screen; several effects may overlap,
// and each flight ends with the amount of the latest one.

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/simple_singleton.h"

namespace engine {
class GameObject;
class Label;
class SkeletonGraphic;
class Transform;
}  // namespace engine

class UIPublicManager : public VexFramework::SimpleSingleton<UIPublicManager> {
public:
    ENGINE_COMPONENT(UIPublicManager)

    static constexpr const char* EFFECT_TEMPLATE = "RedEnvelope";
    static constexpr const char* PACK_TEMPLATE = "RedPack";
    static constexpr const char* AMOUNT = "Amount";  // the effect's first child: the counting label
    static constexpr const char* ANIMATION = "animation";
    static constexpr float COUNT_SECONDS = 0.6f;
    static constexpr double COUNT_STEP_SECONDS = 0.05;
    static constexpr int PACKS = 7;
    static constexpr double PACK_INTERVAL_SECONDS = 0.05;
    static constexpr float PACK_FLIGHT_SECONDS = 0.5f;
    static constexpr float PACK_END_SCALE = 0.5f;

    int32_t cashCount = 0;  // fen, of the last effect started

    void ShowRedPackEffect(engine::Transform* parent, int32_t cashCount);
    // Waits for the effect's animation, removes it and sends the packs off (from the HUD).
    engine::Routine CloseSg(engine::Ref<engine::SkeletonGraphic> sgRedEnvelope);
    engine::Routine FlyToCash();
    // Counts `txt` up from startValue to targetValue (yuan) in 0.05 s steps of 0.01, or in larger
    // steps when that would take longer than maxDuration; the last value shown is the target.
    static engine::Routine FloatAdd(engine::Ref<engine::Label> txt, float startValue, float targetValue,
                                    float maxDuration);
    // Yuan with the currency symbol and two decimals: "¥0.35".
    static std::string Currency(double yuan);

private:
    engine::Ref<engine::GameObject> _redPack;  // the pack template, looked up once
};
