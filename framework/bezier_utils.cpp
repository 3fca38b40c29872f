/*
 * Holds the Bezier formulas and lets a caller move any transform along a curve without adding a
 * component first. The DoBezier forms find or add a BezierMove on the target and pass the work to
 * it, and that component calls back into Bezier2 or Bezier3 for its points.
 */
#include "framework/bezier_utils.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "framework/bezier_move.h"

namespace VexFramework {
namespace {

BezierMove* MoverOf(engine::Transform* target) {
    engine::GameObject* owner = target ? target->GetGameObject() : nullptr;
    if (!owner) {
        engine::Log::Warning("BezierUtils.DoBezier: no target");
        return nullptr;
    }
    // Reusing the mover keeps repeated calls from piling up components; an added one stays on the
    // object.
    if (auto* mover = owner->GetComponent<BezierMove>()) return mover;
    return owner->AddComponent<BezierMove>();
}

}  // namespace

engine::Vec3 BezierUtils::Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos,
                                  float t) {
    const float u = 1 - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25. t is not clamped.
    return startPos * (u * u) + controlPos * (2 * t * u) + endPos * (t * t);
}

engine::Vec3 BezierUtils::Bezier3(engine::Vec3 startPos, engine::Vec3 controlPos1, engine::Vec3 controlPos2,
                                  engine::Vec3 endPos, float t) {
    const float u = 1 - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
    return startPos * (u * u * u) + controlPos1 * (3 * t * u * u) + controlPos2 * (3 * t * t * u) +
           endPos * (t * t * t);
}

engine::Tween BezierUtils::DoBezier(engine::Transform* target, engine::Vec3 controlPos, engine::Vec3 endPos,
                                    float dt, float pointCount) {
    BezierMove* mover = MoverOf(target);
    // Without a target the caller gets a default Tween, after the warning from MoverOf.
    return mover ? mover->DoBezier(controlPos, endPos, dt, pointCount) : engine::Tween();
}

engine::Tween BezierUtils::DoBezier(engine::Transform* target, engine::Vec3 controlPos1,
                                    engine::Vec3 controlPos2, engine::Vec3 endPos, float dt,
                                    float pointCount) {
    BezierMove* mover = MoverOf(target);
    return mover ? mover->DoBezier(controlPos1, controlPos2, endPos, dt, pointCount) : engine::Tween();
}

}  // namespace VexFramework
