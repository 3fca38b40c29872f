#pragma once
// Quadratic and cubic Bezier curves, and the shortcut that moves an object along one.
//
// What a caller may rely on:
// - Bezier2 / Bezier3: the curve's point at t in single precision; t = 0 gives the start and
//   t = 1 the end (t outside 0..1 extrapolates).
// - DoBezier(target, ...): the target's BezierMove (added when it has none) runs the move; the
//   tween it returns is a dead handle for a null target (warning) or outside a run.

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Transform;
}  // namespace engine

namespace VexFramework {

class BezierUtils {
public:
    static constexpr float DEFAULT_POINT_COUNT = 10;

    // (1 − t)² · start + 2t(1 − t) · control + t² · end.
    static engine::Vec3 Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos, float t);
    // (1 − t)³ · start + 3t(1 − t)² · control1 + 3t²(1 − t) · control2 + t³ · end.
    static engine::Vec3 Bezier3(engine::Vec3 startPos, engine::Vec3 controlPos1, engine::Vec3 controlPos2,
                                engine::Vec3 endPos, float t);

    // Moves `target` from where it is to endPos in dt seconds along the quadratic curve
    // (BezierMove::DoBezier); earlier tweens of the object are killed without completing.
    static engine::Tween DoBezier(engine::Transform* target, engine::Vec3 controlPos, engine::Vec3 endPos,
                                  float dt, float pointCount = DEFAULT_POINT_COUNT);
    // The same along the cubic curve.
    static engine::Tween DoBezier(engine::Transform* target, engine::Vec3 controlPos1,
                                  engine::Vec3 controlPos2, engine::Vec3 endPos, float dt,
                                  float pointCount = DEFAULT_POINT_COUNT);
};

}  // namespace VexFramework
