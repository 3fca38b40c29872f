/*
 * Turns a quadratic or cubic Bezier curve into a list of points and hands it to a path tween on
 * the object. Both DoBezier forms go the same way: store the point count, sample the curve from
 * the current world position, then let Run replace the object's running tweens. The stored count
 * outlives the move, so later direct calls of the path functions use it too.
 */
#include "framework/bezier_move.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "framework/bezier_utils.h"

namespace VexFramework {

engine::Tween BezierMove::DoBezier(engine::Vec3 controlPos, engine::Vec3 endPos, float dt, float pointCount) {
    engine::Transform* transform = GetTransform();
    if (!transform) {
        engine::Log::Warning("BezierMove.DoBezier: not on an object");
        return {};
    }
    // Must come before Bezier2Path, which reads the stored count through PathPointCount.
    SetPointCount(pointCount);
    return Run(Bezier2Path(transform->Position(), controlPos, endPos), dt);
}

engine::Tween BezierMove::DoBezier(engine::Vec3 controlPos1, engine::Vec3 controlPos2, engine::Vec3 endPos,
                                   float dt, float pointCount) {
    engine::Transform* transform = GetTransform();
    if (!transform) {
        engine::Log::Warning("BezierMove.DoBezier: not on an object");
        return {};
    }
    SetPointCount(pointCount);
    return Run(Bezier3Path(transform->Position(), controlPos1, controlPos2, endPos), dt);
}

std::vector<engine::Vec3> BezierMove::Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos,
                                                  engine::Vec3 endPos) const {
    const int n = PathPointCount();
    std::vector<engine::Vec3> path;
    path.reserve(static_cast<size_t>(n));
    // With n = 4 the loop gives t = 0.25, 0.5 and 0.75, and endPos follows as the fourth point.
    // With n = 1 it does not run and the path is endPos alone.
    for (int k = 0; k + 1 < n; ++k)
        path.push_back(BezierUtils::Bezier2(startPos, controlPos, endPos,
                                            static_cast<float>(k + 1) / static_cast<float>(n)));
    path.push_back(endPos);  // exactly where the caller asked, whatever the float sums give
    return path;
}

std::vector<engine::Vec3> BezierMove::Bezier3Path(engine::Vec3 startPos, engine::Vec3 controlPos1,
                                                  engine::Vec3 controlPos2, engine::Vec3 endPos) const {
    const int n = PathPointCount();
    std::vector<engine::Vec3> path;
    path.reserve(static_cast<size_t>(n));
    for (int k = 0; k + 1 < n; ++k)
        path.push_back(BezierUtils::Bezier3(startPos, controlPos1, controlPos2, endPos,
                                            static_cast<float>(k + 1) / static_cast<float>(n)));
    path.push_back(endPos);
    return path;
}

void BezierMove::SetPointCount(float pointCount) {
    // Cut to an integer first: 0.5 points is no point at all.
    const float whole = std::isnan(pointCount) ? 0 : std::trunc(pointCount);
    // NaN was turned into 0 above, so it fails this test and ends up as 1 instead of slipping
    // through the comparisons.
    if (whole < 1 || whole > MAX_POINT_COUNT) {
        engine::Log::Warning("BezierMove.DoBezier: pointCount " + std::to_string(pointCount) +
                             " is outside 1.." + std::to_string(MAX_POINT_COUNT) + ", clamped");
        _pointCount = whole < 1 ? 1.0f : static_cast<float>(MAX_POINT_COUNT);
        return;
    }
    // Stored with its fraction: 4.7 stays 4.7 here, and PathPointCount cuts it to 4.
    _pointCount = pointCount;
}

int BezierMove::PathPointCount() const {
    // _pointCount only ever holds 1..MAX_POINT_COUNT or the starting 3; the clamp is a backstop.
    const float whole = std::isnan(_pointCount) ? 1 : std::trunc(_pointCount);
    return static_cast<int>(std::clamp(whole, 1.0f, static_cast<float>(MAX_POINT_COUNT)));
}

engine::Tween BezierMove::Run(std::vector<engine::Vec3> path, float dt) {
    // Older tweens would otherwise move the object along with the new path. They must not be
    // completed: the path was already sampled from the current position, and a jump to their end
    // would leave its start behind.
    engine::Tweens::Kill(GetGameObject(), false);
    // World space (the start was the world position); the tween's auto-kill removes it at the end.
    return engine::Tweens::Path(GetTransform(), std::move(path), dt, false);
}

}  // namespace VexFramework
