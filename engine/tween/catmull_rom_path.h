#pragma once
// A Catmull-Rom curve through a list of points, walked by arc length so a tween along it keeps
// an even speed however unevenly the points are spaced.

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class CatmullRomPath {
public:
    // Rebuilds the curve from `start` through every waypoint in order; reuses its buffers.
    void Build(Vec3 start, const std::vector<Vec3>& waypoints);
    void Clear();

    // The point `fraction` of the way along by length (clamped to 0..1): exactly the start at 0,
    // exactly the last waypoint at 1, and exactly each waypoint where the length reaches it.
    Vec3 At(float fraction) const;
    // Length of the whole curve (sampled).
    float Length() const { return _lengths.empty() ? 0 : _lengths.back(); }

private:
    static constexpr int SAMPLES_PER_SEGMENT = 16;  // chord error is far below a pixel at game scales

    // Point `index` with the ends mirrored, so the curve leaves and reaches its ends straight.
    Vec3 Point(std::ptrdiff_t index) const;
    Vec3 Segment(size_t segment, float u) const;

    std::vector<Vec3> _points;
    std::vector<float> _lengths;  // length from the start at each sample, SAMPLES_PER_SEGMENT per segment
};

}  // namespace engine
