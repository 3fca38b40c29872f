/*
 * Builds a smooth curve through points and finds positions on it by distance travelled. Build
 * samples each segment and stores the running length at each sample; At searches that table, turns
 * the distance into a segment and a parameter, and has Segment evaluate the curve there. Both
 * buffers must come from the same Build, as their indices correspond.
 */
#include "engine/tween/catmull_rom_path.h"

#include <algorithm>

namespace engine {

// The table holds 16 entries per segment plus the leading 0: two waypoints make two segments and
// 33 entries. With no waypoints it holds only the 0, and At returns the start for fractions below
// 1.
void CatmullRomPath::Build(Vec3 start, const std::vector<Vec3>& waypoints) {
    _points.clear();
    _points.push_back(start);
    _points.insert(_points.end(), waypoints.begin(), waypoints.end());
    _lengths.clear();
    _lengths.push_back(0);
    float total = 0;
    for (size_t segment = 0; segment + 1 < _points.size(); ++segment) {
        Vec3 previous = _points[segment];
        for (int i = 1; i <= SAMPLES_PER_SEGMENT; ++i) {
            const Vec3 next = Segment(segment, static_cast<float>(i) / SAMPLES_PER_SEGMENT);
            total += Distance(previous, next);
            _lengths.push_back(total);
            previous = next;
        }
    }
}

void CatmullRomPath::Clear() {
    _points.clear();
    _lengths.clear();
}

Vec3 CatmullRomPath::At(float fraction) const {
    if (_points.empty()) return {};
    if (fraction >= 1) return _points.back();
    const float total = Length();
    // Written as a negation so that NaN also lands on the start.
    if (!(fraction > 0) || total <= 0) return _points.front();
    const float distance = fraction * total;
    // First sample at or past the distance; sample 0 is at length 0, so the index is at least 1.
    const auto found = std::lower_bound(_lengths.begin() + 1, _lengths.end(), distance);
    if (found == _lengths.end()) return _points.back();
    const size_t sample = static_cast<size_t>(found - _lengths.begin()) - 1;
    const float span = _lengths[sample + 1] - _lengths[sample];
    const float within = span > 0 ? (distance - _lengths[sample]) / span : 0;
    // If the search stops at entry 20, sample is 19: segment 1, step 3 of 16. Halfway between the
    // samples, u is 3.5 / 16, about 0.219.
    const size_t segment = sample / SAMPLES_PER_SEGMENT;
    const float u = (static_cast<float>(sample % SAMPLES_PER_SEGMENT) + within) / SAMPLES_PER_SEGMENT;
    return Segment(segment, u);
}

// Needs at least two points, which holds because Segment is only reached when a segment exists.
// Points at 0 and 10 put the mirrored one before the start at -10.
Vec3 CatmullRomPath::Point(std::ptrdiff_t index) const {
    const auto count = static_cast<std::ptrdiff_t>(_points.size());
    if (index < 0) return _points[0] * 2 - _points[1];
    if (index >= count) return _points[count - 1] * 2 - _points[count - 2];
    return _points[static_cast<size_t>(index)];
}

Vec3 CatmullRomPath::Segment(size_t segment, float u) const {
    const auto i = static_cast<std::ptrdiff_t>(segment);
    const Vec3 p1 = Point(i);
    const Vec3 p2 = Point(i + 1);
    // The polynomial's rounding would leave the waypoints a hair off; pin them.
    if (u <= 0) return p1;
    if (u >= 1) return p2;
    const Vec3 p0 = Point(i - 1);
    const Vec3 p3 = Point(i + 2);
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

}  // namespace engine
