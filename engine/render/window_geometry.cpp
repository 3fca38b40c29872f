/*
 * Reads and writes a window's place and size as four numbers, and tells whether enough of it lies
 * on a screen. Parse takes back what Format writes, as long as the values are in range.
 */
#include "engine/render/window_geometry.h"

#include <algorithm>
#include <charconv>

namespace engine {

std::optional<WindowGeometry> WindowGeometry::Parse(std::string_view text) {
    int values[4] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int& value : values) {
        while (at < end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, value);
        // Text that is no number, or one too big for an int, rejects the whole string.
        if (error != std::errc() || next == at) return std::nullopt;
        at = next;
    }
    while (at < end && *at == ' ') ++at;
    // Only spaces may follow the fourth number.
    if (at != end) return std::nullopt;
    const WindowGeometry g{values[0], values[1], values[2], values[3]};
    if (g.width < MIN_WIDTH || g.height < MIN_HEIGHT || g.width > MAX_SIDE || g.height > MAX_SIDE) return std::nullopt;
    if (g.x < -MAX_SIDE || g.x > MAX_SIDE || g.y < -MAX_SIDE || g.y > MAX_SIDE) return std::nullopt;
    return g;
}

std::string WindowGeometry::Format() const {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height);
}

bool WindowGeometry::VisibleOn(const std::vector<WindowGeometry>& screens) const {
    return std::any_of(screens.begin(), screens.end(), [this](const WindowGeometry& s) {
        // The overlap is negative when the two lie apart. A window at x 1900, 400 wide, on a
        // screen from 0 to 1920 gives 1920 - 1900 = 20, too little. Overlaps on different screens
        // are not added up.
        const int w = std::min(x + width, s.x + s.width) - std::max(x, s.x);
        const int h = std::min(y + height, s.y + s.height) - std::max(y, s.y);
        return w >= MIN_VISIBLE && h >= MIN_VISIBLE;
    });
}

}  // namespace engine
