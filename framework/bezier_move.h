#pragma once
// Moves its object along a Bezier curve: the curve is cut into path points and a Catmull-Rom
// path tween runs through them.
//
// What a caller may rely on:
// - DoBezier: kills every tween of the object (not completing them), then starts a world-space
//   path tween from the object's current position through the curve's points, ending exactly
//   at endPos after dt seconds of game time; the tween is removed when it completes. A dead
//   handle outside a run.
// - Bezier2Path / Bezier3Path: N points (N = the last pointCount cut to an integer, 3 before
//   any move), point k at t = (k + 1) / N; the start is not included, the last point is endPos.
// - pointCount below 1 (NaN too) counts as 1, above MAX_POINT_COUNT as MAX_POINT_COUNT, with a
//   warning.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace VexFramework {

class BezierMove : public engine::Component {
public:
    ENGINE_COMPONENT(BezierMove)

    // More points than a screen can show; keeps a bad count from eating memory.
    static constexpr int MAX_POINT_COUNT = 1000;

    // Along the quadratic curve from the current world position via controlPos to endPos.
    engine::Tween DoBezier(engine::Vec3 controlPos, engine::Vec3 endPos, float dt, float pointCount);
    // Along the cubic curve via controlPos1 and controlPos2.
    engine::Tween DoBezier(engine::Vec3 controlPos1, engine::Vec3 controlPos2, engine::Vec3 endPos, float dt,
                           float pointCount);

    // The quadratic curve's path points (see above).
    std::vector<engine::Vec3> Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos,
                                          engine::Vec3 endPos) const;
    // The cubic curve's path points.
    std::vector<engine::Vec3> Bezier3Path(engine::Vec3 startPos, engine::Vec3 controlPos1,
                                          engine::Vec3 controlPos2, engine::Vec3 endPos) const;

private:
    // Stores pointCount, brought into 1..MAX_POINT_COUNT.
    void SetPointCount(float pointCount);
    int PathPointCount() const;
    engine::Tween Run(std::vector<engine::Vec3> path, float dt);

    float _pointCount = 3;  // path points of the last move
};

}  // namespace VexFramework
